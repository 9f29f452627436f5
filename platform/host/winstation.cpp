#include "host/winstation.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "host/files.h"
#include "host/root.h"

namespace fs = std::filesystem;

namespace host::winstation {
namespace {

constexpr const char* kMagic = "simhost-windows 1";

fs::path runDir() {
  fs::path dir = host::rootPath() / "run";
  try {
    host::makePrivateDir(dir);
  } catch (const host::FileError&) {
    // Reported by whatever then fails to use it.
  }
  return dir;
}

std::uint32_t myPid() { return static_cast<std::uint32_t>(::getpid()); }

// The start time of a process (field 22 of /proc/<pid>/stat), so a reused pid is not taken
// for the program that published the file. Empty when the process does not exist.
// Read without streams: it was the only stream of a program's start, and the first stream sets
// up the C++ locales (about 120 000 instructions).
std::string startTime(std::uint32_t pid) {
  std::string s;
  try {
    if (!host::readFileIfExists("/proc/" + std::to_string(pid) + "/stat", s)) return "";
  } catch (const host::FileError&) {
    return "";
  }
  const auto close = s.rfind(')');
  if (close == std::string::npos) return "";
  // Field 3 on follow the command's closing parenthesis, separated by blanks.
  constexpr const char* kBlanks = " \t\n";
  std::size_t at = close + 1;
  for (int i = 3;; ++i) {
    at = s.find_first_not_of(kBlanks, at);
    if (at == std::string::npos) return "";
    const std::size_t end = std::min(s.find_first_of(kBlanks, at), s.size());
    if (i == 22) return s.substr(at, end - at);
    at = end;
  }
}

// Appends `s` with backslash, tab and line breaks escaped (the fields of a line are split at tabs).
void appendEscaped(std::string& out, const std::string& s) {
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
}

void appendHex(std::string& out, std::uint64_t v) {
  char digits[16];
  int n = 0;
  do {
    digits[n++] = "0123456789abcdef"[v & 15];
    v >>= 4;
  } while (v);
  while (n) out += digits[--n];
}

std::string unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      char n = s[++i];
      out += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
    } else {
      out += s[i];
    }
  }
  return out;
}

// An exclusive flock on run/.lock for the scope.
class StationLock {
 public:
  StationLock() {
    fd_ = ::open((runDir() / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~StationLock() {
    if (fd_ >= 0) {
      ::flock(fd_, LOCK_UN);
      ::close(fd_);
    }
  }
  StationLock(const StationLock&) = delete;
  StationLock& operator=(const StationLock&) = delete;

 private:
  int fd_ = -1;
};

struct FileData {
  std::uint32_t pid = 0;
  std::string start;
  std::vector<WindowEntry> windows;
};

// The whole of a station file, read under a shared flock of the file itself: its owner
// rewrites it in place under an exclusive one, so a reader never sees half a list.
bool readLocked(const fs::path& p, std::string& text) {
  int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    while (::flock(fd, LOCK_SH) != 0 && errno == EINTR) {
    }
    ok = host::readRest(fd, text);
  }
  ::close(fd);
  return ok;
}

bool readFile(const fs::path& p, FileData& out) {
  std::string text;
  if (!readLocked(p, text)) return false;
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kMagic) return false;
  if (!std::getline(in, line)) return false;
  std::istringstream head(line);
  std::string word;
  head >> word >> out.pid >> word >> out.start;
  if (!out.pid) return false;
  while (std::getline(in, line)) {
    std::vector<std::string> parts;
    std::size_t pos = 0;
    for (;;) {
      auto tab = line.find('\t', pos);
      parts.push_back(line.substr(pos, tab == std::string::npos ? std::string::npos : tab - pos));
      if (tab == std::string::npos) break;
      pos = tab + 1;
    }
    if (parts.size() != 4) continue;
    WindowEntry e;
    e.handle = std::strtoull(parts[0].c_str(), nullptr, 16);
    e.pid = out.pid;
    e.visible = parts[1] == "1";
    e.className = unescape(parts[2]);
    e.title = unescape(parts[3]);
    out.windows.push_back(std::move(e));
  }
  return true;
}

bool alive(const FileData& f) {
  if (::kill(static_cast<pid_t>(f.pid), 0) != 0 && errno != EPERM) return false;
  return startTime(f.pid) == f.start;
}

// FNV-1a: a name for the root that every program computes alike.
std::string rootTag() {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : host::rootPath().string()) h = (h ^ c) * 1099511628211ull;
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// Makes `dir` a folder that only we can enter: created with mode 0700 when missing; an existing
// one must be a real folder (no link) of ours, and loses any access of others.
bool privateDir(const fs::path& dir) {
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
  if ((st.st_mode & 07777) != 0700 && ::chmod(dir.c_str(), 0700) != 0) return false;
  return true;
}

// The longest socket file name: "<pid>.sock" with a pid of up to ten digits.
constexpr std::size_t kSocketNameMax = 15;

// The folder of the per-process sockets of this root: a folder of its own under
// $XDG_RUNTIME_DIR when that is set, else run/ when its path is short enough for a socket
// address, else one under /tmp/simhost-<uid>. Always mode 0700 and ours; never the abstract
// namespace, which has no permissions at all. Empty when no such folder can be had.
fs::path socketDir() {
  const std::size_t room = sizeof(sockaddr_un{}.sun_path) - 1 - kSocketNameMax - 1;
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg && xdg[0] == '/') {
    fs::path dir = fs::path(xdg) / ("simhost-" + rootTag());
    if (dir.string().size() <= room && privateDir(dir)) return dir;
  }
  fs::path run = runDir();
  if (run.string().size() <= room && privateDir(run)) return run;
  fs::path base = fs::path("/tmp") / ("simhost-" + std::to_string(::geteuid()));
  fs::path dir = base / rootTag();
  if (privateDir(base) && privateDir(dir)) return dir;
  return {};
}

bool socketAddress(const fs::path& dir, std::uint32_t pid, sockaddr_un& addr, socklen_t& len, fs::path& file) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  if (dir.empty()) return false;
  file = dir / (std::to_string(pid) + ".sock");
  const std::string s = file.string();
  if (s.size() >= sizeof(addr.sun_path)) return false;
  std::memcpy(addr.sun_path, s.c_str(), s.size() + 1);
  len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + s.size() + 1);
  return true;
}

// Whether the peer of a connected socket runs as our user.
bool peerIsOurs(int fd) {
  ucred cred{};
  socklen_t n = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &n) != 0 || n != sizeof cred) return false;
  return cred.uid == ::geteuid();
}

#pragma pack(push, 1)
struct WireRequest {
  std::uint32_t magic;
  std::uint32_t kind;
  std::uint64_t handle;
  std::uint32_t message;
  std::uint64_t wParam;
  std::int64_t lParam;
};
struct WireReply {
  std::uint32_t magic;
  std::uint8_t ok;
  std::int64_t result;
};
#pragma pack(pop)
constexpr std::uint32_t kWireMagic = 0x57535431;  // "WST1"

bool readAll(int fd, void* buf, std::size_t n) {
  auto* p = static_cast<char*>(buf);
  while (n) {
    ssize_t r = ::read(fd, p, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    n -= static_cast<std::size_t>(r);
  }
  return true;
}

bool writeAll(int fd, const void* buf, std::size_t n) {
  auto* p = static_cast<const char*>(buf);
  while (n) {
    ssize_t r = ::send(fd, p, n, MSG_NOSIGNAL);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    n -= static_cast<std::size_t>(r);
  }
  return true;
}

void setTimeouts(int fd, int ms) {
  timeval tv{ms / 1000, (ms % 1000) * 1000};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

struct Server {
  std::mutex mu;
  Handler handler;
  int listenFd = -1;
  std::string boundRoot;  // the root the socket was made for
  fs::path socketFile;
  std::thread thread;
};
Server& server() {
  static Server* s = new Server;
  return *s;
}

// The files of this process, kept as plain text so that a signal handler can remove them.
struct OwnFiles {
  pid_t owner = 0;  // a forked child that exits must not take its parent's files along
  char windows[4096] = "";
  char windowsTmp[4096] = "";
  char socket[sizeof(sockaddr_un{}.sun_path)] = "";
};
OwnFiles ownFiles;

void unlinkOwnFiles() {
  if (::getpid() != ownFiles.owner) return;
  for (const char* p : {ownFiles.socket, ownFiles.windows, ownFiles.windowsTmp})
    if (p[0]) ::unlink(p);  // async-signal-safe
}

// Requests read and not yet answered. A request can end the program (WM_CLOSE to its main
// window): the window's thread hands the result back and goes on to exit, and without a wait
// the station thread that owes the answer dies with the process, so the sender would be told
// the request failed although it was handled.
struct InFlight {
  std::mutex mu;
  std::condition_variable done;
  int count = 0;
};
InFlight& inFlight() {
  static InFlight* f = new InFlight;  // used at exit: never destroyed
  return *f;
}

void atExit() {
  if (::getpid() == ownFiles.owner) {
    // Answers already decided take microseconds; a request whose window never answers is
    // given up after a short while.
    InFlight& f = inFlight();
    std::unique_lock<std::mutex> l(f.mu);
    f.done.wait_for(l, std::chrono::milliseconds(250), [&] { return f.count == 0; });
  }
  unlinkOwnFiles();
}

void onTerminate(int sig) {
  unlinkOwnFiles();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void copyPath(char* to, std::size_t size, const fs::path& from) {
  const std::string s = from.string();
  if (s.size() >= size) {
    to[0] = '\0';
    return;
  }
  std::memcpy(to, s.c_str(), s.size() + 1);
}

// Records where this process's files are, and (once) removes them at exit and when a signal
// ends the process; a handler the program set itself is left in place.
void noteOwnFiles(const fs::path* socket) {
  sigset_t block, old;
  sigemptyset(&block);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&block, sig);
  ::pthread_sigmask(SIG_BLOCK, &block, &old);
  fs::path run = runDir();
  ownFiles.owner = ::getpid();
  copyPath(ownFiles.windows, sizeof ownFiles.windows, run / (std::to_string(myPid()) + ".windows"));
  copyPath(ownFiles.windowsTmp, sizeof ownFiles.windowsTmp, run / (std::to_string(myPid()) + ".windows.tmp"));
  if (socket) copyPath(ownFiles.socket, sizeof ownFiles.socket, *socket);
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);

  static std::once_flag armed;
  std::call_once(armed, [] {
    std::atexit(atExit);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
      struct sigaction now {};
      if (::sigaction(sig, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) continue;
      struct sigaction act {};
      act.sa_handler = onTerminate;
      sigemptyset(&act.sa_mask);
      ::sigaction(sig, &act, nullptr);
    }
  });
}

// The pid a station file belongs to: the digits before its first dot ("123.sock",
// "123.windows.tmp"); 0 for any other name.
std::uint32_t filePid(const fs::path& p) {
  const std::string name = p.filename().string();
  std::size_t dot = name.find('.');
  if (dot == 0 || dot == std::string::npos || dot > 10) return 0;
  std::uint64_t pid = 0;
  for (std::size_t i = 0; i < dot; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    pid = pid * 10 + static_cast<unsigned>(name[i] - '0');
  }
  return pid <= 0x7fffffff ? static_cast<std::uint32_t>(pid) : 0;
}

bool processGone(std::uint32_t pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

// Removes the station files of processes that are gone (a killed program cannot remove its own).
// A published window list also counts as stale when its pid now belongs to another program.
void pruneDead(const fs::path& dir) {
  std::error_code ec;
  std::vector<fs::path> stale;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path p = it->path();
    const std::uint32_t pid = filePid(p);
    if (!pid || pid == myPid()) continue;
    FileData f;
    if (processGone(pid) || (p.extension() == ".windows" && readFile(p, f) && !alive(f))) stale.push_back(p);
  }
  if (stale.empty()) return;
  StationLock lock;
  for (const auto& p : stale) {
    FileData f;
    // Re-check under the lock: the pid may belong to a live program again.
    if (!processGone(filePid(p)) && !(p.extension() == ".windows" && readFile(p, f) && !alive(f))) continue;
    fs::remove(p, ec);
  }
}

void serveLoop(int fd) {
  for (;;) {
    int c = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) {
      if (errno == EINTR) continue;
      return;  // closed by withdraw()
    }
    if (!peerIsOurs(c)) {  // another user's program gets no answer at all
      ::close(c);
      continue;
    }
    {
      std::lock_guard<std::mutex> g(inFlight().mu);
      ++inFlight().count;
    }
    setTimeouts(c, 2000);
    WireRequest req{};
    WireReply reply{kWireMagic, 0, 0};
    if (readAll(c, &req, sizeof req) && req.magic == kWireMagic && req.kind >= 1 && req.kind <= 5) {
      Handler h;
      {
        std::lock_guard<std::mutex> g(server().mu);
        h = server().handler;
      }
      if (h) {
        Request r;
        r.kind = static_cast<RequestKind>(req.kind);
        r.handle = req.handle;
        r.message = req.message;
        r.wParam = req.wParam;
        r.lParam = req.lParam;
        reply.result = h(r);
        reply.ok = 1;
      }
    }
    writeAll(c, &reply, sizeof reply);
    ::close(c);
    {
      std::lock_guard<std::mutex> g(inFlight().mu);
      --inFlight().count;
    }
    inFlight().done.notify_all();
  }
}

void stopLocked(Server& s) {
  if (s.listenFd >= 0) {
    ::shutdown(s.listenFd, SHUT_RDWR);
    ::close(s.listenFd);
    s.listenFd = -1;
  }
  if (s.thread.joinable()) s.thread.detach();
  if (!s.socketFile.empty()) {
    std::error_code ec;
    fs::remove(s.socketFile, ec);
    // A socket folder of its own goes with its last socket (rmdir refuses a non-empty one).
    if (s.socketFile.parent_path().filename() != "run") ::rmdir(s.socketFile.parent_path().c_str());
    s.socketFile.clear();
  }
  ownFiles.socket[0] = '\0';
  s.boundRoot.clear();
}

// What this process last published: its open station file, the text it holds, and the
// process's start time (read once: it cannot change for our pid).
struct Published {
  std::mutex mu;
  pid_t owner = 0;  // a forked child publishes a file of its own
  std::string pid;  // the owner's, as text
  std::string start;
  std::string root;  // the host root the open file lies in
  int fd = -1;
  std::string text;
  // Closes the file (it stays where it is).
  void forget() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    root.clear();
    text.clear();
  }
};
Published& published() {
  static Published* p = new Published;
  return *p;
}

// Whether the open file is still in a folder (a test's fresh root may have removed it).
bool linked(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 && st.st_nlink > 0;
}

// Replaces the content of `fd` by `text` under an exclusive flock of the file.
bool rewrite(int fd, const std::string& text) {
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  bool ok = true;
  std::size_t done = 0;
  while (ok && done < text.size()) {
    ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<std::size_t>(n);
  }
  if (ok && ::ftruncate(fd, static_cast<off_t>(text.size())) != 0) ok = false;
  ::flock(fd, LOCK_UN);
  return ok;
}

}  // namespace

void removeOwnFiles() { unlinkOwnFiles(); }

void finishAtExit() { atExit(); }

void publish(const std::vector<WindowEntry>& windows) {
  Published& p = published();
  std::lock_guard<std::mutex> g(p.mu);
  const pid_t self = ::getpid();
  if (p.owner != self) {
    // A forked child publishes a file of its own; the inherited one stays its parent's.
    p.forget();
    p.owner = self;
    p.pid = std::to_string(self);
    p.start = startTime(static_cast<std::uint32_t>(self));
  }
  const fs::path root = host::rootPath();
  if (windows.empty()) {
    p.forget();
    const fs::path dir = runDir();
    StationLock lock;
    std::error_code ec;
    fs::remove(dir / (p.pid + ".windows"), ec);
    return;
  }
  std::string text;
  text.reserve(64 + 48 * windows.size());
  text.append(kMagic).append("\npid ").append(p.pid).append(" start ").append(p.start).append("\n");
  for (const auto& w : windows) {
    appendHex(text, w.handle);
    text.append(w.visible ? "\t1\t" : "\t0\t");
    appendEscaped(text, w.className);
    text += '\t';
    appendEscaped(text, w.title);
    text += '\n';
  }
  // Once the file is ours, it is rewritten in place: a new file per change (and the rename over
  // the old one) costs the file system far more than the few bytes of the list.
  if (p.fd >= 0 && p.root == root.native() && linked(p.fd)) {
    if (text == p.text) return;
    if (rewrite(p.fd, text)) {
      p.text = std::move(text);
      return;
    }
  }
  p.forget();
  const fs::path dir = runDir();
  StationLock lock;
  noteOwnFiles(nullptr);
  const fs::path tmp = dir / (p.pid + ".windows.tmp");
  int fd = ::open(tmp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return;
  std::error_code ec;
  if (!rewrite(fd, text) || ::fchmod(fd, 0644) != 0) {
    ::close(fd);
    fs::remove(tmp, ec);
    return;
  }
  fs::rename(tmp, dir / (p.pid + ".windows"), ec);
  if (ec) {
    ::close(fd);
    fs::remove(tmp, ec);
    return;
  }
  p.fd = fd;
  p.root = root.native();
  p.text = std::move(text);
}

std::vector<WindowEntry> others() {
  std::vector<WindowEntry> out;
  fs::path dir = runDir();
  std::error_code ec;
  bool stale = false;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path p = it->path();
    if (p.extension() != ".windows") continue;
    FileData f;
    if (!readFile(p, f)) continue;
    if (f.pid == myPid()) continue;
    if (!alive(f)) {
      stale = true;
      continue;
    }
    out.insert(out.end(), f.windows.begin(), f.windows.end());
  }
  if (stale) {
    pruneDead(dir);
    fs::path sockets = socketDir();
    if (!sockets.empty() && sockets != dir) pruneDead(sockets);
  }
  return out;
}

bool isLive(std::uint32_t pid) {
  if (pid == myPid()) return true;
  FileData f;
  if (!readFile(runDir() / (std::to_string(pid) + ".windows"), f)) return false;
  return alive(f);
}

void serve(Handler handler) {
  Server& s = server();
  std::lock_guard<std::mutex> g(s.mu);
  s.handler = std::move(handler);
  const std::string root = host::rootPath().string();
  if (s.listenFd >= 0 && s.boundRoot == root) return;
  stopLocked(s);
  const fs::path dir = socketDir();
  sockaddr_un addr;
  socklen_t len;
  fs::path file;
  if (!socketAddress(dir, myPid(), addr, len, file)) return;
  pruneDead(runDir());
  if (dir != runDir()) pruneDead(dir);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  std::error_code ec;
  fs::remove(file, ec);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd, 16) != 0) {
    ::close(fd);
    return;
  }
  s.listenFd = fd;
  s.boundRoot = root;
  s.socketFile = file;
  noteOwnFiles(&file);
  s.thread = std::thread(serveLoop, fd);
  s.thread.detach();
}

void withdraw() {
  Server& s = server();
  {
    std::lock_guard<std::mutex> g(s.mu);
    stopLocked(s);
  }
  {
    Published& p = published();
    std::lock_guard<std::mutex> g(p.mu);
    if (p.owner == ::getpid()) p.forget();
  }
  std::error_code ec;
  fs::remove(runDir() / (std::to_string(myPid()) + ".windows"), ec);
}

bool send(std::uint32_t pid, const Request& request, std::int64_t& result, int timeoutMs) {
  sockaddr_un addr;
  socklen_t len;
  fs::path file;
  if (!socketAddress(socketDir(), pid, addr, len, file)) return false;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  setTimeouts(fd, timeoutMs);
  bool ok = false;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0) {
    WireRequest req{kWireMagic, static_cast<std::uint32_t>(request.kind), request.handle, request.message,
                    request.wParam, request.lParam};
    WireReply reply{};
    if (writeAll(fd, &req, sizeof req) && readAll(fd, &reply, sizeof reply) && reply.magic == kWireMagic && reply.ok) {
      result = reply.result;
      ok = true;
    }
  }
  ::close(fd);
  return ok;
}

}  // namespace host::winstation
