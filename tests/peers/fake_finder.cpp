// The maker's device-finder tool, as far as the wizard sees it: a top-level window titled
// "Findora" in the window station and UDP port 9999 held through our Windows Sockets. It runs
// a message loop, quits on WM_CLOSE, and only then lets the port go, as the real tool does.
// Runs on the simulated PC (SIMHOST_ROOT), started like any of its programs.
#include "win32/kernel32.h"
#include "win32/user32.h"
#include "win32/winsock.h"

#include <cstdio>

namespace {

LRESULT CALLBACK FinderWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

// The port, held for the whole run and released on every way out.
class HeldPort {
 public:
  HeldPort() {
    WSADATA wsa;
    started_ = WSAStartup(0x0202, &wsa) == 0;
    if (!started_) return;
    s_ = socket(AF_INET, SOCK_DGRAM, 0);
    if (s_ == INVALID_SOCKET) return;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(9999);
    local.sin_addr.s_addr = INADDR_ANY;
    bound_ = bind(s_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != SOCKET_ERROR;
  }
  ~HeldPort() {
    if (s_ != INVALID_SOCKET) closesocket(s_);
    if (started_) WSACleanup();
  }
  bool ok() const { return bound_; }

 private:
  bool started_ = false;
  bool bound_ = false;
  SOCKET s_ = INVALID_SOCKET;
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  HeldPort port;
  if (!port.ok()) {
    std::fprintf(stderr, "fake_finder: UDP port 9999 is taken (error %d)\n", WSAGetLastError());
    return 2;
  }
  WNDCLASSA wc{};
  wc.lpfnWndProc = FinderWndProc;
  wc.hInstance = instance;
  wc.lpszClassName = "TFindoraMain";
  if (!RegisterClassA(&wc)) return 1;
  HWND hwnd = CreateWindowA("TFindoraMain", "Findora", WS_OVERLAPPEDWINDOW, 100, 100, 320, 200, nullptr,
                            nullptr, instance, nullptr);
  if (!hwnd) return 1;
  ShowWindow(hwnd, SW_SHOW);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
