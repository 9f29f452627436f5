#include "vpn_dialer/rasbuf.h"

#include <algorithm>

void RasBlock::Reset(std::size_t size) {
  Release();
  data_.assign(size, 0);
}

void RasBlock::Release() {
  // The blocks may hold stored passwords (dial parameters): wipe before freeing.
  std::fill(data_.begin(), data_.end(), BYTE{0});
  std::vector<BYTE>().swap(data_);
}

namespace {

// Allocates a block of at least one record of `recordSize` for `size` bytes, and states the
// record size in the first record.
void prepare(RasBlock& block, DWORD size, DWORD recordSize) {
  block.Reset(std::max<DWORD>(size, recordSize));
  *block.As<DWORD>() = recordSize;
}

DWORD countWithin(DWORD count, const RasBlock& block, std::size_t recordSize) {
  return static_cast<DWORD>(std::min<std::size_t>(count, block.Size() / recordSize));
}

}  // namespace

RasListRead ReadEntryNames(RasBlock& names, DWORD firstRecords) {
  RasListRead r;
  prepare(names, firstRecords * sizeof(RASENTRYNAMEA), sizeof(RASENTRYNAMEA));
  DWORD size = names.Size32(), count = 0;
  r.probe = r.result = RasEnumEntriesA(nullptr, nullptr, names.As<RASENTRYNAMEA>(), &size, &count);
  if (r.probe != 0 && r.probe != ERROR_BUFFER_TOO_SMALL) return r;
  if (r.probe == 0 && firstRecords > 1) {
    r.count = countWithin(count, names, sizeof(RASENTRYNAMEA));
    return r;
  }
  prepare(names, size, sizeof(RASENTRYNAMEA));
  size = names.Size32();
  count = 0;
  r.result = RasEnumEntriesA(nullptr, nullptr, names.As<RASENTRYNAMEA>(), &size, &count);
  if (r.result == 0) r.count = countWithin(count, names, sizeof(RASENTRYNAMEA));
  return r;
}

RasListRead ReadDevices(RasBlock& devices) {
  RasListRead r;
  DWORD size = 0, count = 0;
  r.probe = r.result = RasEnumDevicesA(nullptr, &size, &count);
  if (r.probe != 0 && r.probe != ERROR_BUFFER_TOO_SMALL) return r;
  prepare(devices, size, sizeof(RASDEVINFOA));
  size = devices.Size32();
  count = 0;
  r.result = RasEnumDevicesA(devices.As<RASDEVINFOA>(), &size, &count);
  if (r.result == 0) r.count = countWithin(count, devices, sizeof(RASDEVINFOA));
  return r;
}

namespace {

RasListRead readConnectionsOnce(RasBlock& connections) {
  RasListRead r;
  prepare(connections, sizeof(RASCONNA), sizeof(RASCONNA));
  DWORD size = 0, count = 0;
  r.probe = r.result = RasEnumConnectionsA(connections.As<RASCONNA>(), &size, &count);
  if (r.probe != 0 && r.probe != ERROR_BUFFER_TOO_SMALL) return r;
  // Stated as 0 bytes, the first call writes no record: 0 means no active connection.
  if (r.probe == 0) return r;
  prepare(connections, size, sizeof(RASCONNA));
  size = connections.Size32();
  count = 0;
  r.result = RasEnumConnectionsA(connections.As<RASCONNA>(), &size, &count);
  if (r.result == 0) r.count = countWithin(count, connections, sizeof(RASCONNA));
  return r;
}

}  // namespace

RasListRead ReadConnections(RasBlock& connections) {
  RasListRead r = readConnectionsOnce(connections);
  if (!r.ok()) r = readConnectionsOnce(connections);
  if (!r.ok()) r.count = 0;
  return r;
}

RasSizeProbe ProbeEntrySize(const char* entryName) {
  RasSizeProbe p;
  p.result = RasGetEntryPropertiesA(nullptr, entryName, nullptr, &p.size, nullptr, nullptr);
  return p;
}
