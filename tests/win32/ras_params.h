// Dial parameters as a caller fills them before RasSetEntryDialParamsA or RasDialA.
#pragma once

#include <cstring>

#include "win32/rasapi32.h"

// Zeroed, sized, and naming `entry`.
inline RASDIALPARAMSA paramsFor(const char* entry) {
  RASDIALPARAMSA p;
  std::memset(&p, 0, sizeof p);
  p.dwSize = sizeof p;
  std::strcpy(p.szEntryName, entry);
  return p;
}
