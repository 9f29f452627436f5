// The stand-in's own hooks of advapi32, beside the API that Windows programs call (advapi32.h):
// the registry's balance and problem reports for tests and tools.
#pragma once

#include <string>

#include "win32/advapi32.h"

namespace win32 {

// Open registry handles of this process (tests check open/close balance).
int openRegistryKeyCount();

// The text of the last hive problem a registry call met (a corrupt hive, with file and line,
// or a failed write); empty when none. Such a problem is also written once to stderr.
std::string lastRegistryProblem();


}  // namespace win32
