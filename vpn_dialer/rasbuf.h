// The blocks that hold RAS records, and the two-call reads of the RAS lists that every part of
// the program makes the same way: each starts with count and size at 0 and states its block's
// own size, and a block is zero-filled and holds at least one record.
#pragma once

#include <cstddef>
#include <vector>

#include "win32/rasapi32.h"

// A zero-filled block of bytes for RAS records; replacing or releasing it frees the old block.
class RasBlock {
 public:
  RasBlock() = default;
  RasBlock(const RasBlock&) = delete;
  RasBlock& operator=(const RasBlock&) = delete;
  ~RasBlock() { Release(); }

  // A new zero-filled block of `size` bytes (the previous one is released).
  void Reset(std::size_t size);
  void Release();
  void Swap(RasBlock& other) { data_.swap(other.data_); }
  bool Empty() const { return data_.empty(); }
  std::size_t Size() const { return data_.size(); }
  DWORD Size32() const { return static_cast<DWORD>(data_.size()); }
  BYTE* Data() { return data_.empty() ? nullptr : data_.data(); }
  const BYTE* Data() const { return data_.empty() ? nullptr : data_.data(); }
  template <class T>
  T* As() { return reinterpret_cast<T*>(Data()); }
  // Record i of records of type T; the caller keeps i below Size() / sizeof(T).
  template <class T>
  T* Record(std::size_t i) { return reinterpret_cast<T*>(Data() + i * sizeof(T)); }
  template <class T>
  const T* Record(std::size_t i) const { return reinterpret_cast<const T*>(Data() + i * sizeof(T)); }
  // How many whole records of type T the block holds.
  template <class T>
  std::size_t Capacity() const { return data_.size() / sizeof(T); }

 private:
  std::vector<BYTE> data_;
};

// The outcome of a two-call read: `probe` is the first call's result; when it is neither 0 nor
// ERROR_BUFFER_TOO_SMALL no second call is made and `result` equals it. `count` is the number
// of records the successful second call wrote, never more than the block holds.
struct RasListRead {
  DWORD probe = 0;
  DWORD result = 0;
  DWORD count = 0;
  bool ok() const { return result == 0; }
};

// The entry names of the default phone book into `names`: first a block of `firstRecords`
// 264-byte records, then one of the size RAS reported. A one-record first call is always
// followed by the second; a larger block that took the whole list is the answer.
RasListRead ReadEntryNames(RasBlock& names, DWORD firstRecords = 1);
// The RAS devices into `devices`: first with no block, then a block of the size RAS reported.
RasListRead ReadDevices(RasBlock& devices);
// The active connections into `connections`: first one 412-byte record stated as 0 bytes (a
// size probe), then a block of the size RAS reported. A failing read is made once more from
// the start; when that fails too, `count` is 0.
RasListRead ReadConnections(RasBlock& connections);

// The properties size RAS reports for an entry (a probe with no buffer): `result` is its
// answer (ERROR_BUFFER_TOO_SMALL when it reported a size), `size` the size (0 when none).
struct RasSizeProbe {
  DWORD result = 0;
  DWORD size = 0;
};
RasSizeProbe ProbeEntrySize(const char* entryName);
