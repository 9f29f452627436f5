#include "win32/buffers.h"

#include "win32/kernel32.h"

namespace win32 {

BOOL copyTextOut(const std::string& text, LPSTR buffer, LPDWORD size, DWORD tooSmall, DWORD successExtra) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const DWORD needed = static_cast<DWORD>(text.size()) + 1;
  if (!copyTextIfFits(text, buffer, *size)) {
    *size = needed;
    SetLastError(tooSmall);
    return FALSE;
  }
  *size = needed - 1 + successExtra;
  return TRUE;
}

}  // namespace win32
