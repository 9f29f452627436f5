// The server side of discovery for tests in the program's process: reply datagrams sent from a
// chosen loopback address (any 127.x.y.z is local) to the wizard's port. Kept apart from the
// program's headers because it uses the system's sockets, not our Windows Sockets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "child_process.h"

namespace pravon_test {

using Bytes = std::vector<std::uint8_t>;
using simhost::testing::ChildProcess;

// A reply: service 12, type 22, opcode 31, the model code, the printer text at offset 8 and
// the model text at offset 200, `length` bytes in all.
Bytes replyDatagram(std::uint32_t modelCode, const std::string& printer, const std::string& model = "",
                    std::size_t length = 512);

// Sends `datagram` from `fromIp`:<any port> to 127.0.0.1:`toPort`. False when it could not.
bool sendFrom(const std::string& fromIp, const Bytes& datagram, std::uint16_t toPort = 9999);

// Sends one datagram from each address at once, from `threads` threads. Returns how many went.
int sendBurst(const std::vector<std::string>& fromIps, const Bytes& datagram, int threads = 8,
              std::uint16_t toPort = 9999);

}  // namespace pravon_test

namespace pravon_test {


// Holds UDP port `port` on all local addresses with a plain socket, as another program would.
class PortHolder {
 public:
  explicit PortHolder(std::uint16_t port = 9999);
  ~PortHolder();
  PortHolder(const PortHolder&) = delete;
  PortHolder& operator=(const PortHolder&) = delete;
  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace pravon_test
