#include "win32/gdi32.h"

#include "desktop/desktop.h"
#include "host/root.h"

namespace {
// The one device context there is: the screen's.
HDC screenDC() { return reinterpret_cast<HDC>(static_cast<std::uintptr_t>(0x5C2EE7)); }
}  // namespace

HDC WINAPI GetDC(HWND) { return screenDC(); }

int WINAPI ReleaseDC(HWND, HDC dc) { return dc == screenDC() ? 1 : 0; }

int WINAPI GetDeviceCaps(HDC dc, int index) {
  if (dc != screenDC()) return 0;
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: {
      const int ppi = host::iniGetInt("machine", "PixelsPerInch", 96);
      return ppi < 48 || ppi > 480 ? 96 : ppi;
    }
    case HORZRES: return desktop::current().screenWidth();
    case VERTRES: return desktop::current().screenHeight();
    default: return 0;
  }
}
