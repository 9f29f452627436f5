// Filing a reply into the server table. Goal: under 2 us with 254 servers already filed
// (the new one is compared with every address before it takes the last record).
#include "printer_setup/discovery.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

std::vector<BYTE> reply(const char* printer) {
  std::vector<BYTE> d(NET_PACKET_SIZE, 0);
  d[0] = NET_SERVICE_ID_ZAVI_INFO;
  d[1] = NET_PACKET_TYPE_RES;
  d[2] = 31;
  d[6] = 0x03;  // a model code that takes the model text at 200
  std::memcpy(d.data() + 8, printer, std::strlen(printer));
  std::memcpy(d.data() + 200, "PS-110", 6);
  return d;
}

ZAVI_INFO table[MAX_NO_OF_ZAVI];

void fillTable(int servers) {
  clearZaviTable(table);
  const std::vector<BYTE> d = reply("HP LaserJet 1100");
  char from[32];
  for (int i = 0; i < servers; ++i) {
    std::snprintf(from, sizeof from, "192.168.%d.%d", 1 + i / 250, 1 + i % 250);
    fileZaviReply(table, d.data(), d.size(), from);
  }
}

void BM_FileNewServerInto254(benchmark::State& state) {
  fillTable(MAX_NO_OF_ZAVI - 1);
  const std::vector<BYTE> d = reply("EPSON Stylus Color 880");
  for (auto _ : state) {
    const DatagramAction a = classifyDatagram(d.data(), d.size());
    const FileResult r = fileZaviReply(table, d.data(), d.size(), "192.168.200.254");
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(r);
    table[MAX_NO_OF_ZAVI - 1].bFlag = 0;  // free the last record for the next round
  }
}
BENCHMARK(BM_FileNewServerInto254);

void BM_KnownServerIn254(benchmark::State& state) {
  fillTable(MAX_NO_OF_ZAVI - 1);
  const std::vector<BYTE> d = reply("EPSON Stylus Color 880");
  for (auto _ : state) {
    benchmark::DoNotOptimize(fileZaviReply(table, d.data(), d.size(), "192.168.2.4"));
  }
}
BENCHMARK(BM_KnownServerIn254);

}  // namespace

BENCHMARK_MAIN();
