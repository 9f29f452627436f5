// user32: menus, the message box, the beep, registered messages.
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>

#include "desktop/desktop.h"
#include "host/files.h"
#include "host/root.h"
#include "win32/buffers.h"
#include "win32/faults.h"
#include "win32/kernel32.h"
#include "win32/user32.h"
#include "win32/user32_host.h"
#include "win32/user32_internal.h"

using namespace win32::user;

namespace {

using win32::faults::failNow;

// ---- menus ----
struct MenuItem {
  UINT flags = 0;
  UINT_PTR id = 0;
  std::string text;
};
struct Menu {
  std::vector<MenuItem> items;
};
struct Menus {
  std::mutex mu;
  std::map<HMENU, Menu> menus;
  std::uintptr_t next = 0x20010;
};
Menus& menus() {
  static Menus* m = new Menus;
  return *m;
}

HMENU newMenu() {
  Menus& m = menus();
  std::lock_guard<std::mutex> g(m.mu);
  HMENU h = reinterpret_cast<HMENU>(m.next);
  m.next += 4;
  m.menus[h];
  return h;
}

// ---- beeps ----
std::atomic<UINT> lastBeepType{MB_SIMPLEBEEP};
std::atomic<int> beeps{0};

}  // namespace

HMENU WINAPI CreateMenu() { return newMenu(); }
HMENU WINAPI CreatePopupMenu() { return newMenu(); }

BOOL WINAPI DestroyMenu(HMENU menu) {
  Menus& m = menus();
  std::lock_guard<std::mutex> g(m.mu);
  return m.menus.erase(menu) ? TRUE : FALSE;
}

HMENU WINAPI GetSystemMenu(HWND hwnd, BOOL revert) {
  auto w = find(hwnd);
  if (!w || w->foreign) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  HMENU existing;
  {
    std::lock_guard<std::mutex> g(state().mu);
    existing = w->sysMenu;
    if (revert) w->sysMenu = nullptr;
  }
  if (revert) {
    if (existing) DestroyMenu(existing);
    return nullptr;
  }
  if (existing) return existing;
  HMENU h = newMenu();
  AppendMenuA(h, MF_STRING, SC_RESTORE, "&Restore");
  AppendMenuA(h, MF_STRING, SC_MOVE, "&Move");
  AppendMenuA(h, MF_STRING, SC_SIZE, "&Size");
  AppendMenuA(h, MF_STRING, SC_MINIMIZE, "Mi&nimize");
  AppendMenuA(h, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
  AppendMenuA(h, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(h, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
  std::lock_guard<std::mutex> g(state().mu);
  w->sysMenu = h;
  return h;
}

BOOL WINAPI AppendMenuA(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR text) {
  if (failNow("AppendMenuA")) return FALSE;
  Menus& m = menus();
  std::lock_guard<std::mutex> g(m.mu);
  auto it = m.menus.find(menu);
  if (it == m.menus.end()) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  MenuItem item;
  item.flags = flags;
  item.id = idNewItem;
  if (!(flags & MF_SEPARATOR) && text) item.text = text;
  it->second.items.push_back(item);
  return TRUE;
}

static BOOL removeItem(HMENU menu, UINT position, UINT flags) {
  Menus& m = menus();
  std::lock_guard<std::mutex> g(m.mu);
  auto it = m.menus.find(menu);
  if (it == m.menus.end()) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  auto& items = it->second.items;
  if (flags & MF_BYPOSITION) {
    if (position >= items.size()) return FALSE;
    items.erase(items.begin() + position);
    return TRUE;
  }
  auto f = std::find_if(items.begin(), items.end(), [&](const MenuItem& i) { return i.id == position && !(i.flags & MF_SEPARATOR); });
  if (f == items.end()) return FALSE;
  items.erase(f);
  return TRUE;
}

BOOL WINAPI DeleteMenu(HMENU menu, UINT position, UINT flags) { return removeItem(menu, position, flags); }
BOOL WINAPI RemoveMenu(HMENU menu, UINT position, UINT flags) { return removeItem(menu, position, flags); }

int WINAPI GetMenuItemCount(HMENU menu) {
  Menus& m = menus();
  std::lock_guard<std::mutex> g(m.mu);
  auto it = m.menus.find(menu);
  return it == m.menus.end() ? -1 : static_cast<int>(it->second.items.size());
}

UINT WINAPI GetMenuItemID(HMENU menu, int position) {
  Menus& m = menus();
  std::lock_guard<std::mutex> g(m.mu);
  auto it = m.menus.find(menu);
  if (it == m.menus.end() || position < 0 || static_cast<std::size_t>(position) >= it->second.items.size())
    return static_cast<UINT>(-1);
  const MenuItem& item = it->second.items[static_cast<std::size_t>(position)];
  return (item.flags & MF_SEPARATOR) ? 0 : static_cast<UINT>(item.id);
}

int WINAPI GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int maxCount, UINT flags) {
  Menus& m = menus();
  std::lock_guard<std::mutex> g(m.mu);
  auto it = m.menus.find(menu);
  if (it == m.menus.end()) return 0;
  const MenuItem* found = nullptr;
  if (flags & MF_BYPOSITION) {
    if (item < it->second.items.size()) found = &it->second.items[item];
  } else {
    for (auto& i : it->second.items)
      if (i.id == item && !(i.flags & MF_SEPARATOR)) found = &i;
  }
  if (!found) return 0;
  if (!buffer || maxCount <= 0) return static_cast<int>(found->text.size());
  return win32::copyTextCut(found->text, buffer, maxCount);
}

namespace win32 {

std::vector<SystemMenuItem> systemMenuItems(HWND hwnd) {
  std::vector<SystemMenuItem> out;
  HMENU h = GetSystemMenu(hwnd, FALSE);
  if (!h) return out;
  Menus& m = menus();
  std::lock_guard<std::mutex> g(m.mu);
  for (auto& i : m.menus[h].items)
    out.push_back({static_cast<UINT>(i.id), i.text, (i.flags & MF_SEPARATOR) != 0, (i.flags & (MF_GRAYED | MF_DISABLED)) == 0});
  return out;
}

BOOL invokeSystemCommand(HWND hwnd, UINT id) { return PostMessageA(hwnd, WM_SYSCOMMAND, id, 0); }

UINT lastBeep() { return lastBeepType; }
int beepCount() { return beeps; }
void resetBeeps() {
  lastBeepType = MB_SIMPLEBEEP;
  beeps = 0;
}

}  // namespace win32

BOOL WINAPI MessageBeep(UINT type) {
  if (failNow("MessageBeep")) return FALSE;
  lastBeepType = type;
  ++beeps;
  desktop::current().beep(type);
  return TRUE;
}

// ---- message box ----------------------------------------------------------------------------
namespace {

struct BoxState {
  int result = 0;
  bool done = false;
  UINT type = 0;
};
thread_local std::map<HWND, BoxState*> tlsBoxes;

int cancelResult(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OK:
      return IDOK;
    case MB_YESNO:
      return IDNO;
    case MB_ABORTRETRYIGNORE:
      return IDABORT;
    default:
      return IDCANCEL;
  }
}

bool hasCancel(UINT type) {
  UINT t = type & MB_TYPEMASK;
  return t == MB_OK || t == MB_OKCANCEL || t == MB_YESNOCANCEL || t == MB_RETRYCANCEL;
}

const char* buttonsName(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return "OKCancel";
    case MB_ABORTRETRYIGNORE:
      return "AbortRetryIgnore";
    case MB_YESNOCANCEL:
      return "YesNoCancel";
    case MB_YESNO:
      return "YesNo";
    case MB_RETRYCANCEL:
      return "RetryCancel";
    default:
      return "OK";
  }
}

const char* iconName(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      return "Error";
    case MB_ICONQUESTION:
      return "Question";
    case MB_ICONEXCLAMATION:
      return "Warning";
    case MB_ICONASTERISK:
      return "Information";
    default:
      return "";
  }
}

int defaultButton(UINT type) {
  static const int order[][3] = {{IDOK, 0, 0},        {IDOK, IDCANCEL, 0},   {IDABORT, IDRETRY, IDIGNORE},
                                 {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO, 0}, {IDRETRY, IDCANCEL, 0}};
  UINT t = type & MB_TYPEMASK;
  if (t > 5) t = 0;
  UINT d = (type & MB_DEFMASK) >> 8;
  if (d > 2 || order[t][d] == 0) d = 0;
  return order[t][d];
}

LRESULT CALLBACK boxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto it = tlsBoxes.find(hwnd);
  BoxState* box = it == tlsBoxes.end() ? nullptr : it->second;
  if (msg == desktop::WM_DESKTOP_INPUT) {
    auto input = win32::takeDesktopInput(wParam);
    if (box && input && input->kind == desktop::InputKind::MessageBoxAnswer) {
      box->result = input->index;
      box->done = true;
    } else if (box && input && input->kind == desktop::InputKind::Close && hasCancel(box->type)) {
      box->result = cancelResult(box->type);
      box->done = true;
    }
    return 0;
  }
  if (msg == WM_CLOSE) {
    // The title bar's close box (or Alt+F4) counts as the cancelling button when there is one.
    if (box && hasCancel(box->type)) {
      box->result = cancelResult(box->type);
      box->done = true;
    }
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  if (failNow("MessageBoxA")) return 0;
  const std::string title = caption ? caption : "Error";
  // The box is a "#32770" dialog window as on Windows; its procedure is ours.
  HWND box = CreateWindowExA(WS_EX_DLGMODALFRAME, "#32770", title.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0,
                             0, 0, owner && IsWindow(owner) && win32::isLocalWindow(owner) ? owner : nullptr, nullptr,
                             nullptr, nullptr);
  if (!box) return 0;
  SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(boxProc));
  BoxState st;
  st.type = type;
  tlsBoxes[box] = &st;

  // Modal over the thread: every other enabled top-level window is disabled meanwhile.
  std::vector<HWND> disabled;
  {
    const DWORD me = GetCurrentThreadId();
    State& s = state();
    std::vector<HWND> tops;
    {
      std::lock_guard<std::mutex> g(s.mu);
      for (HWND h : s.zorder) {
        auto it = s.windows.find(h);
        if (it != s.windows.end() && !it->second->foreign && it->second->threadId == me && h != box &&
            it->second->enabled)
          tops.push_back(h);
      }
    }
    for (HWND h : tops) {
      EnableWindow(h, FALSE);
      disabled.push_back(h);
    }
  }
  HWND previousActive = GetForegroundWindow();

  desktop::Desktop& d = desktop::current();
  desktop::ElementId el = d.create(0, "MessageBox", "", box);
  d.set(el, "Caption", title);
  d.set(el, "Text", std::string(text ? text : ""));
  d.set(el, "Buttons", buttonsName(type));
  d.set(el, "Icon", iconName(type));
  d.set(el, "DefaultButton", defaultButton(type));
  d.set(el, "Owner", static_cast<long long>(reinterpret_cast<std::uintptr_t>(owner)));
  ShowWindow(box, SW_SHOW);
  d.set(el, "Visible", true);

  MSG msg;
  while (!st.done) {
    BOOL r = GetMessageA(&msg, nullptr, 0, 0);
    if (r == 0) {
      // The program is ending: give the quit back to the outer loop.
      PostQuitMessage(static_cast<int>(msg.wParam));
      st.result = cancelResult(type);
      break;
    }
    if (r < 0) {
      st.result = cancelResult(type);
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }

  for (auto it = disabled.rbegin(); it != disabled.rend(); ++it)
    if (IsWindow(*it)) EnableWindow(*it, TRUE);
  desktop::current().destroy(el);
  tlsBoxes.erase(box);
  DestroyWindow(box);
  HWND back = owner && IsWindow(owner) ? owner : previousActive;
  if (back && IsWindow(back) && win32::isLocalWindow(back)) SetActiveWindow(back);
  return st.result;
}

// ---- registered messages --------------------------------------------------------------------
namespace {

struct Atoms {
  std::mutex mu;
  std::map<std::string, UINT> cache;  // upper-cased name
  std::map<std::string, UINT> local;  // when the host root cannot be used
  bool hooked = false;
};
Atoms& atoms() {
  static Atoms* a = new Atoms;
  return *a;
}

std::string upperName(const char* s) {
  std::string r = s;
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

void forgetAtoms() {
  Atoms& a = atoms();
  std::lock_guard<std::mutex> g(a.mu);
  a.cache.clear();
}

// The table run/messages.txt ("<id> <name>" per line) shared by every process of the root.
UINT lookupShared(const std::string& name, const std::string& key) {
  namespace fs = std::filesystem;
  fs::path dir = host::rootPath() / "run";
  std::error_code ec;
  fs::create_directories(dir, ec);
  fs::path file = dir / "messages.txt";
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return 0;
  ::flock(fd, LOCK_EX);
  std::string content;
  host::readRest(fd, content);  // a failed read leaves the names read so far
  std::istringstream in(content);
  std::string line;
  UINT maxId = 0xC000 - 1;
  UINT found = 0;
  while (std::getline(in, line)) {
    std::size_t sp = line.find(' ');
    if (sp == std::string::npos) continue;
    UINT id = static_cast<UINT>(std::strtoul(line.substr(0, sp).c_str(), nullptr, 16));
    if (id < 0xC000 || id > 0xFFFF) continue;
    maxId = std::max(maxId, id);
    if (upperName(line.substr(sp + 1).c_str()) == key) found = id;
  }
  if (!found && maxId < 0xFFFF) {
    found = maxId + 1;
    char entry[64];
    std::snprintf(entry, sizeof entry, "%04X ", found);
    std::string out = entry + name + "\n";
    if (!content.empty() && content.back() != '\n') out = "\n" + out;
    ::lseek(fd, 0, SEEK_END);
    if (::write(fd, out.data(), out.size()) != static_cast<ssize_t>(out.size())) found = 0;
  }
  ::flock(fd, LOCK_UN);
  ::close(fd);
  return found;
}

}  // namespace

UINT WINAPI RegisterWindowMessageA(LPCSTR name) {
  if (failNow("RegisterWindowMessageA")) return 0;
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Names hold no line breaks in the shared table.
  std::string clean(name);
  std::replace(clean.begin(), clean.end(), '\n', ' ');
  std::replace(clean.begin(), clean.end(), '\r', ' ');
  const std::string key = upperName(clean.c_str());
  Atoms& a = atoms();
  {
    std::lock_guard<std::mutex> g(a.mu);
    if (!a.hooked) {
      a.hooked = true;
      host::onRootReset(forgetAtoms);
    }
    auto it = a.cache.find(key);
    if (it != a.cache.end()) return it->second;
  }
  UINT id = 0;
  try {
    id = lookupShared(clean, key);
  } catch (...) {
    id = 0;
  }
  std::lock_guard<std::mutex> g(a.mu);
  if (!id) {
    auto it = a.local.find(key);
    if (it != a.local.end()) {
      id = it->second;
    } else {
      id = static_cast<UINT>(0xFFFF - a.local.size());
      a.local[key] = id;
    }
  }
  a.cache[key] = id;
  return id;
}
