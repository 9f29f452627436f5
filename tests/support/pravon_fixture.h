// Runs Pravon in-process on the headless desktop and the virtual clock, one fresh simulated PC
// per test. Sends are redirected to loopback, so no request leaves the test machine, and the
// PC's adapters are set in host.ini.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "program_test.h"

namespace pravon_test {

struct AdapterLine {
  std::string address, mask;
};

class PravonTest : public simhost::testing::ProgramTest {
 protected:
  void SetUp() override;

  // host.ini [adapters]: one line per address, all on one adapter "eth0".
  void setAdapters(const std::vector<AdapterLine>& lines);
  // Starts WinMain on a UI thread of its own; `beforeMain` runs first on that thread.
  void startWizard(std::function<void()> beforeMain = {}) { startProgram(std::move(beforeMain)); }
  // Starts the wizard and waits until the start page is up.
  void startToStartPage() { startTo("MainForm"); }
  // Waits (real time) until WinMain has returned or ended the process; false on time-out.
  bool wizardEnded(std::chrono::milliseconds timeout = std::chrono::seconds(10)) { return ended(timeout); }

  // The server table, read under its lock: addresses of the records in use, in order.
  static std::vector<std::string> filedServers();
  // Waits (real time, bounded) until the receive thread has filed `count` servers.
  static bool waitForServers(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // Files a server into the table as the receive thread would (under the lock).
  static void fileServer(const std::string& ip, const std::string& printer, std::uint32_t modelCode = 0x00010000);
};

}  // namespace pravon_test
