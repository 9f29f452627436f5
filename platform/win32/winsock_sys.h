// The POSIX side of the Windows Sockets stand-in, kept apart because the system socket headers
// and win32/winsock.h cannot meet in one source file. Addresses and ports in host byte order;
// every call returns -1 and sets `err` to the errno value on failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace win32::sys {

int udpSocket(int& err);
void closeSocket(int fd);  // shuts down first, so a thread blocked on it wakes
int setBoolOption(int fd, bool broadcast /* else address reuse */, bool value, int& err);
int bindTo(int fd, std::uint32_t address, std::uint16_t port, int& err);
long sendTo(int fd, const void* data, std::size_t len, std::uint32_t address, std::uint16_t port, int& err);
// Receives one datagram: copies at most `len` bytes, reports the datagram's full length.
long receiveFrom(int fd, void* data, std::size_t len, std::uint32_t& address, std::uint16_t& port,
                 std::size_t& fullLength, int& err);

struct PollItem {
  int fd;
  bool read, write, except;
  bool readReady = false, writeReady = false, exceptReady = false;
};
// timeoutMs < 0: no time-out. Returns the number of ready items.
int pollItems(std::vector<PollItem>& items, int timeoutMs, int& err);

}  // namespace win32::sys
