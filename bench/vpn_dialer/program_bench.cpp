// Tunvia as a whole. Goals: start-up to the main window shown (headless) under 30 ms; the
// refresh of the list over 30 VPN entries under 5 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "desktop/desktop.h"
#include "bench_pc.h"
#include "first_show.h"
#include "headless_driver.h"
#include "host/clock.h"
#include "host/ras_store.h"
#include "host/root.h"
#include "ui_thread.h"
#include "vcl/forms.h"
#include "vcl/resources.h"
#include "vpn_dialer/Dial.h"
#include "vpn_dialer/Main.h"
#include "vpn_dialer/Message.h"
#include "vpn_dialer/Message1.h"
#include "vpn_dialer/Message2.h"
#include "vpn_dialer/Message3.h"
#include "vpn_dialer/Properties.h"
#include "vpn_dialer/Status.h"
#include "vpn_dialer/Wizard.h"
#include "vpn_dialer/aboutdlg.h"
#include "win32/kernel32.h"
#include "win32/kernel32_host.h"
#include "win32/modules.h"
#include "win32/modules_host.h"
#include "win32/user32.h"
#include "win32/user32_host.h"

namespace {

using tunvia_bench::simPc;


void BM_StartUpToMainWindow(benchmark::State& state) {
  simPc();
  host::Clock::instance().useReal();
  desktop::testing::Driver ui;
  for (auto _ : state) {
    std::optional<double> seconds = simhost::testing::secondsToFirstShow(ui, "FormMain");
    if (!seconds) {
      state.SkipWithError("the program ended before showing its main window");
      break;
    }
    state.SetIterationTime(*seconds);
  }
}
BENCHMARK(BM_StartUpToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The refresh (F5) on this thread, with the forms made here as WinMain makes them.
void BM_RefreshOver30VpnEntries(benchmark::State& state) {
  simPc();
  host::Clock::instance().useReal();
  tunvia_bench::CreateForms();
  FormMain->FormActivate(FormMain);  // the first activation's checks are not part of a refresh
  if (FormMain->ListView1->Items->Count() != 31) state.SkipWithError("the list does not hold the 30 entries");
  for (auto _ : state) FormMain->FormActivate(FormMain);
  state.counters["rows"] = FormMain->ListView1->Items->Count();
  vcl::ResetApplicationForTesting();
  win32::resetUser32();
  desktop::install(nullptr);
}
BENCHMARK(BM_RefreshOver30VpnEntries)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
