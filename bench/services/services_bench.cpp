// The spooler and RAS reads the programs repeat: RasEnumEntriesA plus RasGetEntryPropertiesA
// over a phone book of 30 entries, and EnumPrintersA level 2 over 20 printers. Each should
// take well under 1 ms.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/root.h"
#include "temp_root.h"
#include "win32/rasapi32.h"
#include "win32/winspool.h"

namespace {

using simhost::testing::TempRoot;

void BM_EnumEntriesAndProperties30(benchmark::State& state) {
  TempRoot root(host::WindowsVersion::WinXP, "simhost-bench");
  RASENTRYA e{};
  e.dwSize = sizeof e;
  std::strcpy(e.szDeviceType, "vpn");
  std::strcpy(e.szDeviceName, "Microsoft VPN Adapter");
  // Entries up to 30, with the seed's own.
  DWORD seeded = 0, cbSeeded = 0;
  RasEnumEntriesA(nullptr, nullptr, nullptr, &cbSeeded, &seeded);
  for (int i = static_cast<int>(seeded); i < 30; ++i) {
    std::strcpy(e.szLocalPhoneNumber, ("vpn" + std::to_string(i) + ".example.com").c_str());
    RasSetEntryPropertiesA(nullptr, ("Virtual Private Connection " + std::to_string(i)).c_str(), &e, sizeof e,
                           nullptr, 0);
  }
  std::vector<RASENTRYNAMEA> names(30);
  std::vector<RASENTRYA> entries(30);
  for (auto _ : state) {
    names[0].dwSize = sizeof(RASENTRYNAMEA);
    DWORD cb = static_cast<DWORD>(names.size() * sizeof(RASENTRYNAMEA)), n = 0;
    if (RasEnumEntriesA(nullptr, nullptr, names.data(), &cb, &n) != 0 || n != 30) state.SkipWithError("enum failed");
    for (DWORD i = 0; i < n; ++i) {
      entries[i].dwSize = sizeof(RASENTRYA);
      DWORD size = sizeof(RASENTRYA);
      if (RasGetEntryPropertiesA(nullptr, names[i].szEntryName, &entries[i], &size, nullptr, nullptr) != 0)
        state.SkipWithError("properties failed");
    }
    benchmark::DoNotOptimize(entries.data());
  }
}
BENCHMARK(BM_EnumEntriesAndProperties30)->Unit(benchmark::kMicrosecond);

void BM_EnumPrintersLevel2Of20(benchmark::State& state) {
  TempRoot root(host::WindowsVersion::WinXP, "simhost-bench");
  for (int i = 0; i < 18; ++i)  // the seed's two printers make 20
    winspool::addPrinter("Printer " + std::to_string(i), "Generic / Text Only", "LPT1:");
  std::vector<BYTE> buf(64 * 1024);
  for (auto _ : state) {
    DWORD need = 0, n = 0;
    if (!EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buf.data(), static_cast<DWORD>(buf.size()), &need, &n) ||
        n != 20)
      state.SkipWithError("enum failed");
    benchmark::DoNotOptimize(buf.data());
  }
}
BENCHMARK(BM_EnumPrintersLevel2Of20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
