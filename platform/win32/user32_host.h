// The stand-in's own hooks of user32, beside the API that Windows programs call (user32.h):
// beeps and system menus for tests, key state and the desktop's input, the UI threads and
// idleness the test driver asks about, and the reset between test cases.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "desktop/desktop.h"
#include "win32/user32.h"

namespace win32 {

// The last MessageBeep type (MB_SIMPLEBEEP when none since reset) and the number of beeps.
UINT lastBeep();
int beepCount();
void resetBeeps();

// The system menu as the desktop shows it, and the delivery of a chosen item: WM_SYSCOMMAND
// with the item id is posted to the window (the title bar's close box is SC_CLOSE).
struct SystemMenuItem {
  UINT id;
  std::string text;
  bool separator;
  bool enabled;
};
std::vector<SystemMenuItem> systemMenuItems(HWND hwnd);
BOOL invokeSystemCommand(HWND hwnd, UINT id);

// Key state the desktop sets before posting key input, read by GetKeyState.
void setKeyState(int virtualKey, bool down);

// Marks the calling thread as a program's UI thread (true) or no longer (false). While marked
// it counts for the test driver and takes part in virtual time, windows or not, so that it is
// busy from its start until it blocks, and between closing one window and making the next.
void setUiThread(bool on);
// Threads that own at least one window or are marked as UI threads: used by the test driver.
std::vector<DWORD> uiThreads();
// Whether the thread's queue holds nothing that GetMessage would return now (no posted or
// sent message, no quit, no timer due at the current clock time).
bool queueIsEmpty(DWORD threadId);
// Whether `threadId` is blocked with nothing to do right now: its queue is empty and the clock
// reports it as an idle waiter (in a message wait, a send, a kernel wait, or polling
// PeekMessage at the edge of the budget).
bool threadIsIdle(DWORD threadId);

// Dispatches what the calling thread's queue holds now (sent and posted messages, due
// timers) without letting time pass. With `untilBudget` in virtual time it then goes on
// until the clock reaches its budget, running timers on the way. Returns messages handled.
int pumpThread(bool untilBudget = false);

// Destroys every window and queue of the process and forgets registered classes (test
// fixtures, between cases). Must not be called while a UI thread still runs.
void resetUser32();

// A handle's window, or false when the handle is a proxy of another process's window.
bool isLocalWindow(HWND hwnd);


// The input record of the WM_DESKTOP_INPUT message being dispatched on this thread (its
// wParam), taken once; empty when it was taken already or its message was never retrieved.
std::optional<desktop::Input> takeDesktopInput(WPARAM recordId);

}  // namespace win32
