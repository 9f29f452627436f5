// winmm: the multimedia timer's millisecond counter.
#pragma once

#include "win32/types.h"

// Milliseconds from the one clock, as a 32-bit counter that wraps (same source as GetTickCount).
DWORD WINAPI timeGetTime();
