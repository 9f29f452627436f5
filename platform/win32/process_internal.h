// Shared by the stand-ins that start programs (kernel32's CreateProcessA, shell32's
// ShellExecuteExA); not part of the API the programs see.
#pragma once

#include "win32/types.h"

namespace win32 {
// A handle for a program that has already ended.
HANDLE newEndedProcessHandle(DWORD* processId = nullptr);
}  // namespace win32
