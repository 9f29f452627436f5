// Start-up against the floor, paired: every iteration starts Pravon and the floor program in
// turn, each on the same kind of scratch root, and takes the time from exec to the moment the
// first window is there, and the resident memory then.
//   Headless:  Pravon (SIMHOST_DESKTOP=headless) until its start page is published visible in
//              the window station, against floor_station writing that file.
//   Offscreen: Pravon on the Qt desktop (QT_QPA_PLATFORM=offscreen) until its first window
//              picture is complete (the PNG ends with its IEND chunk), against floor_qt.
// Counters are medians; *_ratio is the median of the per-iteration ratios Pravon/floor.
// Goals: headless at most 12 ms and 12 MB; offscreen at most 1.25x the time and 1.15x the memory.
// `bench_startup --once headless|headless-floor|offscreen|offscreen-floor` starts one program
// once and prints "ms rss_kb" (for timing whole processes with other tools).
// The whole run sits in a network of its own: Pravon binds the discovery port at start.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "private_network.h"
#include "process_probe.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A window-station file of `pid` that lists a visible window.
bool published(const fs::path& root, pid_t pid) {
  const std::string f = slurp(root / "run" / (std::to_string(pid) + ".windows"));
  return f.find("\n") != std::string::npos && f.find("\t1\t") != std::string::npos;
}

enum class Mode { Headless, Offscreen };

struct Run {
  double ms = -1;
  long rssKb = -1;
};

Run startOnce(const std::string& exe, Mode mode, const fs::path& scratch, bool freshRoot) {
  if (freshRoot) fs::remove_all(scratch / "root");
  fs::remove_all(scratch / "shots");
  fs::remove_all(scratch / "root" / "run");
  fs::create_directories(scratch / "shots");
  fs::permissions(scratch, fs::perms::owner_all);
  std::vector<std::string> env = {"SIMHOST_ROOT=" + (scratch / "root").string(), "XDG_RUNTIME_DIR=" + scratch.string()};
  if (mode == Mode::Headless) {
    env.push_back("SIMHOST_DESKTOP=headless");
  } else {
    env.insert(env.end(), {"SIMHOST_DESKTOP=qt", "QT_QPA_PLATFORM=offscreen",
                           "SIMHOST_SCREENSHOTS=" + (scratch / "shots").string()});
  }
  Run r;
  const auto t0 = Clock::now();
  const pid_t pid = bench_probe::start(exe, env);
  if (pid < 0) return r;
  while (Clock::now() - t0 < std::chrono::seconds(10)) {
    const bool up = mode == Mode::Headless ? published(scratch / "root", pid) : !bench_probe::firstCompletePicture(scratch / "shots").empty();
    if (up) {
      r.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      r.rssKb = bench_probe::residentKb(pid);
      break;
    }
    int st = 0;
    if (waitpid(pid, &st, WNOHANG) == pid) return r;  // ended before showing anything
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return r;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

fs::path scratchFor(const char* what) {
  return fs::temp_directory_path() / ("bench-startup-" + std::string(what) + "-" + std::to_string(getpid()));
}

void BM_Paired(benchmark::State& state, Mode mode, std::string program, std::string floor) {
  const fs::path a = scratchFor("program"), b = scratchFor("floor");
  startOnce(program, mode, a, true);  // seeds the program's root once; every run then starts on it
  std::vector<double> ms, floorMs, ratio, rss, floorRss, rssRatio;
  for (auto _ : state) {
    const Run p = startOnce(program, mode, a, false);
    const Run f = startOnce(floor, mode, b, true);
    if (p.ms < 0 || f.ms < 0) {
      state.SkipWithError(p.ms < 0 ? "Pravon showed no window within 10 s" : "the floor program showed nothing");
      break;
    }
    state.SetIterationTime(p.ms / 1000.0);
    ms.push_back(p.ms);
    floorMs.push_back(f.ms);
    ratio.push_back(p.ms / f.ms);
    rss.push_back(p.rssKb / 1024.0);
    floorRss.push_back(f.rssKb / 1024.0);
    rssRatio.push_back(static_cast<double>(p.rssKb) / static_cast<double>(f.rssKb));
  }
  fs::remove_all(a);
  fs::remove_all(b);
  state.counters["pravon_ms"] = median(ms);
  state.counters["floor_ms"] = median(floorMs);
  state.counters["time_ratio"] = median(ratio);
  state.counters["pravon_rss_MB"] = median(rss);
  state.counters["floor_rss_MB"] = median(floorRss);
  state.counters["rss_ratio"] = median(rssRatio);
}

int once(const std::string& what) {
  struct Choice {
    const char* name;
    const char* exe;
    Mode mode;
  };
  std::vector<Choice> choices = {{"headless", PRAVON_EXE, Mode::Headless},
                                 {"headless-floor", FLOOR_STATION_EXE, Mode::Headless}};
#ifdef FLOOR_QT_EXE
  choices.push_back({"offscreen", PRAVON_EXE, Mode::Offscreen});
  choices.push_back({"offscreen-floor", FLOOR_QT_EXE, Mode::Offscreen});
#endif
  for (const Choice& c : choices) {
    if (what != c.name) continue;
    const fs::path scratch = scratchFor(c.name);
    const Run r = startOnce(c.exe, c.mode, scratch, true);
    fs::remove_all(scratch);
    std::printf("%.2f %ld\n", r.ms, r.rssKb);
    return r.ms < 0 ? 1 : 0;
  }
  std::fprintf(stderr, "usage: bench_startup [--once headless|headless-floor|offscreen|offscreen-floor] [benchmark flags]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (!simhost::testing::enterPrivateNetwork()) {
    std::fprintf(stderr, "bench_startup: cannot make a network namespace; Pravon would bind this machine's port 9999\n");
    return 1;
  }
  if (argc >= 2 && std::strcmp(argv[1], "--once") == 0) return once(argc == 3 ? argv[2] : "");
  benchmark::RegisterBenchmark("Startup/Headless", BM_Paired, Mode::Headless, std::string(PRAVON_EXE),
                               std::string(FLOOR_STATION_EXE))
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(20);
#ifdef FLOOR_QT_EXE
  benchmark::RegisterBenchmark("Startup/Offscreen", BM_Paired, Mode::Offscreen, std::string(PRAVON_EXE),
                               std::string(FLOOR_QT_EXE))
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(20);
#endif
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
