// Test hooks for the API stand-ins: make a named call fail with a chosen code, or run a hook
// when a named call is entered (for instance to change the state between the two calls of a
// two-call read). Programs never set these; every stand-in function checks them on entry.
#pragma once

#include <functional>
#include <string>

#include "win32/types.h"

namespace win32::faults {

// The next `times` calls of `function` (e.g. "RasEnumEntriesA") fail with `code`
// (times < 0: every call until cleared). How a call fails is the function's own convention:
// it returns the code, or returns FALSE/NULL with SetLastError(code).
void fail(const std::string& function, DWORD code, int times = 1);

// Runs `hook` at the entry of each call of `function`, before the fault check.
void onCall(const std::string& function, std::function<void()> hook);

// Removes every fault and hook.
void clear();

// For the stand-ins: runs the hooks of `function`, then reports whether it must fail now
// and with which code. Cheap when nothing is registered.
bool check(const char* function, DWORD& code);

// The same for the stand-ins that report failures through GetLastError: true, with the last
// error set to the code, when `function` must fail now.
bool failNow(const char* function);

// Number of calls of `function` seen since the last clear (for open/close balance tests).
int calls(const std::string& function);

}  // namespace win32::faults
