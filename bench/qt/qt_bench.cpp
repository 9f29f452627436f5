// Starts a program on the Qt desktop offscreen (a fresh host root, screenshots on) and waits
// for its first window picture: the time from the start to the first window painted, and the
// program's resident memory at that point, when its forms are loaded. Goals: under 150 ms and
// under 60 MB. The picture is written after the first paint, so the time includes writing it.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "process_probe.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::vector<std::pair<std::string, std::string>> programs() {
  std::vector<std::pair<std::string, std::string>> out;
  std::stringstream in(SIMHOST_QT_PROGRAMS);
  std::string item;
  while (std::getline(in, item, ','))
    if (auto eq = item.find('='); eq != std::string::npos) out.push_back({item.substr(0, eq), item.substr(eq + 1)});
  return out;
}

struct Run {
  double ms = -1;
  long rssKb = -1;
  std::string picture;
};

Run startOnce(const std::string& exe, const fs::path& scratch) {
  fs::remove_all(scratch);
  fs::create_directories(scratch / "shots");
  fs::permissions(scratch, fs::perms::owner_all);  // a runtime folder is private
  Run r;
  auto t0 = Clock::now();
  const pid_t pid = bench_probe::start(exe, {"QT_QPA_PLATFORM=offscreen", "SIMHOST_DESKTOP=qt",
                                             "SIMHOST_ROOT=" + (scratch / "root").string(),
                                             "SIMHOST_SCREENSHOTS=" + (scratch / "shots").string(),
                                             "XDG_RUNTIME_DIR=" + scratch.string()});
  if (pid < 0) return r;
  while (Clock::now() - t0 < std::chrono::seconds(10)) {
    if (!(r.picture = bench_probe::firstCompletePicture(scratch / "shots")).empty()) {
      r.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      r.rssKb = bench_probe::residentKb(pid);
      break;
    }
    int st = 0;
    if (waitpid(pid, &st, WNOHANG) == pid) return r;  // ended before showing anything
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return r;
}

void BM_StartToFirstPaint(benchmark::State& state, std::string exe) {
  fs::path scratch = fs::temp_directory_path() / ("bench-qt-" + std::to_string(getpid()));
  double worst = 0, total = 0;
  long rss = 0;
  int n = 0;
  for (auto _ : state) {
    Run r = startOnce(exe, scratch);
    if (r.ms < 0) {
      state.SkipWithError("the program showed no window within 10 s");
      break;
    }
    if (r.picture.rfind("MessageBox", 0) == 0) {
      // Say, the discovery port is taken by another program: that is not a start-up to time.
      state.SkipWithError("the program showed a message box instead of its window");
      break;
    }
    state.SetIterationTime(r.ms / 1000.0);
    total += r.ms;
    worst = std::max(worst, r.ms);
    rss = std::max(rss, r.rssKb);
    ++n;
  }
  fs::remove_all(scratch);
  if (n == 0) return;
  state.counters["first_paint_ms"] = total / n;
  state.counters["worst_ms"] = worst;
  state.counters["rss_MB"] = static_cast<double>(rss) / 1024.0;
  state.counters["goal_ms_ok"] = total / n < 150 ? 1 : 0;
  state.counters["goal_rss_ok"] = rss / 1024.0 < 60 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (auto& [name, exe] : programs())
    benchmark::RegisterBenchmark(("StartToFirstPaint/" + name).c_str(), BM_StartToFirstPaint, exe)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
