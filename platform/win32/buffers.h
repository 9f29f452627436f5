// Results into callers' memory, the one way every stand-in does it: the size probe of the
// two-call protocol (a first call with no or a short buffer learns the size it needs, the second
// call passes that much), text into a counted buffer, and text into a fixed field of a record.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "win32/types.h"

namespace win32 {

// Whether `buffer`, `have` units long, takes a result of `need` units. No buffer takes only an
// empty result, so that the first call of the protocol may pass none.
constexpr bool fits(const void* buffer, std::size_t have, std::size_t need) {
  return have >= need && (buffer != nullptr || need == 0);
}

// `text` and its terminating zero into `buffer` of `have` characters when it fits whole (it
// needs text.size() + 1); false, the buffer untouched, when it does not.
inline bool copyTextIfFits(const std::string& text, char* buffer, std::size_t have) {
  if (!fits(buffer, have, text.size() + 1)) return false;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}

// The text calls whose count goes in and out through `*size` (GetComputerNameA, GetUserNameA,
// GetDefaultPrinterA): a missing or short buffer gives FALSE with `tooSmall` and *size set to the
// characters needed including the zero; success sets *size to the length plus `successExtra`
// (1 where the call counts the zero). No `size` at all: ERROR_INVALID_PARAMETER.
BOOL copyTextOut(const std::string& text, LPSTR buffer, LPDWORD size, DWORD tooSmall, DWORD successExtra);

// As much of `text` as `buffer` of `maxCount` characters holds, always terminated; the characters
// copied (0 when there is no room at all).
inline int copyTextCut(const std::string& text, char* buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  int n = std::min<int>(static_cast<int>(text.size()), maxCount - 1);
  std::memcpy(buffer, text.data(), static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}

// Text into a fixed character field of a record: cut to the field, zero-filled behind it.
template <std::size_t N>
void putField(char (&field)[N], const std::string& text) {
  std::size_t n = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, N - n);
}

// A fixed character field read back as text: up to its zero, and never its last place, which
// is the zero's even when a caller left it out.
template <std::size_t N>
std::string fieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N - 1));
}

}  // namespace win32
