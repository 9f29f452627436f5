// user32 and the window station: FindWindowA across processes, requests to other processes'
// windows, and serving such requests to ours.
#include <strings.h>

#include <algorithm>

#include "host/winstation.h"
#include "win32/faults.h"
#include "win32/kernel32.h"
#include "win32/user32.h"
#include "win32/user32_internal.h"

namespace win32::user {
namespace {

constexpr int kForeignTimeoutMs = 5000;  // real time a request to another program may take

bool sameText(const std::string& a, const char* b) { return ::strcasecmp(a.c_str(), b) == 0; }

// Whether a request from another process may reach a window. Only what the programs send
// each other passes: messages and show commands that carry no pointer. Anything else could
// make this process read or write at an address the sender chose.
bool acceptableForeignRequest(const host::winstation::Request& r) {
  using host::winstation::RequestKind;
  switch (r.kind) {
    case RequestKind::SetForeground:
    case RequestKind::BringToTop:
      return true;
    case RequestKind::ShowWindow:
      return r.message <= static_cast<std::uint32_t>(SW_SHOWDEFAULT);
    case RequestKind::SendMessage:
    case RequestKind::PostMessage:
      switch (r.message) {
        case WM_NULL:
        case WM_CLOSE:
        case WM_DESTROY:
          return true;
        case WM_SYSCOMMAND:
          switch (r.wParam & 0xFFF0) {
            case SC_MINIMIZE:
            case SC_MAXIMIZE:
            case SC_RESTORE:
            case SC_CLOSE:
              return true;
          }
          return false;
      }
      return false;
  }
  return false;
}

// Runs a request on the window's own thread.
std::int64_t handleRequest(const host::winstation::Request& r) {
  using host::winstation::RequestKind;
  if (!acceptableForeignRequest(r)) return 0;
  HWND hwnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(r.handle));
  auto w = find(hwnd);
  if (!w || w->foreign) return 0;
  const UINT msg = r.message;
  const WPARAM wp = static_cast<WPARAM>(r.wParam);
  const LPARAM lp = static_cast<LPARAM>(r.lParam);
  switch (r.kind) {
    case RequestKind::PostMessage:
      return PostMessageA(hwnd, msg, wp, lp);
    case RequestKind::SendMessage: {
      DWORD_PTR result = 0;
      if (!SendMessageTimeoutA(hwnd, msg, wp, lp, SMTO_NORMAL, kForeignTimeoutMs, &result)) return 0;
      return static_cast<std::int64_t>(result);
    }
    case RequestKind::ShowWindow:
    case RequestKind::SetForeground:
    case RequestKind::BringToTop: {
      LRESULT result = 0;
      const auto kind = r.kind;
      runOn(w->queue,
            [hwnd, kind, msg]() -> LRESULT {
              if (kind == RequestKind::ShowWindow) return ShowWindow(hwnd, static_cast<int>(msg)) ? 1 : 0;
              if (kind == RequestKind::SetForeground) return SetForegroundWindow(hwnd);
              return BringWindowToTop(hwnd);
            },
            result, kForeignTimeoutMs);
      return result;
    }
  }
  return 0;
}

// The proxy handle of another process's window (the same proxy every time).
HWND proxyFor(const host::winstation::WindowEntry& e) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  for (auto& [h, w] : s.windows) {
    if (w->foreign && w->pid == e.pid && w->remote == e.handle) {
      w->className = e.className;
      w->text = e.title;
      w->visible = e.visible;
      return h;
    }
  }
  auto w = std::make_shared<Window>();
  w->hwnd = reinterpret_cast<HWND>(s.nextHandle);
  s.nextHandle += 4;
  w->foreign = true;
  w->pid = e.pid;
  w->remote = e.handle;
  w->className = e.className;
  w->text = e.title;
  w->visible = e.visible;
  s.windows[w->hwnd] = w;
  return w->hwnd;
}

}  // namespace

void startStationServer() { host::winstation::serve(handleRequest); }

bool forwardToForeign(const Window& w, int kind, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  using host::winstation::RequestKind;
  const auto k = static_cast<RequestKind>(kind);
  if ((k == RequestKind::SendMessage || k == RequestKind::PostMessage) &&
      (msg == WM_SETTEXT || msg == WM_GETTEXT || msg == WM_CREATE || msg == WM_NCCREATE)) {
    // These carry pointers into the sender's memory.
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  host::winstation::Request r;
  r.kind = k;
  r.handle = w.remote;
  r.message = msg;
  r.wParam = wParam;
  r.lParam = lParam;
  std::int64_t out = 0;
  if (!host::winstation::send(w.pid, r, out, kForeignTimeoutMs + 1000)) {
    SetLastError(ERROR_TIMEOUT);
    return false;
  }
  result = static_cast<LRESULT>(out);
  return true;
}

}  // namespace win32::user

using namespace win32::user;

HWND WINAPI FindWindowA(LPCSTR className, LPCSTR windowName) {
  if (win32::faults::failNow("FindWindowA")) return nullptr;
  auto fits = [&](const std::string& cls, const std::string& title) {
    return (!className || sameText(cls, className)) && (!windowName || sameText(title, windowName));
  };
  {
    State& s = state();
    std::lock_guard<std::mutex> g(s.mu);
    for (HWND h : s.zorder) {
      auto it = s.windows.find(h);
      if (it == s.windows.end() || it->second->foreign || it->second->messageOnly || it->second->destroying) continue;
      if (fits(it->second->className, it->second->text)) return h;
    }
  }
  std::vector<host::winstation::WindowEntry> list;
  try {
    list = host::winstation::others();
  } catch (...) {
    return nullptr;
  }
  for (const auto& e : list)
    if (fits(e.className, e.title)) return proxyFor(e);
  return nullptr;
}
