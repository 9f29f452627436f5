// gdi32: the screen's device context and what it reports about the display. Nothing is drawn
// through it: the desktop shows the forms.
#pragma once

#include "win32/types.h"

constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

// GetDC(NULL) is the screen's context; a window's context is the screen's too (one display).
HDC WINAPI GetDC(HWND hwnd);
int WINAPI ReleaseDC(HWND hwnd, HDC dc);
// LOGPIXELSX/LOGPIXELSY: the simulated PC's screen pixels per inch (host.ini [machine]
// PixelsPerInch, 96 when unset or outside 48..480); HORZRES/VERTRES: the desktop's screen
// size. 0 for another index or a NULL context.
int WINAPI GetDeviceCaps(HDC dc, int index);
