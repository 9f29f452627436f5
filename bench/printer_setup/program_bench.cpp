// Pravon as a whole. Goals: start-up to the start page shown (headless) under 30 ms; with 255
// servers answering one broadcast at once, all 255 are filed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "desktop/desktop.h"
#include "first_show.h"
#include "headless_driver.h"
#include "host/clock.h"
#include "host/root.h"
#include "printer_setup/discovery_net.h"
#include "temp_root.h"
#include "ui_thread.h"
#include "vcl/forms.h"
#include "win32/kernel32.h"
#include "win32/kernel32_host.h"
#include "win32/user32.h"
#include "win32/user32_host.h"
#include "zavi_peer.h"

namespace {

// One simulated PC for the whole run, removed at exit.
struct SimPc {
  SimPc() {
    ::setenv("SIMHOST_DESKTOP", "headless", 1);
    host::iniSet("winsock", "RedirectSends", "127.0.0.1");
    host::iniSet("adapters", "adapter1", "eth0,Bench Adapter,127.0.0.1,255.0.0.0,");
    win32::setExitThrows(true);
    desktop::install(nullptr);
  }
  simhost::testing::TempRoot root{host::WindowsVersion::WinXP, "pravon-bench"};
};

SimPc& simPc() {
  static SimPc pc;
  return pc;
}

void BM_StartUpToStartPage(benchmark::State& state) {
  simPc();
  host::Clock::instance().useReal();
  desktop::testing::Driver ui;
  for (auto _ : state) {
    std::optional<double> seconds = simhost::testing::secondsToFirstShow(ui, "MainForm");
    if (!seconds) {
      state.SkipWithError("the program ended before showing the start page");
      break;
    }
    state.SetIterationTime(*seconds);
  }
}
BENCHMARK(BM_StartUpToStartPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void noError(const char*) {}

std::size_t filedCount() {
  EnterCriticalSection(&zaviInfoLock);
  std::size_t n = 0;
  while (n < MAX_NO_OF_ZAVI && zaviInfo[n].bFlag == 1) ++n;
  LeaveCriticalSection(&zaviInfoLock);
  return n;
}

// Every server's socket is ready before the burst; then eight threads send one reply from each
// of the 255 addresses as fast as loopback takes them, so the replies queue up at the wizard's
// socket faster than the receive thread files them.
void BM_255ServersAnswerAtOnce(benchmark::State& state) {
  simPc();
  host::Clock::instance().useReal();
  initDiscovery();
  if (setupDiscovery(nullptr, noError) != DiscoverySetup::Running) {
    state.SkipWithError("cannot bind UDP port 9999");
    return;
  }
  std::vector<std::string> servers;
  for (int i = 1; i <= MAX_NO_OF_ZAVI; ++i) servers.push_back("127.0.1." + std::to_string(i));
  const pravon_test::Bytes reply = pravon_test::replyDatagram(0x00010000, "HP LaserJet 1100");
  std::size_t worst = MAX_NO_OF_ZAVI;
  for (auto _ : state) {
    clearZaviInfo();
    const int sent = pravon_test::sendBurst(servers, reply, 8);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (filedCount() < static_cast<std::size_t>(sent) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::yield();
    worst = std::min(worst, filedCount());
  }
  state.counters["filed_worst"] = static_cast<double>(worst);
  if (worst < MAX_NO_OF_ZAVI) state.SkipWithError(("not every server was filed: " + std::to_string(worst)).c_str());
  joinRecvThread();
  endDiscovery();
}
BENCHMARK(BM_255ServersAnswerAtOnce)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
