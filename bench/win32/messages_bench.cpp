// Posting and dispatching messages, and what a blocked message loop costs while idle.
#include <benchmark/benchmark.h>

#include <time.h>

#include <thread>

#include "host/clock.h"
#include "win32/kernel32.h"
#include "win32/user32.h"

namespace {

LRESULT CALLBACK countProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER) return static_cast<LRESULT>(w) + 1;
  return DefWindowProcA(h, m, w, l);
}

HWND benchWindow() {
  static HWND h = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = countProc;
    wc.lpszClassName = "TBench";
    RegisterClassA(&wc);
    return CreateWindowExA(0, "TBench", "bench", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  }();
  return h;
}

// Goal: under 2 microseconds per message.
void BM_PostAndDispatch(benchmark::State& state) {
  host::Clock::instance().useReal();
  HWND h = CreateWindowExA(0, "TBench", "bench", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  benchWindow();
  MSG m;
  for (auto _ : state) {
    PostMessageA(h, WM_USER, 1, 0);
    GetMessageA(&m, nullptr, 0, 0);
    benchmark::DoNotOptimize(DispatchMessageA(&m));
  }
  DestroyWindow(h);
}
BENCHMARK(BM_PostAndDispatch);

void BM_SendSameThread(benchmark::State& state) {
  host::Clock::instance().useReal();
  HWND h = CreateWindowExA(0, "TBench", "bench", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  benchWindow();
  for (auto _ : state) benchmark::DoNotOptimize(SendMessageA(h, WM_USER, 1, 0));
  DestroyWindow(h);
}
BENCHMARK(BM_SendSameThread);

double cpuSeconds(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// A loop blocked in GetMessage with a timer far away: CPU time of that thread over 200 ms of
// real time (reported as the counter "cpu_ms"; goal: close to 0, the loop must not poll).
void BM_IdleLoopCpu(benchmark::State& state) {
  host::Clock::instance().useReal();
  for (auto _ : state) {
    clockid_t cid;
    DWORD tid = 0;
    std::atomic<bool> started{false};
    std::thread loop([&] {
      HWND h = CreateWindowExA(0, "TBench", "idle", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
      SetTimer(h, 1, 60000, nullptr);
      tid = GetCurrentThreadId();
      started = true;
      MSG m;
      while (GetMessageA(&m, nullptr, 0, 0) > 0) DispatchMessageA(&m);
      DestroyWindow(h);
    });
    while (!started) std::this_thread::yield();
    pthread_getcpuclockid(loop.native_handle(), &cid);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double before = cpuSeconds(cid);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const double used = cpuSeconds(cid) - before;
    PostThreadMessageA(tid, WM_QUIT, 0, 0);
    loop.join();
    state.counters["cpu_ms"] = used * 1000.0;
  }
}
BENCHMARK(BM_IdleLoopCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
