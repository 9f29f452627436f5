// The program's own version resource. This file compiles into each program rather than into
// a library, with SIMHOST_OWN_VERSION taken from that program's target (its SIMHOST_VERSION
// property, else the project's version), so every program file carries its build's version.
#include "win32/modules.h"
#include "win32/modules_host.h"

#ifndef SIMHOST_OWN_VERSION
#error "SIMHOST_OWN_VERSION comes from the simhost_entry target"
#endif

namespace {

struct OwnVersion {
  OwnVersion() {
    // "A.B.C.D"; missing parts are 0.
    WORD parts[4] = {0, 0, 0, 0};
    const char* p = SIMHOST_OWN_VERSION;
    for (int i = 0; i < 4 && *p; ++i) {
      unsigned v = 0;
      while (*p >= '0' && *p <= '9') v = v * 10 + static_cast<unsigned>(*p++ - '0');
      parts[i] = static_cast<WORD>(v);
      if (*p == '.') ++p;
    }
    win32::setOwnVersion(parts[0], parts[1], parts[2], parts[3]);
  }
};
const OwnVersion ownVersion;

}  // namespace
