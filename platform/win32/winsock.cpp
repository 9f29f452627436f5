#include "win32/winsock.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "host/net.h"
#include "host/root.h"
#include "win32/faults.h"
#include "win32/kernel32.h"
#include "win32/winsock_host.h"
#include "win32/winsock_sys.h"

namespace {

// The system socket behind one of our sockets, and the event that closesocket signals to end
// every wait on it. A call holds a reference while it uses the descriptor, so the descriptor
// is closed, and its number free for another socket or file, only after the last of them.
struct SocketCore {
  int fd = -1;
  int wake = -1;
  SocketCore(int f, int w) : fd(f), wake(w) {}
  ~SocketCore() {
    win32::sys::closeFd(fd);
    win32::sys::closeFd(wake);
  }
  SocketCore(const SocketCore&) = delete;
  SocketCore& operator=(const SocketCore&) = delete;
  // Ends the waits on it now and any that begin later.
  void cancelWaits() {
    win32::sys::signalWake(wake);
    win32::sys::shutdownSocket(fd);
  }
};

struct SocketInfo {
  bool bound = false;
  bool broadcast = false;  // SO_BROADCAST set
  std::shared_ptr<SocketCore> core;
};

struct State {
  std::mutex mu;
  int startups = 0;
  std::map<SOCKET, SocketInfo> sockets;
  bool recording = false;
  std::vector<win32::SentDatagram> sent;
};

State& state() {
  static State s;
  return s;
}

int wsaFromErrno(int err) {
  switch (err) {
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case EACCES:
    case EPERM: return WSAEACCES;
    case EINVAL: return WSAEINVAL;
    case EMSGSIZE: return WSAEMSGSIZE;
    case ENETUNREACH: return WSAENETUNREACH;
    case ENETDOWN: return WSAENETDOWN;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    case EMFILE:
    case ENFILE: return WSAEMFILE;
    case ENOBUFS:
    case ENOMEM: return WSAENOBUFS;
    case EAGAIN: return WSAEWOULDBLOCK;
    case EINTR: return WSAEINTR;
    case ECONNREFUSED: return WSAECONNRESET;  // a port-unreachable answer, as Windows reports it
    case EBADF:
    case ENOTSOCK: return WSAENOTSOCK;
    case EFAULT: return WSAEFAULT;
    default: return WSAEINVAL;
  }
}

int failWith(int code) {
  WSASetLastError(code);
  return SOCKET_ERROR;
}

// The injected fault of `function`, if any (0 when none).
int injected(const char* function) {
  DWORD code = 0;
  return win32::faults::check(function, code) ? static_cast<int>(code) : 0;
}

// Checks that sockets are started and `s` is one of ours. 0 or the error code.
int checkSocket(SOCKET s, bool* bound = nullptr, bool* broadcast = nullptr,
                std::shared_ptr<SocketCore>* core = nullptr) {
  State& st = state();
  std::lock_guard<std::mutex> g(st.mu);
  if (st.startups == 0) return WSANOTINITIALISED;
  auto it = st.sockets.find(s);
  if (it == st.sockets.end()) return WSAENOTSOCK;
  if (bound) *bound = it->second.bound;
  if (broadcast) *broadcast = it->second.broadcast;
  if (core) *core = it->second.core;
  return 0;
}

void markBroadcast(SOCKET s, bool on) {
  State& st = state();
  std::lock_guard<std::mutex> g(st.mu);
  auto it = st.sockets.find(s);
  if (it != st.sockets.end()) it->second.broadcast = on;
}

void markBound(SOCKET s) {
  State& st = state();
  std::lock_guard<std::mutex> g(st.mu);
  auto it = st.sockets.find(s);
  if (it != st.sockets.end()) it->second.bound = true;
}

int started() {
  State& st = state();
  std::lock_guard<std::mutex> g(st.mu);
  return st.startups;
}

// The IPv4 address and port of a Windows socket address. 0 or the error code.
int readAddress(const sockaddr* name, int namelen, std::uint32_t& address, std::uint16_t& port) {
  if (!name || namelen < static_cast<int>(sizeof(sockaddr_in))) return WSAEFAULT;
  sockaddr_in in;
  std::memcpy(&in, name, sizeof in);
  if (in.sin_family != AF_INET) return WSAEAFNOSUPPORT;
  address = ntohl(in.sin_addr.S_un.S_addr);
  port = ntohs(in.sin_port);
  return 0;
}

// host.ini [winsock] RedirectSends: the address every datagram goes to instead (tests).
bool redirectAddress(std::uint32_t& address) {
  std::string text = host::iniGet("winsock", "RedirectSends", "");
  std::uint32_t a = 0;
  if (text.empty() || !host::net::parseDottedQuad(text, a)) return false;
  address = a;
  return true;
}

// One part of inet_addr's text: decimal, 0x hex or 0 octal. False when it is not a number.
bool addressPart(const char*& p, unsigned long long& value) {
  int base = 10;
  if (*p == '0') {
    base = 8;
    if (p[1] == 'x' || p[1] == 'X') {
      base = 16;
      p += 2;
    }
  }
  const char* start = p;
  unsigned long long v = 0;
  for (;; ++p) {
    int d;
    char c = *p;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else break;
    if (d >= base) return false;
    v = v * base + d;
    if (v > 0xFFFFFFFFull) return false;
  }
  if (p == start && base != 8) return false;  // "0x" alone; a lone "0" is octal zero
  value = v;
  return true;
}

}  // namespace

int __WSAFDIsSet(SOCKET s, fd_set* set) {
  if (!set) return 0;
  for (UINT i = 0; i < set->fd_count; ++i) {
    if (set->fd_array[i] == s) return 1;
  }
  return 0;
}

int WINAPI WSAStartup(WORD versionRequested, LPWSADATA data) {
  if (int code = injected("WSAStartup")) return code;
  BYTE major = LOBYTE(versionRequested);
  BYTE minor = static_cast<BYTE>(versionRequested >> 8);
  if (major < 1 || (major == 1 && minor < 1)) return WSAVERNOTSUPPORTED;
  if (!data) return WSAEFAULT;
  std::memset(data, 0, sizeof *data);
  WORD version = (major > 2 || (major == 2 && minor >= 2)) ? WORD{0x0202} : versionRequested;
  data->wVersion = version;
  data->wHighVersion = 0x0202;
  data->iMaxSockets = 0;
  data->iMaxUdpDg = 0;
  std::snprintf(data->szDescription, sizeof data->szDescription, "WinSock 2.0");
  std::snprintf(data->szSystemStatus, sizeof data->szSystemStatus, "Running");
  State& st = state();
  std::lock_guard<std::mutex> g(st.mu);
  ++st.startups;
  return 0;
}

int WINAPI WSACleanup() {
  if (int code = injected("WSACleanup")) return failWith(code);
  State& st = state();
  std::vector<std::shared_ptr<SocketCore>> toClose;
  {
    std::lock_guard<std::mutex> g(st.mu);
    if (st.startups == 0) return failWith(WSANOTINITIALISED);
    if (--st.startups == 0) {
      // The last cleanup closes every socket still open, as Windows does.
      for (auto& kv : st.sockets) toClose.push_back(kv.second.core);
      st.sockets.clear();
    }
  }
  for (auto& core : toClose) core->cancelWaits();
  return 0;
}

int WINAPI WSAGetLastError() { return static_cast<int>(GetLastError()); }
void WINAPI WSASetLastError(int error) { SetLastError(static_cast<DWORD>(error)); }

SOCKET WINAPI socket(int af, int type, int protocol) {
  if (int code = injected("socket")) {
    WSASetLastError(code);
    return INVALID_SOCKET;
  }
  if (!started()) {
    WSASetLastError(WSANOTINITIALISED);
    return INVALID_SOCKET;
  }
  int code = 0;
  if (af != AF_INET) code = WSAEAFNOSUPPORT;
  else if (type != SOCK_DGRAM) code = WSAESOCKTNOSUPPORT;
  else if (protocol != 0 && protocol != IPPROTO_UDP) code = WSAEPROTONOSUPPORT;
  if (code) {
    WSASetLastError(code);
    return INVALID_SOCKET;
  }
  int err = 0;
  int fd = win32::sys::udpSocket(err);
  if (fd < 0) {
    WSASetLastError(wsaFromErrno(err));
    return INVALID_SOCKET;
  }
  int wake = win32::sys::wakeEvent(err);
  if (wake < 0) {
    win32::sys::closeFd(fd);
    WSASetLastError(wsaFromErrno(err));
    return INVALID_SOCKET;
  }
  State& st = state();
  std::lock_guard<std::mutex> g(st.mu);
  SocketInfo info;
  info.core = std::make_shared<SocketCore>(fd, wake);
  st.sockets[static_cast<SOCKET>(fd)] = std::move(info);
  return static_cast<SOCKET>(fd);
}

int WINAPI closesocket(SOCKET s) {
  if (int code = injected("closesocket")) return failWith(code);
  State& st = state();
  std::shared_ptr<SocketCore> core;
  {
    std::lock_guard<std::mutex> g(st.mu);
    if (st.startups == 0) return failWith(WSANOTINITIALISED);
    auto it = st.sockets.find(s);
    if (it == st.sockets.end()) return failWith(WSAENOTSOCK);
    core = std::move(it->second.core);
    st.sockets.erase(it);
  }
  // A select or recvfrom on it in another thread fails with WSAEINTR at once, as on Windows.
  core->cancelWaits();
  return 0;
}

int WINAPI setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen) {
  if (int code = injected("setsockopt")) return failWith(code);
  std::shared_ptr<SocketCore> core;
  if (int code = checkSocket(s, nullptr, nullptr, &core)) return failWith(code);
  if (level != SOL_SOCKET || (optname != SO_BROADCAST && optname != SO_REUSEADDR)) return failWith(WSAENOPROTOOPT);
  if (!optval || optlen < 1) return failWith(WSAEFAULT);
  // A BOOL option: any non-zero byte of the value (Windows reads up to an int) means TRUE.
  bool value = false;
  for (int i = 0; i < optlen && i < static_cast<int>(sizeof(int)); ++i) value = value || optval[i] != 0;
  int err = 0;
  if (win32::sys::setBoolOption(core->fd, optname == SO_BROADCAST, value, err) != 0) {
    return failWith(wsaFromErrno(err));
  }
  if (optname == SO_BROADCAST) markBroadcast(s, value);
  return 0;
}

int WINAPI bind(SOCKET s, const struct sockaddr* name, int namelen) {
  if (int code = injected("bind")) return failWith(code);
  bool bound = false;
  std::shared_ptr<SocketCore> core;
  if (int code = checkSocket(s, &bound, nullptr, &core)) return failWith(code);
  std::uint32_t address;
  std::uint16_t port;
  if (int code = readAddress(name, namelen, address, port)) return failWith(code);
  if (bound) return failWith(WSAEINVAL);
  int err = 0;
  if (win32::sys::bindTo(core->fd, address, port, err) != 0) return failWith(wsaFromErrno(err));
  markBound(s);
  return 0;
}

int WINAPI sendto(SOCKET s, const char* buf, int len, int flags, const struct sockaddr* to, int tolen) {
  if (int code = injected("sendto")) return failWith(code);
  bool broadcast = false;
  std::shared_ptr<SocketCore> core;
  if (int code = checkSocket(s, nullptr, &broadcast, &core)) return failWith(code);
  if (flags != 0) return failWith(WSAEOPNOTSUPP);
  if (len < 0 || (len > 0 && !buf)) return failWith(WSAEFAULT);
  if (!to) return failWith(WSAEDESTADDRREQ);
  std::uint32_t address;
  std::uint16_t port;
  if (int code = readAddress(to, tolen, address, port)) return failWith(code);
  if (port == 0 || address == INADDR_ANY) return failWith(WSAEADDRNOTAVAIL);
  if (address == INADDR_BROADCAST && !broadcast) return failWith(WSAEACCES);  // checked before a redirect
  const std::uint32_t asked = address;
  redirectAddress(address);
  int err = 0;
  long n = win32::sys::sendTo(core->fd, buf, static_cast<std::size_t>(len), address, port, err);
  if (n < 0) return failWith(wsaFromErrno(err));
  markBound(s);  // an unbound socket is bound implicitly by its first send
  {
    State& st = state();
    std::lock_guard<std::mutex> g(st.mu);
    if (st.recording) st.sent.push_back({asked, port, static_cast<int>(n)});
  }
  return static_cast<int>(n);
}

int WINAPI recvfrom(SOCKET s, char* buf, int len, int flags, struct sockaddr* from, int* fromlen) {
  if (int code = injected("recvfrom")) return failWith(code);
  bool bound = false;
  std::shared_ptr<SocketCore> core;
  if (int code = checkSocket(s, &bound, nullptr, &core)) return failWith(code);
  if (flags != 0) return failWith(WSAEOPNOTSUPP);
  if (!bound) return failWith(WSAEINVAL);
  if (len < 0 || (len > 0 && !buf)) return failWith(WSAEFAULT);
  if (from && (!fromlen || *fromlen < static_cast<int>(sizeof(sockaddr_in)))) return failWith(WSAEFAULT);
  std::uint32_t address = 0;
  std::uint16_t port = 0;
  std::size_t full = 0;
  int err = 0;
  long n = win32::sys::receiveFrom(core->fd, core->wake, buf, static_cast<std::size_t>(len), address, port, full,
                                   err);
  if (n < 0) return failWith(wsaFromErrno(err));
  if (checkSocket(s) != 0) return failWith(WSAEINTR);  // closed by another thread meanwhile
  if (from) {
    sockaddr_in in;
    std::memset(&in, 0, sizeof in);
    in.sin_family = AF_INET;
    in.sin_port = htons(port);
    in.sin_addr.S_un.S_addr = htonl(address);
    std::memcpy(from, &in, sizeof in);
    *fromlen = sizeof in;
  }
  if (full > static_cast<std::size_t>(len)) return failWith(WSAEMSGSIZE);  // the rest is gone
  return static_cast<int>(n);
}

int WINAPI select(int nfds, fd_set* readfds, fd_set* writefds, fd_set* exceptfds, const struct timeval* timeout) {
  (void)nfds;
  if (int code = injected("select")) return failWith(code);
  if (!started()) return failWith(WSANOTINITIALISED);
  std::vector<win32::sys::PollItem> items;
  std::vector<std::shared_ptr<SocketCore>> cores;  // held until the wait ends
  auto add = [&](fd_set* set, int which) -> int {
    if (!set) return 0;
    for (UINT i = 0; i < set->fd_count && i < FD_SETSIZE; ++i) {
      SOCKET s = set->fd_array[i];
      bool bound = false;
      std::shared_ptr<SocketCore> core;
      if (int code = checkSocket(s, &bound, nullptr, &core)) return code;
      if (which == 0 && !bound) return WSAEINVAL;
      cores.push_back(std::move(core));
      win32::sys::PollItem* item = nullptr;
      for (auto& it : items) {
        if (it.fd == static_cast<int>(s)) item = &it;
      }
      if (!item) {
        items.push_back(win32::sys::PollItem{static_cast<int>(s), false, false, false});
        item = &items.back();
      }
      (which == 0 ? item->read : which == 1 ? item->write : item->except) = true;
    }
    return 0;
  };
  if (int code = add(readfds, 0)) return failWith(code);
  if (int code = add(writefds, 1)) return failWith(code);
  if (int code = add(exceptfds, 2)) return failWith(code);
  if (items.empty()) return failWith(WSAEINVAL);
  int ms = -1;
  if (timeout) {
    if (timeout->tv_sec < 0 || timeout->tv_usec < 0) return failWith(WSAEINVAL);
    long long total = static_cast<long long>(timeout->tv_sec) * 1000 + (timeout->tv_usec + 999) / 1000;
    ms = total > INT_MAX ? INT_MAX : static_cast<int>(total);
  }
  // The close events of the sockets waited on end the wait.
  const std::size_t socketItems = items.size();
  for (const auto& core : cores) items.push_back(win32::sys::PollItem{core->wake, true, false, false});
  int err = 0;
  int n = win32::sys::pollItems(items, ms, err);
  if (n < 0) return failWith(wsaFromErrno(err));
  for (std::size_t i = socketItems; i < items.size(); ++i) {
    if (items[i].readReady) return failWith(WSAEINTR);  // a socket was closed meanwhile
  }
  items.resize(socketItems);
  auto keep = [&](fd_set* set, int which) {
    if (!set) return;
    fd_set out;
    out.fd_count = 0;
    for (UINT i = 0; i < set->fd_count && i < FD_SETSIZE; ++i) {
      for (const auto& it : items) {
        if (it.fd != static_cast<int>(set->fd_array[i])) continue;
        bool ready = which == 0 ? it.readReady : which == 1 ? it.writeReady : it.exceptReady;
        if (ready) out.fd_array[out.fd_count++] = set->fd_array[i];
      }
    }
    *set = out;
  };
  keep(readfds, 0);
  keep(writefds, 1);
  keep(exceptfds, 2);
  return n;
}

namespace win32 {

void recordSends(bool on) {
  State& st = state();
  std::lock_guard<std::mutex> g(st.mu);
  st.recording = on;
  if (on) st.sent.clear();
}

std::vector<SentDatagram> sentDatagrams() {
  State& st = state();
  std::lock_guard<std::mutex> g(st.mu);
  return st.sent;
}

}  // namespace win32

ULONG WINAPI inet_addr(const char* cp) {
  if (!cp) return INADDR_NONE;
  if (*cp == '\0') return 0;  // Windows XP and earlier
  unsigned long long parts[4];
  int count = 0;
  const char* p = cp;
  for (;;) {
    if (count == 4) return INADDR_NONE;
    if (!addressPart(p, parts[count])) return INADDR_NONE;
    ++count;
    if (*p == '.') {
      ++p;
      continue;
    }
    break;
  }
  if (*p != '\0' && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') return INADDR_NONE;
  unsigned long long v = 0;
  switch (count) {
    case 1: v = parts[0]; break;
    case 2:
      if (parts[0] > 0xFF || parts[1] > 0xFFFFFF) return INADDR_NONE;
      v = (parts[0] << 24) | parts[1];
      break;
    case 3:
      if (parts[0] > 0xFF || parts[1] > 0xFF || parts[2] > 0xFFFF) return INADDR_NONE;
      v = (parts[0] << 24) | (parts[1] << 16) | parts[2];
      break;
    default:
      for (int i = 0; i < 4; ++i) {
        if (parts[i] > 0xFF) return INADDR_NONE;
      }
      v = (parts[0] << 24) | (parts[1] << 16) | (parts[2] << 8) | parts[3];
  }
  return htonl(static_cast<ULONG>(v));
}

int WINAPI inet_pton(int af, const char* src, void* dst) {
  if (af != AF_INET) {
    WSASetLastError(WSAEAFNOSUPPORT);
    return -1;
  }
  if (!src || !dst) {
    WSASetLastError(WSAEFAULT);
    return -1;
  }
  std::uint32_t address = 0;
  if (!host::net::parseDottedQuad(src, address)) return 0;
  const ULONG net = htonl(address);
  std::memcpy(dst, &net, sizeof net);
  return 1;
}

char* WINAPI inet_ntoa(struct in_addr in) {
  thread_local char buffer[16];
  const UCHAR* b = reinterpret_cast<const UCHAR*>(&in.S_un.S_addr);
  std::snprintf(buffer, sizeof buffer, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
  return buffer;
}
