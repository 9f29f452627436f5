// The stand-in's own hooks of files, beside the API that Windows programs call (files.h):
// mapping the simulated drive's path errors and host errno values to Windows errors.
#pragma once

#include "host/drive.h"
#include "win32/files.h"

namespace win32 {

// The Windows error for a path that did not resolve; `notFound` is used for PathNotFound
// (callers pass ERROR_PATH_NOT_FOUND or ERROR_MOD_NOT_FOUND).
DWORD pathErrorCode(host::drive::PathError error, DWORD notFound = ERROR_PATH_NOT_FOUND);

// Maps an errno value of a host file call to the Windows error code.
DWORD errnoToWin32(int err);

}  // namespace win32
