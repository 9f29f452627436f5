// Tunvia's connection poll. Goals: one tick with 30 active connections (nothing changed since
// the last tick) at most 1 ms; the program idle on its main window, the poll ticking on the
// real clock, uses no measurable CPU between ticks.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_pc.h"
#include "desktop/desktop.h"
#include "host/clock.h"
#include "host/ras_store.h"
#include "host/root.h"
#include "vcl/forms.h"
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
#include "win32/buffers.h"
#include "win32/kernel32.h"
#include "win32/rasapi32.h"

namespace {

namespace fs = std::filesystem;
using tunvia_bench::SimPc;
using tunvia_bench::simPc;

// The first `count` entries connected, as other processes' dials leave them.
void connectEntries(int count) {
  host::ras::modifyConnections([count](std::vector<host::ras::Connection>& list, std::uint32_t& next) {
    list.clear();
    for (int i = 0; i < count; ++i) {
      host::ras::Connection c;
      c.handle = next++;
      c.entry = SimPc::EntryName(i);
      c.deviceType = "vpn";
      c.deviceName = "Microsoft VPN Adapter";
      c.state = RASCS_Connected;
      list.push_back(c);
    }
    return true;
  });
}

// The program's ten forms made on this thread (no message loop runs, so no timer fires), the
// list refreshed, and the first tick made: from then on a tick finds nothing changed.
void BM_PollTickWith30Connections(benchmark::State& state) {
  simPc();
  host::Clock::instance().useVirtual(0);
  desktop::install(nullptr);
  connectEntries(SimPc::kEntries);
  tunvia_bench::CreateForms();
  FormMain->FormActivate(nullptr);
  FormMain->TimerEnumConnTimer(nullptr);
  if (FormMain->lviewConnections->Items->Count() != SimPc::kEntries) {
    state.SkipWithError("the first tick did not list every connection");
    return;
  }
  for (auto _ : state) FormMain->TimerEnumConnTimer(nullptr);
  state.counters["rows"] = FormMain->lviewConnections->Items->Count();
  vcl::ResetApplicationForTesting();
}
BENCHMARK(BM_PollTickWith30Connections)->Unit(benchmark::kMicrosecond);

// CPU time of a process, all its threads, in milliseconds (the scheduler's nanosecond count).
double cpuMs(pid_t pid) {
  double ns = 0;
  std::error_code ec;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream f(task.path() / "schedstat");
    double run = 0;
    if (f >> run) ns += run;
  }
  return ns / 1e6;
}

// The built program on the real clock and the headless desktop, idle on its main window with
// one VPN connection up: CPU used over ten seconds, after a second to settle.
void BM_IdleMainWindowCpu(benchmark::State& state) {
  simPc();
  connectEntries(1);
  double perSecond = 0;
  for (auto _ : state) {
    pid_t pid = ::fork();
    if (pid == 0) {
      ::execl(TUNVIA_EXE, TUNVIA_EXE, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double before = cpuMs(pid);
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const double used = cpuMs(pid) - before;
    const bool running = ::kill(pid, SIGTERM) == 0;
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!running || !WIFSIGNALED(status)) {
      state.SkipWithError("the program ended before it was measured");
      return;
    }
    perSecond = used / 10.0;
    state.SetIterationTime(used / 1000.0);
  }
  state.counters["cpu_ms_per_s"] = perSecond;
}
BENCHMARK(BM_IdleMainWindowCpu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
