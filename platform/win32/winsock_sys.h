// The POSIX side of the Windows Sockets stand-in, kept apart because the system socket headers
// and win32/winsock.h cannot meet in one source file. Addresses and ports in host byte order;
// every call returns -1 and sets `err` to the errno value on failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace win32::sys {

int udpSocket(int& err);
// Shuts a socket down both ways (a thread blocked on it wakes); the descriptor stays open.
void shutdownSocket(int fd);
void closeFd(int fd);
// An event that a wait can include beside its sockets: made unsignalled, signalled for good.
int wakeEvent(int& err);
void signalWake(int fd);
int setBoolOption(int fd, bool broadcast /* else address reuse */, bool value, int& err);
int bindTo(int fd, std::uint32_t address, std::uint16_t port, int& err);
long sendTo(int fd, const void* data, std::size_t len, std::uint32_t address, std::uint16_t port, int& err);
// Waits for and receives one datagram: copies at most `len` bytes, reports the datagram's full
// length. Fails with EINTR once the event `wakeFd` is signalled.
long receiveFrom(int fd, int wakeFd, void* data, std::size_t len, std::uint32_t& address, std::uint16_t& port,
                 std::size_t& fullLength, int& err);

struct PollItem {
  int fd;
  bool read, write, except;
  bool readReady = false, writeReady = false, exceptReady = false;
};
// timeoutMs < 0: no time-out. Returns the number of ready items.
int pollItems(std::vector<PollItem>& items, int timeoutMs, int& err);

}  // namespace win32::sys
