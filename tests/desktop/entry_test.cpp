// The built program chooses its desktop from the environment: with no display and no setting
// it stops at once, non-zero, saying how to run it; an unknown setting is refused the same way.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/fresh_root.h"

extern char** environ;

namespace {

struct Outcome {
  bool ended = false;  // within the time allowed
  int exitCode = -1;
  std::string err;
  double seconds = 0;
};

// Runs `exe` with the environment less every variable that could name a display or a desktop,
// with `extra` in place of the variables it names; collects its standard error.
Outcome runWithout(const std::string& exe, const std::vector<std::string>& extra) {
  static const char* dropped[] = {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "SIMHOST_DESKTOP="};
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    bool drop = false;
    for (const char* d : dropped) drop = drop || v.rfind(d, 0) == 0;
    for (const auto& x : extra) drop = drop || v.rfind(x.substr(0, x.find('=') + 1), 0) == 0;  // set below
    if (!drop) env.push_back(v);
  }
  for (const auto& x : extra) env.push_back(x);
  std::vector<char*> envp;
  for (auto& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);

  int fds[2];
  if (pipe(fds) != 0) return {};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 2);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", 0, 0);
  std::string arg0 = exe;
  char* argv[] = {arg0.data(), nullptr};
  pid_t pid = 0;
  const auto t0 = std::chrono::steady_clock::now();
  int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&fa);
  close(fds[1]);
  Outcome out;
  if (rc != 0) {
    close(fds[0]);
    return out;
  }
  // Read until the program closes its end; a program that waits for a display never does, and
  // is ended after ten seconds.
  char buf[512];
  for (;;) {
    pollfd p{fds[0], POLLIN, 0};
    const auto left = std::chrono::seconds(10) - (std::chrono::steady_clock::now() - t0);
    const int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count());
    if (ms <= 0 || poll(&p, 1, ms) <= 0) break;
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) {
      out.ended = true;
      break;
    }
    out.err.append(buf, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  if (!out.ended) kill(pid, SIGKILL);
  int st = 0;
  waitpid(pid, &st, 0);
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  out.exitCode = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return out;
}

class EntryTest : public simhost::testing::FreshRootTest {};

TEST_F(EntryTest, NoDisplayAndNoSettingStopsAtOnceSayingHowToRun) {
#ifndef PRAVON_EXE
  GTEST_SKIP() << "the program is built only with the Qt desktop";
#else
  Outcome o = runWithout(PRAVON_EXE, {"SIMHOST_ROOT=" + root().string()});
  ASSERT_TRUE(o.ended) << "still running after " << o.seconds << " s";
  EXPECT_NE(o.exitCode, 0);
  EXPECT_LT(o.seconds, 5.0) << "stops at once";
  EXPECT_NE(o.err.find("No display found"), std::string::npos) << o.err;
  for (const char* hint : {"DISPLAY", "QT_QPA_PLATFORM=offscreen", "SIMHOST_DESKTOP=headless"})
    EXPECT_NE(o.err.find(hint), std::string::npos) << "names " << hint << ": " << o.err;
#endif
}

TEST_F(EntryTest, AnUnknownDesktopSettingIsRefused) {
#ifndef PRAVON_EXE
  GTEST_SKIP() << "the program is built only with the Qt desktop";
#else
  Outcome o = runWithout(PRAVON_EXE, {"SIMHOST_ROOT=" + root().string(), "SIMHOST_DESKTOP=curses"});
  ASSERT_TRUE(o.ended);
  EXPECT_NE(o.exitCode, 0);
  EXPECT_NE(o.err.find("Unknown SIMHOST_DESKTOP 'curses'"), std::string::npos) << o.err;
#endif
}

TEST_F(EntryTest, AHostRootThatCannotBeMadeIsNamedAndEndsWithOne) {
#ifndef PRAVON_EXE
  GTEST_SKIP() << "the program is built only with the Qt desktop";
#else
  // A plain file on the way: no folder can be made below it (whoever runs the test).
  std::filesystem::create_directories(root());
  const std::filesystem::path blocker = root() / "not-a-folder";
  std::ofstream(blocker) << "x";
  ASSERT_TRUE(std::filesystem::is_regular_file(blocker));
  const std::string wanted = (blocker / "pc").string();
  for (const std::vector<std::string>& env :
       {std::vector<std::string>{"SIMHOST_ROOT=" + wanted, "SIMHOST_DESKTOP=headless"},
        std::vector<std::string>{"SIMHOST_ROOT=", "XDG_STATE_HOME=" + blocker.string(), "SIMHOST_DESKTOP=headless"}}) {
    SCOPED_TRACE(env[0] + " " + env[1]);
    Outcome o = runWithout(PRAVON_EXE, env);
    ASSERT_TRUE(o.ended) << "still running after " << o.seconds << " s: " << o.err;
    EXPECT_EQ(o.exitCode, 1) << o.err;
    EXPECT_NE(o.err.find("Pravon: cannot create " + blocker.string()), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find("terminate called"), std::string::npos) << o.err;
  }
#endif
}

}  // namespace
