// The other program of the window-station tests. Opens a top-level window of the class and
// title given by PEER_CLASS and PEER_TITLE, prints "ready", then reports on stdout what
// reaches the window ("restored", "activated", "close", "destroy") and ends when the window is
// destroyed. The real clock, the headless desktop.
#include <cstdio>
#include <cstdlib>

#include "win32/kernel32.h"
#include "win32/user32.h"

namespace {

void say(const char* what) {
  std::printf("%s\n", what);
  std::fflush(stdout);
}

LRESULT CALLBACK peerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_SIZE:
      if (w == SIZE_RESTORED) say("restored");
      break;
    case WM_ACTIVATE:
      if (w != WA_INACTIVE) say("activated");
      break;
    case WM_CLOSE:
      say("close");
      break;
    case WM_DESTROY:
      say("destroy");
      if (!std::getenv("PEER_DESTROY_ONLY")) PostQuitMessage(7);
      return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

}  // namespace

int main() {
  const char* cls = std::getenv("PEER_CLASS");
  const char* title = std::getenv("PEER_TITLE");
  WNDCLASSA wc{};
  wc.lpfnWndProc = peerProc;
  wc.lpszClassName = cls ? cls : "TPeer";
  RegisterClassA(&wc);
  HWND h = CreateWindowExA(0, wc.lpszClassName, title ? title : "Peer", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                           nullptr, nullptr, nullptr);
  if (!h) return 2;
  ShowWindow(h, SW_SHOWMINNOACTIVE);
  say("ready");
  MSG m;
  while (GetMessageA(&m, nullptr, 0, 0) > 0) DispatchMessageA(&m);
  return static_cast<int>(m.wParam);
}
