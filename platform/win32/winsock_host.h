// The Windows Sockets stand-in's own hooks, beside the API that Windows programs call
// (winsock.h): for tests; no program calls these.
#pragma once

#include <cstdint>
#include <vector>

namespace win32 {

// For tests: while recording, every datagram that sendto accepts is noted with the address and
// port it was sent to (host byte order), as the caller gave them, before any redirect.
struct SentDatagram {
  std::uint32_t address;
  std::uint16_t port;
  int length;
};
void recordSends(bool on);  // starting clears what was noted
std::vector<SentDatagram> sentDatagrams();

}  // namespace win32
