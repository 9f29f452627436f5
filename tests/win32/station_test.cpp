// FindWindowA and requests to another process's window, with a real second process.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sim_host_test.h"
#include "win32/kernel32.h"
#include "win32/user32.h"

extern char** environ;

namespace {

using simhost::testing::SimHostTest;

// A running station_peer with a pipe from its stdout.
class Peer {
 public:
  Peer(const std::string& cls, const std::string& title) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back("PEER_CLASS=" + cls);
    env.push_back("PEER_TITLE=" + title);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char path[] = STATION_PEER;
    char* argv[] = {path, nullptr};
    if (posix_spawn(&pid_, path, &fa, nullptr, argv, envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    ::close(fds[1]);
    out_ = ::fdopen(fds[0], "r");
  }
  ~Peer() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_) std::fclose(out_);
  }
  // The next line the peer printed ("" at its end).
  std::string line() {
    char buf[256];
    if (!out_ || !std::fgets(buf, sizeof buf, out_)) return "";
    std::string s(buf);
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  int wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void kill() {
    ::kill(pid_, SIGKILL);
    wait();
  }

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  FILE* out_ = nullptr;
};

class Station : public SimHostTest {};

TEST_F(Station, FindsAnotherProcessWindowAndClosesIt) {
  Peer peer("TFormMain", "Tavo Tunvia");
  ASSERT_EQ(peer.line(), "ready");
  HWND found = FindWindowA("TFormMain", "Tavo Tunvia");
  ASSERT_NE(found, nullptr);
  EXPECT_FALSE(win32::isLocalWindow(found));
  EXPECT_TRUE(IsWindow(found));
  EXPECT_EQ(FindWindowA("TFormMain", nullptr), found);  // the same proxy every time
  EXPECT_EQ(FindWindowA(nullptr, "Tavo Tunvia"), found);
  EXPECT_EQ(FindWindowA("TFormMain", "Other title"), nullptr);
  char text[64];
  EXPECT_EQ(GetWindowTextA(found, text, sizeof text), 11);
  EXPECT_STREQ(text, "Tavo Tunvia");

  EXPECT_TRUE(ShowWindow(found, SW_RESTORE));  // it was visible, minimised
  EXPECT_EQ(peer.line(), "restored");
  EXPECT_EQ(peer.line(), "activated");
  EXPECT_TRUE(SetForegroundWindow(found));
  EXPECT_TRUE(BringWindowToTop(found));

  SendMessageA(found, WM_CLOSE, 0, 0);  // waited for: the window is gone when it returns
  EXPECT_EQ(peer.line(), "close");
  EXPECT_EQ(peer.line(), "destroy");
  EXPECT_EQ(peer.wait(), 7);
  EXPECT_FALSE(IsWindow(found));
  EXPECT_EQ(FindWindowA("TFormMain", "Tavo Tunvia"), nullptr);
}

TEST_F(Station, WindowsOfDeadProcessesAreIgnored) {
  {
    Peer peer("TApplication", "Tavo PRN WIZARD");
    ASSERT_EQ(peer.line(), "ready");
    ASSERT_NE(FindWindowA("TApplication", "Tavo PRN WIZARD"), nullptr);
    peer.kill();  // no chance to withdraw its entry
  }
  EXPECT_EQ(FindWindowA("TApplication", "Tavo PRN WIZARD"), nullptr);
  // The stale file has been cleaned up.
  for (auto& e : std::filesystem::directory_iterator(root() / "run"))
    EXPECT_NE(e.path().extension(), ".sock") << e.path();
}

TEST_F(Station, DestroyMessageIsDeliveredToo) {
  Peer peer("TFormDial", "Connect");
  ASSERT_EQ(peer.line(), "ready");
  HWND found = FindWindowA("TFormDial", nullptr);
  ASSERT_NE(found, nullptr);
  SendMessageA(found, WM_DESTROY, 0, 0);
  EXPECT_EQ(peer.line(), "destroy");
  EXPECT_EQ(peer.wait(), 7);
}

}  // namespace
