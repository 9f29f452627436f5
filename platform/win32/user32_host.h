// The stand-in's own hooks of user32, beside the API that Windows programs call (user32.h):
// what the class library and the message boxes need from the window manager to serve the
// desktop's input.
#pragma once

#include <cstdint>
#include <optional>

#include "desktop/desktop.h"
#include "win32/user32.h"

namespace win32 {

// The input record of the WM_DESKTOP_INPUT message being dispatched on this thread (its
// wParam), taken once; empty when it was taken already or its message was never retrieved.
std::optional<desktop::Input> takeDesktopInput(WPARAM recordId);

}  // namespace win32
