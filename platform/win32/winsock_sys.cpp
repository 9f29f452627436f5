#include "win32/winsock_sys.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace win32::sys {

namespace {
sockaddr_in makeAddr(std::uint32_t address, std::uint16_t port) {
  sockaddr_in a;
  std::memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(address);
  return a;
}
}  // namespace

int udpSocket(int& err) {
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    err = errno;
    return fd;
  }
  // A LAN full of devices answers one broadcast at once; a small default receive buffer would
  // drop replies before the receiving thread gets to them. Best effort: the kernel caps it.
  int bytes = 4 * 1024 * 1024;
  ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
  return fd;
}

void shutdownSocket(int fd) { ::shutdown(fd, SHUT_RDWR); }

void closeFd(int fd) {
  if (fd >= 0) ::close(fd);
}

int wakeEvent(int& err) {
  int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (fd < 0) err = errno;
  return fd;
}

void signalWake(int fd) {
  const std::uint64_t one = 1;
  ssize_t n;
  do {
    n = ::write(fd, &one, sizeof one);
  } while (n < 0 && errno == EINTR);
}

int setBoolOption(int fd, bool broadcast, bool value, int& err) {
  int v = value ? 1 : 0;
  if (::setsockopt(fd, SOL_SOCKET, broadcast ? SO_BROADCAST : SO_REUSEADDR, &v, sizeof v) != 0) {
    err = errno;
    return -1;
  }
  return 0;
}

int bindTo(int fd, std::uint32_t address, std::uint16_t port, int& err) {
  sockaddr_in a = makeAddr(address, port);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    err = errno;
    return -1;
  }
  return 0;
}

long sendTo(int fd, const void* data, std::size_t len, std::uint32_t address, std::uint16_t port, int& err) {
  sockaddr_in a = makeAddr(address, port);
  for (;;) {
    ssize_t n = ::sendto(fd, data, len, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&a), sizeof a);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    return static_cast<long>(n);
  }
}

long receiveFrom(int fd, int wakeFd, void* data, std::size_t len, std::uint32_t& address, std::uint16_t& port,
                 std::size_t& fullLength, int& err) {
  sockaddr_in a;
  std::memset(&a, 0, sizeof a);
  for (;;) {
    // The wait and the receive are apart so that a signalled event ends the wait.
    pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    int ready = ::poll(fds, 2, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) {
      err = errno;
      return -1;
    }
    if (fds[1].revents & POLLIN) {
      err = EINTR;
      return -1;
    }
    socklen_t alen = sizeof a;
    // MSG_TRUNC: the result is the datagram's real length even when it did not fit.
    ssize_t n = ::recvfrom(fd, data, len, MSG_TRUNC | MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&a), &alen);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (n < 0) {
      err = errno;
      return -1;
    }
    address = ntohl(a.sin_addr.s_addr);
    port = ntohs(a.sin_port);
    fullLength = static_cast<std::size_t>(n);
    return static_cast<long>(n < static_cast<ssize_t>(len) ? n : static_cast<ssize_t>(len));
  }
}

int pollItems(std::vector<PollItem>& items, int timeoutMs, int& err) {
  std::vector<pollfd> fds(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    fds[i].fd = items[i].fd;
    fds[i].events = static_cast<short>((items[i].read ? POLLIN : 0) | (items[i].write ? POLLOUT : 0) |
                                       (items[i].except ? POLLPRI : 0));
    fds[i].revents = 0;
  }
  int n;
  do {
    n = ::poll(fds.data(), fds.size(), timeoutMs);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    err = errno;
    return -1;
  }
  int ready = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    short r = fds[i].revents;
    items[i].readReady = items[i].read && (r & (POLLIN | POLLHUP | POLLERR));
    items[i].writeReady = items[i].write && (r & POLLOUT);
    items[i].exceptReady = items[i].except && (r & POLLPRI);
    ready += items[i].readReady + items[i].writeReady + items[i].exceptReady;
  }
  return ready;
}

}  // namespace win32::sys
