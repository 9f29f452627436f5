// The default seed for each Windows version, and seeding a missing root on first use.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/files.h"
#include "host/hive.h"
#include "host/ini.h"
#include "host_fixture.h"

namespace {

class SeedTest : public HostRootTest {};

TEST_F(SeedTest, EachVersionGetsItsHostIniFoldersAndHives) {
  for (host::WindowsVersion v : {host::WindowsVersion::Win95, host::WindowsVersion::Win98, host::WindowsVersion::WinMe,
                                 host::WindowsVersion::NT4, host::WindowsVersion::Win2000, host::WindowsVersion::WinXP}) {
    SCOPED_TRACE(host::windowsVersionName(v));
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    seed(v);
    host::WindowsVersionFacts f = host::windowsVersionFacts(v);
    host::IniFile ini = host::IniFile::load(root_ / "host.ini");
    EXPECT_EQ(ini.getInt("windows", "Major", -1), static_cast<int>(f.major));
    EXPECT_EQ(ini.getInt("windows", "Minor", -1), static_cast<int>(f.minor));
    EXPECT_EQ(ini.getInt("windows", "Build", -1), static_cast<int>(f.build));
    EXPECT_EQ(ini.getInt("windows", "PlatformId", -1), static_cast<int>(f.platformId));
    EXPECT_EQ(ini.get("windows", "CSDVersion", "?"), f.csd);
    EXPECT_FALSE(ini.get("machine", "ComputerName").empty());
    EXPECT_FALSE(ini.get("machine", "UserName").empty());
    EXPECT_EQ(ini.getInt("machine", "PixelsPerInch", 0), 96);
    EXPECT_EQ(host::currentWindowsVersion(), v);
    for (const char* dir : {"registry", "spool", "ras", "net", "run", "c/windows"})
      EXPECT_TRUE(std::filesystem::is_directory(root_ / dir)) << dir;

    bool nineX = f.platformId == 1;
    host::reg::Key lm = host::reg::parseRegText(host::readFile(hivePath("HKLM.reg")), host::reg::Root::LocalMachine, "HKLM.reg");
    const host::reg::Key* perlinde = lm.findPath({"Software", "Tavo", "Perlinde"});
    ASSERT_NE(perlinde, nullptr);
    EXPECT_EQ(perlinde->value("AppPath")->data, host::reg::szData("C:\\Program Files\\Tavo\\Perlinde"));
    EXPECT_EQ(lm.findPath({"System", "CurrentControlSet", "Services", "Class", "Net"}) != nullptr, nineX)
        << "dial-up adapter classes exist on Windows 9x only";
    const host::reg::Key* bindings = lm.findPath({"Enum", "Root", "Net", "0000", "Bindings"});
    EXPECT_EQ(bindings != nullptr, nineX);
    if (bindings) {
      EXPECT_NE(bindings->value("MSTCP\\0000"), nullptr);
    }
    host::reg::parseRegText(host::readFile(hivePath("HKCU.reg")), host::reg::Root::CurrentUser, "HKCU.reg");
  }
}

TEST_F(SeedTest, RootRasAndRunAreTheUsersAloneWhateverTheUmask) {
  const mode_t old = ::umask(0);
  seed(host::WindowsVersion::WinXP);
  ::umask(old);
  for (const auto& dir : {root_, root_ / "ras", root_ / "run"}) {
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0) << dir;
    EXPECT_EQ(st.st_mode & 07777, 0700u) << dir;
  }
}

TEST_F(SeedTest, ARootNamedWithATrailingSlashOrDotIsSeededInPlace) {
  for (const char* tail : {"/", "/.", "//"}) {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    host::seedRoot(root_.string() + tail);
    EXPECT_TRUE(std::filesystem::is_regular_file(root_ / "host.ini")) << tail;
    EXPECT_TRUE(std::filesystem::is_directory(root_ / "registry")) << tail;
  }
}

TEST_F(SeedTest, SeedRootRefusesAFolderThatHoldsSomething) {
  std::filesystem::create_directories(root_);
  host::atomicWrite(root_ / "keep.txt", "mine");
  EXPECT_THROW(host::seedRoot(root_), std::runtime_error);
  EXPECT_EQ(host::readFile(root_ / "keep.txt"), "mine");
  EXPECT_FALSE(std::filesystem::exists(root_ / "host.ini"));
}

TEST_F(SeedTest, AnEmptyRootFolderIsSeededOnFirstUse) {
  std::filesystem::create_directories(root_);
  EXPECT_EQ(host::rootPath(), root_);
  EXPECT_TRUE(std::filesystem::exists(root_ / "host.ini"));
  EXPECT_EQ(host::currentWindowsVersion(), host::WindowsVersion::WinXP) << "the default seed is Windows XP";
}

TEST_F(SeedTest, RootLocationFollowsTheEnvironment) {
  ::unsetenv("SIMHOST_ROOT");
  std::string oldXdg = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
  std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("XDG_STATE_HOME", (dir_ / "state").c_str(), 1);
  EXPECT_EQ(host::rootLocation(), dir_ / "state" / "simhost");
  ::unsetenv("XDG_STATE_HOME");
  ::setenv("HOME", (dir_ / "home").c_str(), 1);
  EXPECT_EQ(host::rootLocation(), dir_ / "home" / ".local" / "state" / "simhost");
  if (oldXdg.empty()) ::unsetenv("XDG_STATE_HOME"); else ::setenv("XDG_STATE_HOME", oldXdg.c_str(), 1);
  ::setenv("HOME", oldHome.c_str(), 1);
  ::setenv("SIMHOST_ROOT", root_.c_str(), 1);
  EXPECT_EQ(host::rootLocation(), root_);
  EXPECT_FALSE(std::filesystem::exists(root_)) << "rootLocation creates nothing";
}

// A seeder killed midway leaves its private folder; the next seeding removes it, and leaves
// the folder of a seeder that still runs (here: the test's parent process).
TEST_F(SeedTest, ALaterSeedingRemovesTheFolderOfASeederThatDied) {
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(gone, &status, 0), gone);
  const std::string base = "." + root_.filename().string() + ".seed-";
  const auto dead = dir_ / (base + std::to_string(gone) + "-0");
  const auto live = dir_ / (base + std::to_string(::getppid()) + "-3");
  const auto other = dir_ / (base + "notapid");
  for (const auto& d : {dead, live, other}) {
    std::filesystem::create_directories(d / "registry");
    host::atomicWrite(d / "host.ini", "[windows]\n");
  }
  seed(host::WindowsVersion::WinXP);
  EXPECT_FALSE(std::filesystem::exists(dead));
  EXPECT_TRUE(std::filesystem::exists(live / "host.ini")) << "a seeder that still runs keeps its folder";
  EXPECT_TRUE(std::filesystem::exists(other)) << "a folder not named by a seeder is not ours";
  EXPECT_TRUE(std::filesystem::is_regular_file(root_ / "host.ini"));
}

TEST_F(SeedTest, TwoProcessesStartingOnAMissingRootGetOneWholeRoot) {
  constexpr int kStarters = 4;
  std::vector<int> statuses = raceInChildren(kStarters, [this](int) {
    try {
      host::resetRoot();
      bool ok = host::rootPath() == root_ && host::iniGetInt("machine", "PixelsPerInch", 0) == 96;
      return ok ? 0 : 1;
    } catch (...) {
      return 2;
    }
  });
  for (int status : statuses) EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  for (auto& e : std::filesystem::directory_iterator(dir_))
    EXPECT_EQ(e.path(), root_) << "a seeding folder was left behind";
  EXPECT_NO_THROW(host::reg::parseRegText(host::readFile(hivePath("HKLM.reg")), host::reg::Root::LocalMachine, "HKLM.reg"));
}

}  // namespace
