#include "pravon_fixture.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "host/net.h"
#include "host/root.h"
#include "printer_setup/discovery_net.h"
#include "private_network.h"
#include "vcl/forms.h"
#include "win32/kernel32.h"
#include "win32/user32.h"
#include "zavi_peer.h"

namespace pravon_test {

namespace {
// Before main, while the process has its one thread (a user namespace needs that), the test's
// sockets get a network of their own where the kernel allows it; elsewhere the tests that bind
// port 9999 take turns and first check that the port is free (simhost_binds_udp_port).
const bool kPrivateNetwork = simhost::testing::enterPrivateNetwork();
}  // namespace

void PravonTest::SetUp() {
  (void)kPrivateNetwork;
  ProgramTest::SetUp();
  host::iniSet("winsock", "RedirectSends", "127.0.0.1");
  setAdapters({{"127.0.0.1", "255.0.0.0"}});
}

void PravonTest::setAdapters(const std::vector<AdapterLine>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    host::iniSet("adapters", "adapter" + std::to_string(i + 1),
                 "eth0,Test Ethernet Adapter," + lines[i].address + "," + lines[i].mask + ",");
  host::net::reseed();
}

std::vector<std::string> PravonTest::filedServers() {
  std::vector<std::string> out;
  EnterCriticalSection(&zaviInfoLock);
  for (int i = 0; i < MAX_NO_OF_ZAVI && zaviInfo[i].bFlag == 1; ++i) out.emplace_back(zaviInfo[i].zaviIP);
  LeaveCriticalSection(&zaviInfoLock);
  return out;
}

bool PravonTest::waitForServers(std::size_t count, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (filedServers().size() < count) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

void PravonTest::fileServer(const std::string& ip, const std::string& printer, std::uint32_t modelCode) {
  BYTE data[NET_PACKET_SIZE] = {};
  data[0] = NET_SERVICE_ID_ZAVI_INFO;
  data[1] = NET_PACKET_TYPE_RES;
  data[2] = static_cast<BYTE>(NET_CMD_ID_GETINFO);
  for (int i = 0; i < 4; ++i) data[4 + i] = static_cast<BYTE>(modelCode >> (8 * i));
  std::memcpy(data + ZAVI_PRINTER_OFFSET, printer.data(), printer.size() < 191 ? printer.size() : 191);
  EnterCriticalSection(&zaviInfoLock);
  fileZaviReply(zaviInfo, data, sizeof data, ip.c_str());
  LeaveCriticalSection(&zaviInfoLock);
}

}  // namespace pravon_test
