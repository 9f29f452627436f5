// Registry costs as the programs meet them: a TRegistry-style open, read and close on a warm
// hive, and a write (lock, re-read check, atomic rewrite).
#include <benchmark/benchmark.h>

#include <string>

#include "host/hive.h"
#include "host/root.h"
#include "temp_root.h"
#include "win32/advapi32.h"

namespace {

// An unseeded root: its first use seeds it, as the programs' first start does.
struct Root {
  Root() {
    HKEY k = nullptr;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Bench", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr);
    for (int i = 0; i < 200; ++i) {
      std::string v = "value number " + std::to_string(i);
      RegSetValueExA(k, ("v" + std::to_string(i)).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                     static_cast<DWORD>(v.size() + 1));
    }
    RegCloseKey(k);
  }
  simhost::testing::TempRoot fresh{std::nullopt, "simhost-bench"};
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

// Reading a whole hive whose one key holds state.range(0) values (or as many subkeys): the
// parse every program does when the file has changed. Lookup by name must not grow with the
// key's size, so this stays linear in the file.
std::string bigHive(int count, bool subkeys) {
  host::reg::Key tree(host::reg::rootName(host::reg::Root::LocalMachine));
  host::reg::Key& big = tree.createPath({"Software", "Big"});
  for (int i = 0; i < count; ++i) {
    const std::string name = "Entry number " + std::to_string(i);
    if (subkeys)
      big.child(name).set("v", host::reg::kDword, host::reg::dwordData(static_cast<std::uint32_t>(i)));
    else
      big.set(name, host::reg::kSz, host::reg::szData("value " + std::to_string(i)));
  }
  return host::reg::toRegText(tree, host::reg::Root::LocalMachine);
}

void parseBig(benchmark::State& state, bool subkeys) {
  const std::string text = bigHive(static_cast<int>(state.range(0)), subkeys);
  for (auto _ : state) {
    host::reg::Key tree = host::reg::parseRegText(text, host::reg::Root::LocalMachine, "HKLM.reg");
    benchmark::DoNotOptimize(tree);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
void BM_ReadHiveOfManyValues(benchmark::State& state) { parseBig(state, false); }
void BM_ReadHiveOfManySubkeys(benchmark::State& state) { parseBig(state, true); }
BENCHMARK(BM_ReadHiveOfManyValues)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHiveOfManySubkeys)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Writing a hive 512 keys deep (the deepest a key may lie).
void BM_WriteDeepHive(benchmark::State& state) {
  host::reg::Key tree(host::reg::rootName(host::reg::Root::LocalMachine));
  host::reg::Key* k = &tree;
  for (int i = 0; i < 512; ++i) k = &k->child("k" + std::to_string(i));
  for (auto _ : state) {
    std::string text = host::reg::toRegText(tree, host::reg::Root::LocalMachine);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_WriteDeepHive)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
