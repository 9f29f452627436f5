// The server side of discovery for tests in the program's process: reply datagrams sent from a
// chosen loopback address (any 127.x.y.z is local) to the wizard's port. Kept apart from the
// program's headers because it uses the system's sockets, not our Windows Sockets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pravon_test {

using Bytes = std::vector<std::uint8_t>;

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

// A child process started without a shell, ended (SIGTERM) and reaped with the object.
class ChildProcess {
 public:
  // `env` entries ("NAME=value") are added to the test's own environment.
  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& env = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  bool started() const { return pid_ > 0; }
  int pid() const { return pid_; }
  // Waits (real time) for the process to end; its exit code, or -1 on time-out or a signal.
  int wait(int timeoutMs);
  bool running();

 private:
  int pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
};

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
