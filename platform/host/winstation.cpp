#include "host/winstation.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "host/root.h"

namespace fs = std::filesystem;

namespace host::winstation {
namespace {

constexpr const char* kMagic = "simhost-windows 1";

fs::path runDir() {
  fs::path dir = host::rootPath() / "run";
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir;
}

std::uint32_t myPid() { return static_cast<std::uint32_t>(::getpid()); }

// The start time of a process (field 22 of /proc/<pid>/stat), so a reused pid is not taken
// for the program that published the file. Empty when the process does not exist.
std::string startTime(std::uint32_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string s;
  if (!std::getline(in, s)) return "";
  auto close = s.rfind(')');
  if (close == std::string::npos) return "";
  std::istringstream fields(s.substr(close + 2));
  std::string f;
  for (int i = 3; i <= 22 && fields >> f; ++i) {
    if (i == 22) return f;
  }
  return "";
}

std::string escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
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

bool readFile(const fs::path& p, FileData& out) {
  std::ifstream in(p);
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

// The socket address of a process: a path under run/, or an abstract name when the path is
// too long for a socket address.
bool socketAddress(std::uint32_t pid, sockaddr_un& addr, socklen_t& len, fs::path* file) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  fs::path p = runDir() / (std::to_string(pid) + ".sock");
  std::string s = p.string();
  if (s.size() < sizeof(addr.sun_path)) {
    std::memcpy(addr.sun_path, s.c_str(), s.size() + 1);
    len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + s.size() + 1);
    if (file) *file = p;
    return true;
  }
  std::string name = "simhost-" + std::to_string(std::hash<std::string>()(runDir().string())) + "-" + std::to_string(pid);
  std::memcpy(addr.sun_path + 1, name.c_str(), name.size());
  len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  if (file) file->clear();
  return true;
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
  std::string boundRun;  // the run/ folder the socket was made in
  fs::path socketFile;
  std::thread thread;
};
Server& server() {
  static Server* s = new Server;
  return *s;
}

void serveLoop(int fd) {
  for (;;) {
    int c = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) {
      if (errno == EINTR) continue;
      return;  // closed by withdraw()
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
    s.socketFile.clear();
  }
  s.boundRun.clear();
}

}  // namespace

void publish(const std::vector<WindowEntry>& windows) {
  fs::path dir = runDir();
  fs::path file = dir / (std::to_string(myPid()) + ".windows");
  StationLock lock;
  std::error_code ec;
  if (windows.empty()) {
    fs::remove(file, ec);
    return;
  }
  std::ostringstream out;
  out << kMagic << "\n";
  out << "pid " << myPid() << " start " << startTime(myPid()) << "\n";
  for (const auto& w : windows) {
    char handle[32];
    std::snprintf(handle, sizeof handle, "%llx", static_cast<unsigned long long>(w.handle));
    out << handle << "\t" << (w.visible ? "1" : "0") << "\t" << escape(w.className) << "\t" << escape(w.title) << "\n";
  }
  fs::path tmp = dir / (std::to_string(myPid()) + ".windows.tmp");
  {
    std::ofstream f(tmp, std::ios::trunc);
    f << out.str();
    if (!f) {
      fs::remove(tmp, ec);
      return;
    }
  }
  ::chmod(tmp.c_str(), 0644);
  fs::rename(tmp, file, ec);
}

std::vector<WindowEntry> others() {
  std::vector<WindowEntry> out;
  fs::path dir = runDir();
  std::error_code ec;
  std::vector<fs::path> stale;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path p = it->path();
    if (p.extension() != ".windows") continue;
    FileData f;
    if (!readFile(p, f)) continue;
    if (f.pid == myPid()) continue;
    if (!alive(f)) {
      stale.push_back(p);
      continue;
    }
    out.insert(out.end(), f.windows.begin(), f.windows.end());
  }
  if (!stale.empty()) {
    StationLock lock;
    for (auto& p : stale) {
      FileData f;
      // Re-check under the lock: the process may have been replaced by a live one.
      if (readFile(p, f) && alive(f)) continue;
      fs::remove(p, ec);
      fs::path sock = p;
      sock.replace_extension(".sock");
      fs::remove(sock, ec);
    }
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
  const std::string run = runDir().string();
  if (s.listenFd >= 0 && s.boundRun == run) return;
  stopLocked(s);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  sockaddr_un addr;
  socklen_t len;
  fs::path file;
  socketAddress(myPid(), addr, len, &file);
  if (!file.empty()) {
    std::error_code ec;
    fs::remove(file, ec);
  }
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd, 16) != 0) {
    ::close(fd);
    return;
  }
  s.listenFd = fd;
  s.boundRun = run;
  s.socketFile = file;
  s.thread = std::thread(serveLoop, fd);
  s.thread.detach();
}

void withdraw() {
  Server& s = server();
  {
    std::lock_guard<std::mutex> g(s.mu);
    stopLocked(s);
  }
  std::error_code ec;
  fs::remove(runDir() / (std::to_string(myPid()) + ".windows"), ec);
}

bool send(std::uint32_t pid, const Request& request, std::int64_t& result, int timeoutMs) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  setTimeouts(fd, timeoutMs);
  sockaddr_un addr;
  socklen_t len;
  socketAddress(pid, addr, len, nullptr);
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
