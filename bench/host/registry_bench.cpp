// Registry costs as the programs meet them: a TRegistry-style open, read and close on a warm
// hive, and a write (lock, re-read check, atomic rewrite).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "host/root.h"
#include "win32/advapi32.h"

namespace {

struct Root {
  Root() {
    char tmpl[] = "/tmp/simhost-bench-XXXXXX";
    dir = ::mkdtemp(tmpl);
    ::setenv("SIMHOST_ROOT", (dir / "root").c_str(), 1);
    host::resetRoot();
    HKEY k = nullptr;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Bench", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr);
    for (int i = 0; i < 200; ++i) {
      std::string v = "value number " + std::to_string(i);
      RegSetValueExA(k, ("v" + std::to_string(i)).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                     static_cast<DWORD>(v.size() + 1));
    }
    RegCloseKey(k);
  }
  ~Root() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
};

Root& root() {
  static Root r;
  return r;
}

void BM_OpenQueryClose(benchmark::State& state) {
  root();
  char buf[64];
  for (auto _ : state) {
    HKEY k = nullptr;
    RegOpenKeyExA(HKEY_LOCAL_MACHINE, "\\Software\\Bench", 0, KEY_READ, &k);
    DWORD size = sizeof buf;
    RegQueryValueExA(k, "v150", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size);
    RegCloseKey(k);
    benchmark::DoNotOptimize(buf);
  }
}
BENCHMARK(BM_OpenQueryClose);

void BM_SetValue(benchmark::State& state) {
  root();
  HKEY k = nullptr;
  RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Bench", 0, KEY_ALL_ACCESS, &k);
  DWORD n = 0;
  for (auto _ : state) {
    ++n;
    RegSetValueExA(k, "counter", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), sizeof n);
  }
  RegCloseKey(k);
}
BENCHMARK(BM_SetValue);

}  // namespace

BENCHMARK_MAIN();
