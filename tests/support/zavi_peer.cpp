#include "zavi_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

namespace pravon_test {

namespace {

void putText(Bytes& d, std::size_t offset, const std::string& text) {
  for (std::size_t i = 0; i < text.size() && offset + i < d.size(); ++i) d[offset + i] = static_cast<std::uint8_t>(text[i]);
}

// One UDP socket, closed on every path.
class Socket {
 public:
  Socket() : fd_(::socket(AF_INET, SOCK_DGRAM, 0)) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

Bytes replyDatagram(std::uint32_t modelCode, const std::string& printer, const std::string& model,
                    std::size_t length) {
  Bytes d(512, 0);
  d[0] = 12;
  d[1] = 22;
  d[2] = 31;
  d[3] = 0;
  for (int i = 0; i < 4; ++i) d[4 + i] = static_cast<std::uint8_t>(modelCode >> (8 * i));
  putText(d, 8, printer);
  putText(d, 200, model);
  d.resize(length);
  return d;
}

bool sendFrom(const std::string& fromIp, const Bytes& datagram, std::uint16_t toPort) {
  Socket s;
  if (s.fd() < 0) return false;
  sockaddr_in local{};
  local.sin_family = AF_INET;
  if (::inet_pton(AF_INET, fromIp.c_str(), &local.sin_addr) != 1) return false;
  if (::bind(s.fd(), reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) return false;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(toPort);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return ::sendto(s.fd(), datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) ==
         static_cast<ssize_t>(datagram.size());
}

int sendBurst(const std::vector<std::string>& fromIps, const Bytes& datagram, int threads, std::uint16_t toPort) {
  // Every server's socket is bound first, so that the sends themselves follow each other as
  // closely as the threads allow, like devices answering one broadcast.
  std::vector<std::unique_ptr<Socket>> sockets;
  for (const std::string& ip : fromIps) {
    auto s = std::make_unique<Socket>();
    sockaddr_in local{};
    local.sin_family = AF_INET;
    if (s->fd() < 0 || ::inet_pton(AF_INET, ip.c_str(), &local.sin_addr) != 1 ||
        ::bind(s->fd(), reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
      continue;
    sockets.push_back(std::move(s));
  }
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(toPort);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::atomic<int> sent{0};
  std::atomic<std::size_t> next{0};
  std::atomic<int> ready{0};
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      ++ready;
      while (ready.load() < threads) std::this_thread::yield();
      for (std::size_t i = next++; i < sockets.size(); i = next++)
        if (::sendto(sockets[i]->fd(), datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                     sizeof to) == static_cast<ssize_t>(datagram.size()))
          ++sent;
    });
  }
  for (std::thread& th : pool) th.join();
  return sent.load();
}

PortHolder::PortHolder(std::uint16_t port) : fd_(::socket(AF_INET, SOCK_DGRAM, 0)) {
  if (fd_ < 0) return;
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(port);
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  held_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
}

PortHolder::~PortHolder() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace pravon_test
