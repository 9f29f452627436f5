// simhost shows what RAS keeps, and never a password.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "host/files.h"
#include "ras_params.h"
#include "root_fixture.h"
#include "win32/rasapi32.h"

namespace {

const char* const kSecret = "Zq-very-secret-42";

std::string simhostPath() {
  return std::string(SIMHOST_BUILD_DIR) + "/tools/simhost";
}

// Runs the simhost program (no shell) and returns what it wrote to stdout and stderr.
std::string run(std::vector<std::string> argv) {
  std::string exe = simhostPath();
  int fds[2];
  if (::pipe(fds) != 0) return "pipe failed";
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], 1);
    ::dup2(fds[1], 2);
    ::close(fds[0]);
    std::vector<char*> args{const_cast<char*>(exe.c_str())};
    for (auto& a : argv) args.push_back(&a[0]);
    args.push_back(nullptr);
    ::execv(exe.c_str(), args.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return out;
}

TEST(RasSimhost, ListsEntriesDevicesAndConnectionsWithThePasswordMasked) {
  if (simhostPath().empty() || ::access(simhostPath().c_str(), X_OK) != 0)
    GTEST_SKIP() << "the simhost program is not built";
  testing_root::FreshRoot root(host::WindowsVersion::WinXP);
  RASDIALPARAMSA p = paramsFor("Dial-up ISP");
  std::strcpy(p.szUserName, "anna");
  std::strcpy(p.szPassword, kSecret);
  ASSERT_EQ(RasSetEntryDialParamsA(nullptr, &p, FALSE), 0u);
  HRASCONN h = 0;
  ASSERT_EQ(RasDialA(nullptr, nullptr, &p, 0, nullptr, &h), 0u);

  std::string all;
  for (const auto& argv : std::vector<std::vector<std::string>>{
           {"ras", "entries"}, {"ras", "devices"}, {"ras", "connections"}, {"show"}, {"--help"}})
    all += run(argv);
  EXPECT_NE(all.find("Dial-up ISP\tmodem\tStandard 56000 bps Modem\t5550123\tuser anna\tpassword ********"),
            std::string::npos);
  EXPECT_NE(all.find("Microsoft VPN Adapter"), std::string::npos);
  EXPECT_NE(all.find("state 8192 (connected)"), std::string::npos);
  EXPECT_EQ(all.find(kSecret), std::string::npos);
  // Nor is it in any file under the root but the credentials file.
  for (auto& f : std::filesystem::recursive_directory_iterator(root.root())) {
    if (!f.is_regular_file() || f.path().filename() == "credentials") continue;
    EXPECT_EQ(host::readFile(f.path()).find(kSecret), std::string::npos) << f.path();
  }
}

}  // namespace
