// FindWindowA and requests to another process's window, with a real second process.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/winstation.h"
#include "sim_host_test.h"
#include "win32/kernel32.h"
#include "win32/user32.h"
#include "win32/user32_host.h"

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
  void kill(int sig = SIGKILL) {
    ::kill(pid_, sig);
    wait();
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  FILE* out_ = nullptr;
};

class Station : public SimHostTest {
 protected:
  void SetUp() override {
    ::unsetenv("XDG_RUNTIME_DIR");  // sockets in run/ unless a test says otherwise
    SimHostTest::SetUp();
  }
};

// The files a process left in `dir` (its "<pid>.*").
std::vector<std::string> filesOf(const std::filesystem::path& dir, pid_t pid) {
  std::vector<std::string> out;
  const std::string prefix = std::to_string(pid) + ".";
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().filename().string());
  return out;
}

HWND makeWindow(const char* title) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "TStationTarget";
  RegisterClassA(&wc);
  return CreateWindowExA(0, wc.lpszClassName, title, WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                         nullptr);
}

void pump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
}

mode_t modeOf(const std::filesystem::path& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st.st_mode & 07777;
}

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

  // Waited for, and answered although the program ends on it: the window is gone when it
  // returns.
  DWORD_PTR result = 1;
  EXPECT_TRUE(SendMessageTimeoutA(found, WM_CLOSE, 0, 0, SMTO_NORMAL, 5000, &result));
  EXPECT_EQ(result, 0u);
  EXPECT_EQ(peer.line(), "close");
  EXPECT_EQ(peer.line(), "destroy");
  EXPECT_EQ(peer.wait(), 7);
  EXPECT_FALSE(IsWindow(found));
  EXPECT_EQ(FindWindowA("TFormMain", "Tavo Tunvia"), nullptr);
  EXPECT_EQ(filesOf(root() / "run", peer.pid()), std::vector<std::string>{});  // it took its files along
}

// A window that another process can list is one it can reach: a request sent the moment the
// window shows up is answered, not lost to a server that does not listen yet.
TEST_F(Station, AWindowIsReachableAsSoonAsItIsListed) {
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    Peer peer("TFormMain", "Tavo Tunvia");
    ASSERT_GT(peer.pid(), 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    HWND found = nullptr;
    while (!(found = FindWindowA("TFormMain", "Tavo Tunvia")))
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the peer shows no window";
    DWORD_PTR result = 1;
    ASSERT_NE(SendMessageTimeoutA(found, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result), 0)
        << "the listed window did not answer";
    EXPECT_EQ(result, 0u);
    SendMessageA(found, WM_CLOSE, 0, 0);
    EXPECT_EQ(peer.wait(), 7);
  }
}

TEST_F(Station, ProcessEndedBySigtermTakesItsFilesAlong) {
  Peer peer("TFormMain", "Tavo Tunvia");
  ASSERT_EQ(peer.line(), "ready");
  ASSERT_NE(FindWindowA("TFormMain", "Tavo Tunvia"), nullptr);
  ASSERT_FALSE(filesOf(root() / "run", peer.pid()).empty());
  peer.kill(SIGTERM);
  EXPECT_EQ(filesOf(root() / "run", peer.pid()), std::vector<std::string>{});
}

TEST_F(Station, FilesOfKilledProcessesArePrunedByTheNextServer) {
  Peer dead("TFormMain", "Tavo Tunvia");
  ASSERT_EQ(dead.line(), "ready");
  dead.kill();  // no chance to remove anything
  ASSERT_FALSE(filesOf(root() / "run", dead.pid()).empty());
  Peer next("TFormDial", "Connect");
  ASSERT_EQ(next.line(), "ready");
  EXPECT_EQ(filesOf(root() / "run", dead.pid()), std::vector<std::string>{});
}

// Requests that reach our own window through the station, as another program would send them.
struct ForeignCase {
  const char* name;
  host::winstation::RequestKind kind;
  UINT message;
  std::uint64_t wParam;
  bool accepted;
};

TEST_F(Station, OnlyRequestsWithoutPointersReachAWindow) {
  using host::winstation::RequestKind;
  HWND w = makeWindow("Original");
  ASSERT_NE(w, nullptr);
  ShowWindow(w, SW_SHOW);
  char buffer[64] = "untouched";
  const char* evil = "Evil";
  const ForeignCase cases[] = {
      {"null", RequestKind::PostMessage, WM_NULL, 0, true},
      {"restore", RequestKind::PostMessage, WM_SYSCOMMAND, SC_RESTORE, true},
      {"settext", RequestKind::PostMessage, WM_SETTEXT, 0, false},
      {"gettext", RequestKind::PostMessage, WM_GETTEXT, sizeof buffer, false},
      {"sendsettext", RequestKind::SendMessage, WM_SETTEXT, 0, false},
      {"create", RequestKind::PostMessage, WM_CREATE, 0, false},
      {"user", RequestKind::PostMessage, WM_USER + 1, 0, false},
      {"sysmove", RequestKind::PostMessage, WM_SYSCOMMAND, SC_MOVE, false},
      {"badshow", RequestKind::ShowWindow, 0x7fff, 0, false},
  };
  for (const auto& c : cases) {
    host::winstation::Request r;
    r.kind = c.kind;
    r.handle = reinterpret_cast<std::uint64_t>(w);
    r.message = c.message;
    r.wParam = c.wParam;
    r.lParam = c.message == WM_GETTEXT ? reinterpret_cast<std::int64_t>(buffer) : reinterpret_cast<std::int64_t>(evil);
    std::int64_t result = -1;
    ASSERT_TRUE(host::winstation::send(static_cast<std::uint32_t>(::getpid()), r, result, 2000)) << c.name;
    EXPECT_EQ(result != 0, c.accepted) << c.name;
    pump();
  }
  char title[64];
  GetWindowTextA(w, title, sizeof title);
  EXPECT_STREQ(title, "Original");
  EXPECT_STREQ(buffer, "untouched");
  DestroyWindow(w);
}

// What another program reads follows every change of our list: a shorter list leaves nothing
// of the longer one behind, a new title shows, and a list whose file went with its folder is
// written again.
TEST_F(Station, AnotherProgramReadsEveryChangeOfTheList) {
  // The titles and visibility of our windows as a forked child reads them through the station.
  auto seenByAnother = [] {
    int fds[2];
    if (::pipe(fds) != 0) return std::string("(no pipe)");
    pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[0]);
      std::string seen;
      for (const auto& w : host::winstation::others()) seen += w.title + (w.visible ? "+" : "-") + ";";
      ssize_t written = ::write(fds[1], seen.data(), seen.size());
      ::_exit(written == static_cast<ssize_t>(seen.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string seen;
    char buf[256];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) seen.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    ::waitpid(child, nullptr, 0);
    return seen;
  };
  HWND one = makeWindow("One");
  HWND two = makeWindow("Two");
  HWND six = makeWindow("Six");
  ASSERT_TRUE(one && two && six);
  EXPECT_EQ(seenByAnother(), "Six-;Two-;One-;");
  ShowWindow(one, SW_SHOWNA);
  EXPECT_EQ(seenByAnother(), "Six-;Two-;One+;");
  DestroyWindow(six);
  EXPECT_EQ(seenByAnother(), "Two-;One+;");
  SetWindowTextA(one, "The only window left, with a longer title");
  DestroyWindow(two);
  EXPECT_EQ(seenByAnother(), "The only window left, with a longer title+;");
  std::filesystem::remove(root() / "run" / (std::to_string(::getpid()) + ".windows"));
  HWND ten = makeWindow("Ten");
  EXPECT_EQ(seenByAnother(), "Ten-;The only window left, with a longer title+;");
  DestroyWindow(ten);
  DestroyWindow(one);
  EXPECT_EQ(seenByAnother(), "");
}

// The list names its process by pid and start time (field 22 of /proc/<pid>/stat, after a
// command name that may hold blanks and parentheses), so a reused pid is not taken for it.
TEST_F(Station, AListNamesItsProcessByPidAndStartTime) {
  std::ifstream stat("/proc/self/stat");
  std::string line;
  ASSERT_TRUE(std::getline(stat, line));
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string start;
  for (int i = 3; i <= 22; ++i) ASSERT_TRUE(fields >> start);
  HWND w = makeWindow("Named");
  ASSERT_NE(w, nullptr);
  std::ifstream list(root() / "run" / (std::to_string(::getpid()) + ".windows"));
  std::string magic, head;
  ASSERT_TRUE(std::getline(list, magic) && std::getline(list, head));
  EXPECT_EQ(head, "pid " + std::to_string(::getpid()) + " start " + start);
  DestroyWindow(w);
}

TEST_F(Station, AForkedChildThatExitsLeavesItsParentsFiles) {
  HWND w = makeWindow("Parent");
  ASSERT_NE(w, nullptr);
  const auto mine = filesOf(root() / "run", ::getpid());
  ASSERT_FALSE(mine.empty());
  // The child runs only the station's own exit step: exit() after fork in a threaded test
  // process may block in other libraries' handlers, which would hang this test.
  pid_t child = ::fork();
  if (child == 0) {
    host::winstation::removeOwnFiles();
    ::_exit(0);
  }
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(filesOf(root() / "run", ::getpid()), mine);
  DestroyWindow(w);
}

TEST_F(Station, ProgramsOfAnotherUserGetNoAnswer) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a peer as another user";
  std::atomic<int> handled{0};
  host::winstation::serve([&](const host::winstation::Request&) -> std::int64_t { return ++handled; });
  const std::filesystem::path sock = root() / "run" / (std::to_string(::getpid()) + ".sock");
  ASSERT_TRUE(std::filesystem::exists(sock));
  // Open the way to the socket, so that only the check of the peer's user stands in between.
  for (const auto& p : {dir_, root(), root() / "run"}) std::filesystem::permissions(p, std::filesystem::perms::all);
  std::filesystem::permissions(sock, std::filesystem::perms::all);
  const pid_t self = ::getpid();
  pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    host::winstation::Request r;
    std::int64_t result = 0;
    ::_exit(host::winstation::send(static_cast<std::uint32_t>(self), r, result, 2000) ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the other user's request was answered";
  EXPECT_EQ(handled.load(), 0);
  std::int64_t result = 0;
  EXPECT_TRUE(host::winstation::send(static_cast<std::uint32_t>(self), host::winstation::Request{}, result, 2000));
  EXPECT_EQ(handled.load(), 1);
  host::winstation::withdraw();
}

// Where the socket lies: under $XDG_RUNTIME_DIR when set, else in run/, else (run/ too deep for
// a socket address) under /tmp; always in a folder of mode 0700, whatever the umask.
TEST_F(Station, SocketsLieInAPrivateFolderWithAShortPath) {
  const mode_t oldMask = ::umask(0);
  struct Where {
    const char* name;
    bool xdg;
    bool deepRoot;
  };
  for (const Where& where : {Where{"xdg", true, false}, Where{"run", false, false}, Where{"deep", false, true}}) {
    if (where.xdg) {
      std::filesystem::create_directories(dir_ / "xdg");
      ::setenv("XDG_RUNTIME_DIR", (dir_ / "xdg").c_str(), 1);
    } else {
      ::unsetenv("XDG_RUNTIME_DIR");
    }
    std::filesystem::path deep = dir_ / std::string(120, 'd') / "root";
    if (where.deepRoot) {
      host::seedRoot(deep);
      ::setenv("SIMHOST_ROOT", deep.c_str(), 1);
      host::resetRoot();
    }
    std::atomic<int> handled{0};
    host::winstation::serve([&](const host::winstation::Request&) -> std::int64_t { return ++handled; });
    std::int64_t result = 0;
    EXPECT_TRUE(host::winstation::send(static_cast<std::uint32_t>(::getpid()), host::winstation::Request{}, result,
                                       2000))
        << where.name;
    EXPECT_EQ(handled.load(), 1) << where.name;
    std::filesystem::path folder;
    if (where.xdg) {
      for (auto& e : std::filesystem::directory_iterator(dir_ / "xdg")) folder = e.path();
    } else if (where.deepRoot) {
      for (auto& e : std::filesystem::directory_iterator("/tmp/simhost-" + std::to_string(::geteuid())))
        if (std::filesystem::exists(e.path() / (std::to_string(::getpid()) + ".sock"))) folder = e.path();
    } else {
      folder = host::rootPath() / "run";
    }
    ASSERT_FALSE(folder.empty()) << where.name;
    EXPECT_TRUE(std::filesystem::is_socket(folder / (std::to_string(::getpid()) + ".sock"))) << where.name;
    EXPECT_EQ(modeOf(folder), 0700u) << where.name;
    host::winstation::withdraw();
    EXPECT_FALSE(std::filesystem::exists(folder / (std::to_string(::getpid()) + ".sock"))) << where.name;
    if (where.deepRoot) {
      ::setenv("SIMHOST_ROOT", root().c_str(), 1);
      host::resetRoot();
    }
  }
  ::unsetenv("XDG_RUNTIME_DIR");
  ::umask(oldMask);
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
