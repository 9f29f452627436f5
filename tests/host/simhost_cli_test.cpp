// The simhost command line, run as its own process.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "host/files.h"
#include "host/hive.h"
#include "host_fixture.h"

namespace {

struct CliRun {
  int status = -1;
  std::string out, err;
};

std::string drain(int fd) {
  std::string s;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  return s;
}

class SimhostCliTest : public HostRootTest {
 protected:
  void SetUp() override {
    HostRootTest::SetUp();
#ifdef SIMHOST_TOOL_PATH
    exe_ = SIMHOST_TOOL_PATH;
#else
    exe_ = std::filesystem::path(SIMHOST_BUILD_DIR) / "tools" / "simhost";
#endif
    if (!std::filesystem::exists(exe_)) GTEST_SKIP() << "simhost is not built at " << exe_;
  }
  // Runs simhost with `args` (no shell); stderr goes to a file so that neither pipe can block.
  CliRun simhost(std::vector<std::string> args) {
    CliRun r;
    int out[2];
    EXPECT_EQ(::pipe(out), 0);
    std::filesystem::path errFile = dir_ / "stderr.txt";
    pid_t pid = ::fork();
    if (pid == 0) {
      ::dup2(out[1], 1);
      int e = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(e, 2);
      ::close(out[0]);
      std::vector<char*> argv{const_cast<char*>(exe_.c_str())};
      for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(exe_.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    r.out = drain(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    host::readFileIfExists(errFile, r.err);
    return r;
  }
  std::filesystem::path exe_;
};

TEST_F(SimhostCliTest, HelpNamesEveryCommand) {
  CliRun r = simhost({"--help"});
  EXPECT_EQ(r.status, 0);
  for (const char* c : {"init", "show", "reg export", "reg import", "reg get", "reg set", "--windows"})
    EXPECT_NE(r.out.find(c), std::string::npos) << c;
  EXPECT_EQ(simhost({}).status, 2);
  EXPECT_EQ(simhost({"frobnicate"}).status, 2);
}

TEST_F(SimhostCliTest, InitShowAndForce) {
  CliRun r = simhost({"init", "--windows", "me"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = simhost({"show"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("4.90.3000"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(root_.string()), std::string::npos);
  r = simhost({"init", "--windows", "nt4"});
  EXPECT_EQ(r.status, 1) << "an existing root needs --force";
  EXPECT_NE(r.err.find("--force"), std::string::npos);
  r = simhost({"init", "--windows", "nt4", "--force"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(simhost({"show"}).out.find("4.0.1381"), std::string::npos);
  EXPECT_EQ(simhost({"init", "--windows", "vista", "--root", (dir_ / "other").string()}).status, 2);
  EXPECT_EQ(simhost({"init", "--root", (dir_ / "other").string()}).status, 0);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "other" / "host.ini"));
}

TEST_F(SimhostCliTest, RegSetGetExportImport) {
  ASSERT_EQ(simhost({"reg", "set", "HKCU\\Software\\Tavo\\Tunvia", "DefaultEntry", "--sz", "Office \"VPN\""}).status, 0);
  ASSERT_EQ(simhost({"reg", "set", "HKCU\\Software\\Tavo\\Tunvia", "ShowMessageFirstDial", "--dword", "0x0"}).status, 0);
  ASSERT_EQ(simhost({"reg", "set", "HKCU\\RemoteAccess\\Profile\\Office", "RedialWait", "--binary", "2c,01"}).status, 0);
  EXPECT_EQ(simhost({"reg", "set", "HKCU\\x", "v", "--dword", "ten"}).status, 2);
  EXPECT_EQ(simhost({"reg", "set", "HKCU\\x", "v", "1"}).status, 2) << "the type is required";

  CliRun r = simhost({"reg", "get", "hkcu\\software\\tavo\\tunvia", "defaultentry"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Office \"VPN\"\n");
  r = simhost({"reg", "get", "HKCU\\RemoteAccess\\Profile\\Office", "RedialWait"});
  EXPECT_EQ(r.out, "2c,01\n");
  r = simhost({"reg", "get", "HKCU\\Software\\Tavo\\Tunvia"});
  EXPECT_EQ(r.out, "DefaultEntry\tREG_SZ\tOffice \"VPN\"\nShowMessageFirstDial\tREG_DWORD\t0\n");
  EXPECT_EQ(simhost({"reg", "get", "HKCU\\Software\\Nope"}).status, 1);
  EXPECT_EQ(simhost({"reg", "get", "HKCU\\Software\\Tavo\\Tunvia", "Nope"}).status, 1);

  auto exported = dir_ / "hkcu.reg";
  ASSERT_EQ(simhost({"reg", "export", "HKCU", exported.string()}).status, 0);
  EXPECT_EQ(host::readFile(exported), host::readFile(hivePath("HKCU.reg")));

  host::atomicWrite(dir_ / "change.reg",
                    "REGEDIT4\n\n[-HKEY_CURRENT_USER\\RemoteAccess\\Profile\\Office]\n\n"
                    "[HKEY_CURRENT_USER\\Software\\Tavo\\Tunvia]\n\"DefaultEntry\"=-\n\"New\"=dword:00000002\n");
  r = simhost({"reg", "import", (dir_ / "change.reg").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  r = simhost({"reg", "get", "HKCU\\Software\\Tavo\\Tunvia"});
  EXPECT_EQ(r.out, "ShowMessageFirstDial\tREG_DWORD\t0\nNew\tREG_DWORD\t2\n");
  EXPECT_EQ(simhost({"reg", "get", "HKCU\\RemoteAccess\\Profile\\Office"}).status, 1);

  std::string before = host::readFile(hivePath("HKCU.reg"));
  host::atomicWrite(dir_ / "bad.reg", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"ok\"=\"1\"\n\"bad\"=dword:zz\n");
  r = simhost({"reg", "import", (dir_ / "bad.reg").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("bad.reg:4:"), std::string::npos) << r.err;
  EXPECT_EQ(host::readFile(hivePath("HKCU.reg")), before) << "a bad file changes nothing";

  ASSERT_EQ(simhost({"reg", "delete", "HKCU\\Software\\Tavo\\Tunvia", "New"}).status, 0);
  ASSERT_EQ(simhost({"reg", "delete", "HKCU\\Software\\Tavo"}).status, 0);
  EXPECT_EQ(simhost({"reg", "get", "HKCU\\Software\\Tavo"}).status, 1);
}

}  // namespace
