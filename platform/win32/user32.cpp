// user32: windows, classes, queues, sending and posting, timers.
#include "win32/user32.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>

#include "desktop/desktop.h"
#include "host/winstation.h"
#include "win32/buffers.h"
#include "win32/faults.h"
#include "win32/kernel32.h"
#include "win32/user32_host.h"
#include "win32/user32_internal.h"

namespace win32::user {

State& state() {
  static State* s = new State;
  return *s;
}

namespace {

struct ClassInfo {
  std::string name;
  WNDPROC proc = nullptr;
  UINT style = 0;
  int cbWndExtra = 0;
  HINSTANCE instance = nullptr;
  ATOM atom = 0;
};

struct Classes {
  std::mutex mu;
  std::map<std::string, ClassInfo> byUpper;
  ATOM nextAtom = 0xC100;
};
Classes& classes() {
  static Classes* c = new Classes;
  return *c;
}

std::string upper(const std::string& s) {
  std::string r = s;
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

using win32::faults::failNow;

// Each thread's queue; when the thread ends its windows go away silently and pending sends to
// it are released.
struct QueueHolder {
  std::shared_ptr<Queue> q;
  ~QueueHolder() {
    if (!q) return;
    std::vector<HWND> gone;
    {
      State& s = state();
      std::lock_guard<std::mutex> g(s.mu);
      for (auto it = s.windows.begin(); it != s.windows.end();) {
        if (!it->second->foreign && it->second->threadId == q->threadId) {
          gone.push_back(it->first);
          it = s.windows.erase(it);
        } else {
          ++it;
        }
      }
      for (HWND h : gone) s.zorder.erase(std::remove(s.zorder.begin(), s.zorder.end(), h), s.zorder.end());
      if (std::find(gone.begin(), gone.end(), s.active) != gone.end()) s.active = nullptr;
      s.queues.erase(q->threadId);
    }
    host::Clock::instance().removeParticipant(q->stdThread);
    std::deque<std::shared_ptr<SentMessage>> pending;
    {
      std::lock_guard<std::mutex> l(q->mu);
      q->alive = false;
      pending.swap(q->sent);
    }
    for (auto& sm : pending) {
      std::lock_guard<std::mutex> l(sm->sender->mu);
      sm->done = true;
      sm->sender->cv.notify_all();
    }
    if (!gone.empty()) publishWindows();
  }
};
thread_local QueueHolder tlsQueue;

void wakeDesktop() {
  desktop::Desktop& d = desktop::current();
  if (d.needsPumping()) d.wake();
}

void notifyQueue(Queue& q) {
  q.cv.notify_all();
  if (q.pumping) wakeDesktop();
}

bool matches(const MSG& m, HWND filter, UINT lo, UINT hi) {
  if (lo || hi) {
    if (m.message < lo || m.message > hi) return false;
  }
  if (!filter) return true;
  if (filter == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1))) return m.hwnd == nullptr;
  if (m.hwnd == filter) return true;
  return IsChild(filter, m.hwnd) != FALSE;
}

host::Millis nextTimerDue(const Queue& q) {
  host::Millis best = host::Clock::INFINITE_DEADLINE;
  for (const Timer& t : q.timers) best = std::min(best, t.due);
  return best;
}

// q.mu held. Runs every pending sent message (releasing the lock around each). True if any ran.
bool processSent(Queue& q, std::unique_lock<std::mutex>& l) {
  bool any = false;
  while (!q.sent.empty()) {
    auto sm = q.sent.front();
    q.sent.pop_front();
    l.unlock();
    LRESULT r = 0;
    ++q.inSend;
    if (sm->fn) {
      r = sm->fn();
    } else {
      r = SendMessageA(sm->hwnd, sm->msg, sm->wParam, sm->lParam);
    }
    --q.inSend;
    {
      std::lock_guard<std::mutex> g(sm->sender->mu);
      sm->result = r;
      sm->done = true;
      notifyQueue(*sm->sender);
    }
    l.lock();
    any = true;
  }
  return any;
}

// q.mu held. Takes (or peeks) the next message for the filter, timers last. Sent messages
// must have been processed already.
bool takeMessage(Queue& q, MSG* out, HWND filter, UINT lo, UINT hi, bool remove) {
  for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
    if (!matches(*it, filter, lo, hi)) continue;
    *out = *it;
    if (remove) {
      q.retrieved.reset();
      if (it->message == desktop::WM_DESKTOP_INPUT) {
        auto rec = q.inputs.find(static_cast<std::uint64_t>(it->wParam));
        if (rec != q.inputs.end()) {
          q.retrieved.emplace(rec->first, std::move(rec->second));
          q.inputs.erase(rec);
        }
      }
      q.posted.erase(it);
    }
    return true;
  }
  if (q.quit) {
    *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, 0, {0, 0}};
    if (remove) {
      q.quit = false;
      q.retrieved.reset();
    }
    return true;
  }
  if (!q.timers.empty() && (!(lo || hi) || (WM_TIMER >= lo && WM_TIMER <= hi))) {
    const host::Millis now = host::Clock::instance().now();
    Timer* best = nullptr;
    for (Timer& t : q.timers) {
      if (t.due > now) continue;
      MSG m{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), 0, {0, 0}};
      if (!matches(m, filter, 0, 0)) continue;
      if (!best || t.due < best->due) best = &t;
    }
    if (best) {
      *out = MSG{best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc),
                 static_cast<DWORD>(now), {0, 0}};
      if (remove) {
        best->due = now + best->interval;
        q.retrieved.reset();
      }
      return true;
    }
  }
  return false;
}

bool hasWork(Queue& q, HWND filter, UINT lo, UINT hi) {
  if (!q.sent.empty() || q.quit) return true;
  for (const MSG& m : q.posted)
    if (matches(m, filter, lo, hi)) return true;
  return false;
}

// q.mu held. Blocks until there may be something to take: a sent or matching posted message,
// the quit flag, the next timer's time (unless `timers` is false), or `deadline`.
void waitForWork(Queue& q, std::unique_lock<std::mutex>& l, HWND filter, UINT lo, UINT hi,
                 host::Millis deadline = host::Clock::INFINITE_DEADLINE, bool timers = true) {
  const host::Millis due = timers ? std::min(nextTimerDue(q), deadline) : deadline;
  host::Clock& clock = host::Clock::instance();
  desktop::Desktop& d = desktop::current();
  if (d.needsPumping() && !clock.isVirtual()) {
    int timeout = -1;
    if (due != host::Clock::INFINITE_DEADLINE) {
      host::Millis now = clock.now();
      timeout = due <= now ? 0 : static_cast<int>(std::min<host::Millis>(due - now, 0x7FFFFFFF));
    }
    if (timeout == 0) return;
    q.pumping = true;
    l.unlock();
    d.waitForEvents(timeout);
    l.lock();
    q.pumping = false;
    return;
  }
  clock.waitUntil(l, q.cv, due, [&] { return hasWork(q, filter, lo, hi); });
}

LRESULT callProc(const std::shared_ptr<Window>& w, UINT msg, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc;
  {
    std::lock_guard<std::mutex> g(state().mu);
    proc = w->proc;
  }
  if (!proc) return DefWindowProcA(w->hwnd, msg, wParam, lParam);
  return proc(w->hwnd, msg, wParam, lParam);
}

}  // namespace

std::shared_ptr<Window> find(HWND hwnd) {
  if (!hwnd) return nullptr;
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  auto it = s.windows.find(hwnd);
  return it == s.windows.end() ? nullptr : it->second;
}

std::shared_ptr<Queue> myQueue() {
  if (tlsQueue.q) return tlsQueue.q;
  // The first queue of the process (before its first window) connects the desktop's input.
  connectDesktopInput();
  auto q = std::make_shared<Queue>();
  q->threadId = GetCurrentThreadId();
  q->stdThread = std::this_thread::get_id();
  {
    State& s = state();
    std::lock_guard<std::mutex> g(s.mu);
    s.queues[q->threadId] = q;
  }
  tlsQueue.q = q;
  return q;
}

std::shared_ptr<Queue> queueOf(DWORD threadId) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  auto it = s.queues.find(threadId);
  return it == s.queues.end() ? nullptr : it->second.lock();
}

bool runOn(const std::shared_ptr<Queue>& q, std::function<LRESULT()> fn, LRESULT& result, DWORD timeoutMs) {
  auto me = myQueue();
  if (q == me) {
    result = fn();
    return true;
  }
  auto sm = std::make_shared<SentMessage>();
  sm->fn = std::move(fn);
  sm->sender = me;
  {
    std::lock_guard<std::mutex> l(q->mu);
    if (!q->alive) return false;
    q->sent.push_back(sm);
    notifyQueue(*q);
  }
  // Meanwhile messages sent to us are processed, so two threads sending to each other
  // do not deadlock.
  host::Clock& clock = host::Clock::instance();
  const bool timed = timeoutMs != INFINITE;
  const auto realDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timed ? timeoutMs : 0);
  std::unique_lock<std::mutex> l(me->mu);
  for (;;) {
    if (sm->done) break;
    if (processSent(*me, l)) continue;
    if (timed) {
      if (std::chrono::steady_clock::now() >= realDeadline) break;
      me->cv.wait_until(l, realDeadline);
    } else {
      clock.waitUntil(l, me->cv, host::Clock::INFINITE_DEADLINE, [&] { return sm->done || !me->sent.empty(); });
    }
  }
  if (!sm->done) {
    // Timed out: withdraw the request if it has not started yet.
    l.unlock();
    std::lock_guard<std::mutex> g(q->mu);
    auto it = std::find(q->sent.begin(), q->sent.end(), sm);
    if (it != q->sent.end()) q->sent.erase(it);
    return false;
  }
  result = sm->result;
  return true;
}

void publishWindows() {
  std::vector<host::winstation::WindowEntry> list;
  {
    const auto pid = static_cast<std::uint32_t>(GetCurrentProcessId());
    State& s = state();
    std::lock_guard<std::mutex> g(s.mu);
    list.reserve(s.zorder.size());
    for (HWND h : s.zorder) {
      auto it = s.windows.find(h);
      if (it == s.windows.end() || it->second->foreign || it->second->messageOnly) continue;
      const Window& w = *it->second;
      list.push_back({reinterpret_cast<std::uint64_t>(h), pid, w.className, w.text, w.visible});
    }
  }
  try {
    // Listen before the windows are listed: a program that finds one may send to it at once.
    if (!list.empty()) startStationServer();
    host::winstation::publish(list);
  } catch (...) {
    // The station is a convenience for other programs; a window works without it.
  }
}

}  // namespace win32::user

using namespace win32::user;

static HWND GetAncestorTopLevel(HWND hwnd);

// ---- classes --------------------------------------------------------------------------------
static ATOM registerClass(const char* fn, LPCSTR name, WNDPROC proc, UINT style, int cbWndExtra, HINSTANCE inst) {
  if (failNow(fn)) return 0;
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Classes& c = classes();
  std::lock_guard<std::mutex> g(c.mu);
  std::string key = upper(name);
  if (c.byUpper.count(key)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  ClassInfo info{name, proc, style, cbWndExtra, inst, c.nextAtom++};
  c.byUpper[key] = info;
  return info.atom;
}

ATOM WINAPI RegisterClassA(const WNDCLASSA* wc) {
  if (!wc) return 0;
  return registerClass("RegisterClassA", wc->lpszClassName, wc->lpfnWndProc, wc->style, wc->cbWndExtra, wc->hInstance);
}

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* wc) {
  if (!wc) return 0;
  return registerClass("RegisterClassExA", wc->lpszClassName, wc->lpfnWndProc, wc->style, wc->cbWndExtra,
                       wc->hInstance);
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE) {
  if (failNow("UnregisterClassA") || !className) return FALSE;
  Classes& c = classes();
  std::lock_guard<std::mutex> g(c.mu);
  if (c.byUpper.erase(upper(className)) == 0) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  return TRUE;
}

static bool lookupClass(const std::string& name, ClassInfo& out) {
  Classes& c = classes();
  std::lock_guard<std::mutex> g(c.mu);
  auto it = c.byUpper.find(upper(name));
  if (it != c.byUpper.end()) {
    out = it->second;
    return true;
  }
  // The system's own classes: windows that only need the default behaviour here.
  static const char* const system[] = {"#32770", "BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "MESSAGE"};
  for (const char* s : system) {
    if (upper(name) == s) {
      out = ClassInfo{s, nullptr, 0, 0, nullptr, 0};
      return true;
    }
  }
  return false;
}

BOOL WINAPI GetClassInfoA(HINSTANCE, LPCSTR className, WNDCLASSA* wc) {
  ClassInfo info;
  if (!className || !lookupClass(className, info)) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  if (wc) {
    std::memset(wc, 0, sizeof *wc);
    wc->style = info.style;
    wc->lpfnWndProc = info.proc ? info.proc : DefWindowProcA;
    wc->cbWndExtra = info.cbWndExtra;
    wc->hInstance = info.instance;
    wc->lpszClassName = className;
  }
  return TRUE;
}

// ---- windows --------------------------------------------------------------------------------
HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  if (failNow("CreateWindowExA")) return nullptr;
  ClassInfo info;
  if (!className || !lookupClass(className, info)) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  auto w = std::make_shared<Window>();
  w->className = info.name;
  w->text = windowName ? windowName : "";
  w->style = style & ~WS_VISIBLE;
  w->exStyle = exStyle;
  w->proc = info.proc;
  w->instance = instance;
  w->extra.assign(static_cast<std::size_t>(std::max(0, info.cbWndExtra) + 7) / 8, 0);
  w->enabled = (style & WS_DISABLED) == 0;
  auto q = myQueue();
  w->threadId = q->threadId;
  w->queue = q;
  if (x == CW_USEDEFAULT) x = 0, y = 0;
  if (width == CW_USEDEFAULT) width = 400, height = 300;
  w->rect = RECT{x, y, x + width, y + height};
  if (parent == HWND_MESSAGE) {
    w->messageOnly = true;
    parent = nullptr;
  }
  const bool child = (style & WS_CHILD) != 0;
  if (child) {
    auto p = find(parent);
    if (!p || p->foreign) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    w->parent = parent;
    w->id = reinterpret_cast<LONG_PTR>(menu);
  } else if (parent) {
    auto o = find(parent);
    if (o) w->owner = o->parent ? GetAncestorTopLevel(parent) : parent;
  }
  {
    State& s = state();
    std::lock_guard<std::mutex> g(s.mu);
    w->hwnd = reinterpret_cast<HWND>(s.nextHandle);
    s.nextHandle += 4;
    s.windows[w->hwnd] = w;
    if (child) {
      auto p = s.windows.find(parent);
      if (p != s.windows.end()) p->second->children.push_back(w->hwnd);
    } else if (!w->messageOnly) {
      s.zorder.insert(s.zorder.begin(), w->hwnd);
    }
  }
  if (q->windows++ == 0) host::Clock::instance().addParticipant(std::this_thread::get_id());
  HWND hwnd = w->hwnd;
  CREATESTRUCTA cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), windowName, className, exStyle};
  if (!SendMessageA(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (!IsWindow(hwnd)) return nullptr;
  if (!child && !w->messageOnly) publishWindows();
  if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

static HWND GetAncestorTopLevel(HWND hwnd) {
  for (int guard = 0; guard < 256; ++guard) {
    auto w = find(hwnd);
    if (!w || !w->parent) return hwnd;
    hwnd = w->parent;
  }
  return hwnd;
}

static void destroyTree(const std::shared_ptr<Window>& w) {
  SendMessageA(w->hwnd, WM_DESTROY, 0, 0);
  std::vector<HWND> kids;
  {
    std::lock_guard<std::mutex> g(state().mu);
    kids = w->children;
  }
  for (HWND k : kids) {
    auto c = find(k);
    if (c && !c->destroying) {
      c->destroying = true;
      destroyTree(c);
    }
  }
  SendMessageA(w->hwnd, WM_NCDESTROY, 0, 0);
}

BOOL WINAPI DestroyWindow(HWND hwnd) {
  if (failNow("DestroyWindow")) return FALSE;
  auto w = find(hwnd);
  if (!w || w->foreign) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (w->threadId != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (w->destroying) return TRUE;
  w->destroying = true;
  // Owned top-level windows go first, as on Windows.
  std::vector<HWND> owned;
  {
    State& s = state();
    std::lock_guard<std::mutex> g(s.mu);
    for (auto& [h, o] : s.windows)
      if (o->owner == hwnd && !o->destroying) owned.push_back(h);
  }
  for (HWND h : owned) DestroyWindow(h);
  destroyTree(w);

  // Collect the whole subtree and remove it.
  std::vector<std::shared_ptr<Window>> gone;
  std::vector<std::shared_ptr<Window>> todo{w};
  {
    State& s = state();
    std::lock_guard<std::mutex> g(s.mu);
    while (!todo.empty()) {
      auto cur = todo.back();
      todo.pop_back();
      gone.push_back(cur);
      for (HWND k : cur->children) {
        auto it = s.windows.find(k);
        if (it != s.windows.end()) todo.push_back(it->second);
      }
    }
    for (auto& g2 : gone) {
      s.windows.erase(g2->hwnd);
      s.zorder.erase(std::remove(s.zorder.begin(), s.zorder.end(), g2->hwnd), s.zorder.end());
      if (s.active == g2->hwnd) s.active = nullptr;
    }
    if (w->parent) {
      auto p = s.windows.find(w->parent);
      if (p != s.windows.end()) {
        auto& ch = p->second->children;
        ch.erase(std::remove(ch.begin(), ch.end(), hwnd), ch.end());
      }
    }
  }
  for (auto& g2 : gone) {
    auto q = g2->queue;
    std::lock_guard<std::mutex> l(q->mu);
    q->timers.erase(std::remove_if(q->timers.begin(), q->timers.end(), [&](const Timer& t) { return t.hwnd == g2->hwnd; }),
                    q->timers.end());
    --q->windows;
  }
  for (auto& g2 : gone) {
    if (GetFocus() == g2->hwnd) SetFocus(nullptr);
    desktop::current().windowChanged(g2->hwnd, desktop::WindowEvent::Destroyed, 0);
  }
  if (!w->parent && !w->messageOnly) publishWindows();
  return TRUE;
}

BOOL WINAPI IsWindow(HWND hwnd) {
  auto w = find(hwnd);
  if (!w) return FALSE;
  if (w->foreign) return host::winstation::isLive(w->pid) ? TRUE : FALSE;
  return TRUE;
}

BOOL WINAPI IsChild(HWND parent, HWND hwnd) {
  if (!parent || !hwnd) return FALSE;
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  for (int guard = 0; guard < 256; ++guard) {
    auto it = s.windows.find(hwnd);
    if (it == s.windows.end() || !it->second->parent) return FALSE;
    if (it->second->parent == parent) return TRUE;
    hwnd = it->second->parent;
  }
  return FALSE;
}

DWORD WINAPI GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
  auto w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (processId) *processId = w->foreign ? w->pid : GetCurrentProcessId();
  return w->foreign ? 0 : w->threadId;
}

// ---- window longs ---------------------------------------------------------------------------
LONG_PTR WINAPI GetWindowLongPtrA(HWND hwnd, int index) {
  auto w = find(hwnd);
  if (!w || w->foreign) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  std::lock_guard<std::mutex> g(state().mu);
  switch (index) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->proc ? w->proc : DefWindowProcA);
    case GWLP_USERDATA:
      return w->userData;
    case GWLP_ID:
      return w->id;
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    case GWL_STYLE:
      return static_cast<LONG_PTR>(w->style | (w->visible ? WS_VISIBLE : 0) | (w->enabled ? 0 : WS_DISABLED));
    case GWL_EXSTYLE:
      return w->exStyle;
    default:
      if (index >= 0 && static_cast<std::size_t>(index) / 8 < w->extra.size() && index % 8 == 0)
        return w->extra[static_cast<std::size_t>(index) / 8];
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  if (failNow("SetWindowLongPtrA")) return 0;
  auto w = find(hwnd);
  if (!w || w->foreign) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  std::lock_guard<std::mutex> g(state().mu);
  LONG_PTR old = 0;
  switch (index) {
    case GWLP_WNDPROC:
      old = reinterpret_cast<LONG_PTR>(w->proc ? w->proc : DefWindowProcA);
      w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWLP_USERDATA:
      old = w->userData;
      w->userData = value;
      return old;
    case GWLP_ID:
      old = w->id;
      w->id = value;
      return old;
    case GWLP_HWNDPARENT:
      old = reinterpret_cast<LONG_PTR>(w->owner);
      if (!w->parent) w->owner = reinterpret_cast<HWND>(value);
      return old;
    case GWL_STYLE:
      old = static_cast<LONG_PTR>(w->style | (w->visible ? WS_VISIBLE : 0) | (w->enabled ? 0 : WS_DISABLED));
      w->style = static_cast<DWORD>(value) & ~(WS_VISIBLE | WS_DISABLED);
      return old;
    case GWL_EXSTYLE:
      old = w->exStyle;
      w->exStyle = static_cast<DWORD>(value);
      return old;
    default:
      if (index >= 0 && static_cast<std::size_t>(index) / 8 < w->extra.size() && index % 8 == 0) {
        old = w->extra[static_cast<std::size_t>(index) / 8];
        w->extra[static_cast<std::size_t>(index) / 8] = value;
        return old;
      }
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
}

LONG WINAPI GetWindowLongA(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtrA(hwnd, index)); }
LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value) {
  return static_cast<LONG>(SetWindowLongPtrA(hwnd, index, value));
}

LRESULT WINAPI CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  return proc(hwnd, msg, wParam, lParam);
}

// ---- text -----------------------------------------------------------------------------------

int WINAPI GetWindowTextA(HWND hwnd, LPSTR buffer, int maxCount) {
  auto w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    if (buffer && maxCount > 0) buffer[0] = '\0';
    return 0;
  }
  if (!w->foreign && w->threadId == GetCurrentThreadId())
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(std::max(maxCount, 0)),
                                         reinterpret_cast<LPARAM>(buffer)));
  std::string text;
  {
    std::lock_guard<std::mutex> g(state().mu);
    text = w->text;
  }
  return win32::copyTextCut(text, buffer, maxCount);
}

int WINAPI GetWindowTextLengthA(HWND hwnd) {
  auto w = find(hwnd);
  if (!w) return 0;
  if (!w->foreign && w->threadId == GetCurrentThreadId())
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
  std::lock_guard<std::mutex> g(state().mu);
  return static_cast<int>(w->text.size());
}

BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text) {
  if (failNow("SetWindowTextA")) return FALSE;
  auto w = find(hwnd);
  if (!w || w->foreign) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return static_cast<BOOL>(SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

int WINAPI GetClassNameA(HWND hwnd, LPSTR buffer, int maxCount) {
  auto w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return win32::copyTextCut(w->className, buffer, maxCount);
}

// ---- DefWindowProc --------------------------------------------------------------------------
LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE:
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SETTEXT: {
      auto w = find(hwnd);
      if (!w) return FALSE;
      bool topLevel;
      {
        std::lock_guard<std::mutex> g(state().mu);
        w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        topLevel = !w->parent && !w->messageOnly;
      }
      desktop::current().windowChanged(hwnd, desktop::WindowEvent::TextChanged, 0);
      if (topLevel) publishWindows();
      return TRUE;
    }
    case WM_GETTEXT: {
      auto w = find(hwnd);
      if (!w) return 0;
      std::string text;
      {
        std::lock_guard<std::mutex> g(state().mu);
        text = w->text;
      }
      return win32::copyTextCut(text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    }
    case WM_GETTEXTLENGTH: {
      auto w = find(hwnd);
      if (!w) return 0;
      std::lock_guard<std::mutex> g(state().mu);
      return static_cast<LRESULT>(w->text.size());
    }
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          SendMessageA(hwnd, WM_CLOSE, 0, 0);
          return 0;
        case SC_MINIMIZE:
          ShowWindow(hwnd, SW_MINIMIZE);
          return 0;
        case SC_MAXIMIZE:
          ShowWindow(hwnd, SW_MAXIMIZE);
          return 0;
        case SC_RESTORE:
          ShowWindow(hwnd, SW_RESTORE);
          return 0;
        default:
          return 0;
      }
    case WM_SYSKEYDOWN:
      if (wParam == static_cast<WPARAM>(VK_F4)) PostMessageA(GetAncestorTopLevel(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    default:
      return 0;
  }
}

// ---- show, enable, activate, focus ----------------------------------------------------------
static void setActive(HWND hwnd) {
  HWND old;
  {
    State& s = state();
    std::lock_guard<std::mutex> g(s.mu);
    old = s.active;
    if (old == hwnd) return;
    s.active = hwnd;
    if (hwnd) {
      s.zorder.erase(std::remove(s.zorder.begin(), s.zorder.end(), hwnd), s.zorder.end());
      s.zorder.insert(s.zorder.begin(), hwnd);
    }
  }
  if (old && IsWindow(old)) {
    auto w = find(old);
    if (w && w->threadId == GetCurrentThreadId())
      SendMessageA(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
    else if (w)
      PostMessageA(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
  }
  if (hwnd) {
    auto w = find(hwnd);
    if (w && w->threadId == GetCurrentThreadId())
      SendMessageA(hwnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
    else if (w)
      PostMessageA(hwnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
  }
}

BOOL WINAPI ShowWindow(HWND hwnd, int command) {
  if (failNow("ShowWindow")) return FALSE;
  auto w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (w->foreign) {
    LRESULT r = 0;
    forwardToForeign(*w, static_cast<int>(host::winstation::RequestKind::ShowWindow), static_cast<UINT>(command), 0, 0, r);
    return static_cast<BOOL>(r);
  }
  if (w->threadId != GetCurrentThreadId()) {
    LRESULT r = 0;
    runOn(w->queue, [hwnd, command] { return static_cast<LRESULT>(ShowWindow(hwnd, command)); }, r, INFINITE);
    return static_cast<BOOL>(r);
  }
  bool wasVisible, wasMin, wasMax;
  bool visible, minimized, maximized;
  bool activate = false;
  {
    std::lock_guard<std::mutex> g(state().mu);
    wasVisible = w->visible, wasMin = w->minimized, wasMax = w->maximized;
    visible = wasVisible, minimized = wasMin, maximized = wasMax;
    switch (command) {
      case SW_HIDE:
        visible = false;
        break;
      case SW_SHOWMINIMIZED:
      case SW_MINIMIZE:
      case SW_SHOWMINNOACTIVE:
        visible = true, minimized = true, maximized = false;
        break;
      case SW_SHOWMAXIMIZED:
        visible = true, minimized = false, maximized = true, activate = true;
        break;
      case SW_SHOWNORMAL:
      case SW_RESTORE:
      case SW_SHOWDEFAULT:
        visible = true, minimized = false, maximized = false, activate = true;
        break;
      case SW_SHOW:
        visible = true, activate = true;
        break;
      case SW_SHOWNA:
      case SW_SHOWNOACTIVATE:
        visible = true;
        break;
      default:
        visible = true;
        break;
    }
    w->visible = visible, w->minimized = minimized, w->maximized = maximized;
  }
  if (visible != wasVisible) SendMessageA(hwnd, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
  if (minimized != wasMin || maximized != wasMax) {
    WPARAM kind = minimized ? SIZE_MINIMIZED : maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
    SendMessageA(hwnd, WM_SIZE, kind, 0);
  }
  desktop::current().windowChanged(hwnd, desktop::WindowEvent::Shown, command);
  if (!w->parent && !w->messageOnly) {
    if (activate) setActive(hwnd);
    if (visible != wasVisible) publishWindows();
  }
  return wasVisible ? TRUE : FALSE;
}

BOOL WINAPI IsWindowVisible(HWND hwnd) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  for (int guard = 0; guard < 256 && hwnd; ++guard) {
    auto it = s.windows.find(hwnd);
    if (it == s.windows.end() || !it->second->visible) return FALSE;
    hwnd = it->second->parent;
  }
  return TRUE;
}

BOOL WINAPI IsIconic(HWND hwnd) {
  auto w = find(hwnd);
  return w && w->minimized ? TRUE : FALSE;
}

BOOL WINAPI IsZoomed(HWND hwnd) {
  auto w = find(hwnd);
  return w && w->maximized ? TRUE : FALSE;
}

BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable) {
  auto w = find(hwnd);
  if (!w || w->foreign) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  bool was;
  {
    std::lock_guard<std::mutex> g(state().mu);
    was = w->enabled;
    w->enabled = enable != FALSE;
  }
  if (was != (enable != FALSE)) {
    if (!enable && GetFocus() == hwnd) SetFocus(nullptr);
    SendMessageA(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    desktop::current().windowChanged(hwnd, desktop::WindowEvent::Enabled, enable ? 1 : 0);
  }
  return was ? FALSE : TRUE;
}

BOOL WINAPI IsWindowEnabled(HWND hwnd) {
  auto w = find(hwnd);
  return w && w->enabled ? TRUE : FALSE;
}

BOOL WINAPI SetForegroundWindow(HWND hwnd) {
  if (failNow("SetForegroundWindow")) return FALSE;
  auto w = find(hwnd);
  if (!w) return FALSE;
  if (w->foreign) {
    LRESULT r = 0;
    return forwardToForeign(*w, static_cast<int>(host::winstation::RequestKind::SetForeground), 0, 0, 0, r) && r;
  }
  HWND top = GetAncestorTopLevel(hwnd);
  setActive(top);
  desktop::current().windowChanged(top, desktop::WindowEvent::Foreground, 1);
  return TRUE;
}

HWND WINAPI GetForegroundWindow() {
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  return s.active;
}

HWND WINAPI GetActiveWindow() { return GetForegroundWindow(); }

HWND WINAPI SetActiveWindow(HWND hwnd) {
  HWND old = GetForegroundWindow();
  auto w = find(hwnd);
  if (!w || w->foreign) return nullptr;
  setActive(GetAncestorTopLevel(hwnd));
  return old;
}

BOOL WINAPI BringWindowToTop(HWND hwnd) {
  if (failNow("BringWindowToTop")) return FALSE;
  auto w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (w->foreign) {
    LRESULT r = 0;
    return forwardToForeign(*w, static_cast<int>(host::winstation::RequestKind::BringToTop), 0, 0, 0, r) && r;
  }
  HWND top = GetAncestorTopLevel(hwnd);
  {
    State& s = state();
    std::lock_guard<std::mutex> g(s.mu);
    s.zorder.erase(std::remove(s.zorder.begin(), s.zorder.end(), top), s.zorder.end());
    s.zorder.insert(s.zorder.begin(), top);
  }
  // An activating call, as on Windows for a top-level window.
  setActive(top);
  desktop::current().windowChanged(top, desktop::WindowEvent::BroughtToTop, 1);
  publishWindows();
  return TRUE;
}

namespace {
thread_local HWND tlsFocus = nullptr;
}

HWND WINAPI SetFocus(HWND hwnd) {
  HWND old = tlsFocus;
  if (hwnd) {
    auto w = find(hwnd);
    if (!w || w->foreign || w->threadId != GetCurrentThreadId()) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
  }
  if (old == hwnd) return old;
  tlsFocus = hwnd;
  if (old && IsWindow(old)) SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (hwnd) SendMessageA(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND WINAPI GetFocus() {
  if (tlsFocus && !find(tlsFocus)) tlsFocus = nullptr;
  return tlsFocus;
}

HWND WINAPI GetParent(HWND hwnd) {
  auto w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (w->parent) return w->parent;
  return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND WINAPI SetParent(HWND hwnd, HWND parent) {
  auto w = find(hwnd);
  if (!w || w->foreign) return nullptr;
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  HWND old = w->parent;
  if (old) {
    auto p = s.windows.find(old);
    if (p != s.windows.end()) {
      auto& ch = p->second->children;
      ch.erase(std::remove(ch.begin(), ch.end(), hwnd), ch.end());
    }
  }
  w->parent = parent;
  if (parent) {
    auto p = s.windows.find(parent);
    if (p != s.windows.end()) p->second->children.push_back(hwnd);
    s.zorder.erase(std::remove(s.zorder.begin(), s.zorder.end(), hwnd), s.zorder.end());
  }
  return old;
}

HWND WINAPI GetDesktopWindow() { return reinterpret_cast<HWND>(0x10010 - 4); }

HWND WINAPI GetWindow(HWND hwnd, UINT command) {
  auto w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  if (command == GW_OWNER) return w->owner;
  if (command == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  std::vector<HWND> siblings;
  if (w->parent) {
    auto p = s.windows.find(w->parent);
    if (p != s.windows.end()) siblings = p->second->children;
  } else {
    siblings = s.zorder;
  }
  auto it = std::find(siblings.begin(), siblings.end(), hwnd);
  if (it == siblings.end()) return nullptr;
  switch (command) {
    case GW_HWNDFIRST:
      return siblings.front();
    case GW_HWNDLAST:
      return siblings.back();
    case GW_HWNDNEXT:
      return it + 1 == siblings.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
      return it == siblings.begin() ? nullptr : *(it - 1);
    default:
      return nullptr;
  }
}

BOOL WINAPI EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  std::vector<HWND> list;
  {
    State& s = state();
    std::lock_guard<std::mutex> g(s.mu);
    list = s.zorder;
  }
  for (HWND h : list)
    if (IsWindow(h) && !proc(h, lParam)) return FALSE;
  return TRUE;
}

BOOL WINAPI EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam) {
  std::vector<HWND> list;
  {
    State& s = state();
    std::lock_guard<std::mutex> g(s.mu);
    for (HWND h : s.zorder) {
      auto it = s.windows.find(h);
      if (it != s.windows.end() && it->second->threadId == threadId) list.push_back(h);
    }
  }
  for (HWND h : list)
    if (IsWindow(h) && !proc(h, lParam)) return FALSE;
  return TRUE;
}

static void collectChildren(HWND parent, std::vector<HWND>& out) {
  auto w = find(parent);
  if (!w) return;
  std::vector<HWND> kids;
  {
    std::lock_guard<std::mutex> g(state().mu);
    kids = w->children;
  }
  for (HWND k : kids) {
    out.push_back(k);
    collectChildren(k, out);
  }
}

BOOL WINAPI EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  std::vector<HWND> list;
  collectChildren(parent, list);
  for (HWND h : list)
    if (IsWindow(h) && !proc(h, lParam)) return FALSE;
  return TRUE;
}

BOOL WINAPI SetWindowPos(HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags) {
  auto w = find(hwnd);
  if (!w || w->foreign) return FALSE;
  {
    std::lock_guard<std::mutex> g(state().mu);
    if (!(flags & SWP_NOMOVE)) {
      LONG wdt = w->rect.right - w->rect.left, hgt = w->rect.bottom - w->rect.top;
      w->rect = RECT{x, y, x + wdt, y + hgt};
    }
    if (!(flags & SWP_NOSIZE)) {
      w->rect.right = w->rect.left + cx;
      w->rect.bottom = w->rect.top + cy;
    }
  }
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  return TRUE;
}

BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect) {
  auto w = find(hwnd);
  if (!w || !rect) return FALSE;
  std::lock_guard<std::mutex> g(state().mu);
  *rect = w->rect;
  return TRUE;
}

BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect) {
  auto w = find(hwnd);
  if (!w || !rect) return FALSE;
  std::lock_guard<std::mutex> g(state().mu);
  *rect = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
  return TRUE;
}

// ---- posting, sending, getting --------------------------------------------------------------
BOOL WINAPI PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (failNow("PostMessageA")) return FALSE;
  if (!hwnd) return PostThreadMessageA(GetCurrentThreadId(), msg, wParam, lParam);
  std::shared_ptr<Queue> q;
  std::shared_ptr<Window> foreign;
  {
    State& s = state();
    std::lock_guard<std::mutex> g(s.mu);
    auto it = s.windows.find(hwnd);
    if (it == s.windows.end()) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    if (it->second->foreign) foreign = std::make_shared<Window>(*it->second);
    else
    q = it->second->queue;
  }
  if (foreign) {
    LRESULT r = 0;
    return forwardToForeign(*foreign, static_cast<int>(host::winstation::RequestKind::PostMessage), msg, wParam, lParam, r)
               ? TRUE
               : FALSE;
  }
  std::lock_guard<std::mutex> l(q->mu);
  q->posted.push_back(MSG{hwnd, msg, wParam, lParam, 0, {0, 0}});
  notifyQueue(*q);
  return TRUE;
}

BOOL WINAPI PostThreadMessageA(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (failNow("PostThreadMessageA")) return FALSE;
  auto q = threadId == GetCurrentThreadId() ? myQueue() : queueOf(threadId);
  if (!q) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  std::lock_guard<std::mutex> l(q->mu);
  if (!q->alive) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  q->posted.push_back(MSG{nullptr, msg, wParam, lParam, 0, {0, 0}});
  notifyQueue(*q);
  return TRUE;
}

void WINAPI PostQuitMessage(int exitCode) {
  auto q = myQueue();
  std::lock_guard<std::mutex> l(q->mu);
  q->quit = true;
  q->quitCode = exitCode;
  notifyQueue(*q);
}

LRESULT WINAPI SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) return 0;
  auto w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (w->foreign) {
    LRESULT r = 0;
    forwardToForeign(*w, static_cast<int>(host::winstation::RequestKind::SendMessage), msg, wParam, lParam, r);
    return r;
  }
  if (w->threadId == GetCurrentThreadId()) return callProc(w, msg, wParam, lParam);
  LRESULT r = 0;
  runOn(w->queue, [w, msg, wParam, lParam] { return callProc(w, msg, wParam, lParam); }, r, INFINITE);
  return r;
}

LRESULT WINAPI SendMessageTimeoutA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT, UINT timeoutMs,
                                   PDWORD_PTR result) {
  auto w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LRESULT r = 0;
  bool ok;
  if (w->foreign) {
    ok = forwardToForeign(*w, static_cast<int>(host::winstation::RequestKind::SendMessage), msg, wParam, lParam, r);
  } else if (w->threadId == GetCurrentThreadId()) {
    r = callProc(w, msg, wParam, lParam);
    ok = true;
  } else {
    ok = runOn(w->queue, [w, msg, wParam, lParam] { return callProc(w, msg, wParam, lParam); }, r, timeoutMs);
  }
  if (!ok) {
    SetLastError(ERROR_TIMEOUT);
    return 0;
  }
  if (result) *result = static_cast<DWORD_PTR>(r);
  return 1;
}

BOOL WINAPI InSendMessage() {
  auto q = myQueue();
  return q->inSend > 0 ? TRUE : FALSE;
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (failNow("GetMessageA")) return -1;
  if (hwnd && hwnd != reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)) && !find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  auto q = myQueue();
  std::unique_lock<std::mutex> l(q->mu);
  q->lastPeekEmpty = false;
  q->edgePolls = 0;
  for (;;) {
    if (processSent(*q, l)) continue;
    if (takeMessage(*q, msg, hwnd, filterMin, filterMax, true)) {
      q->messageTime = msg->time;
      return msg->message == WM_QUIT ? FALSE : TRUE;
    }
    waitForWork(*q, l, hwnd, filterMin, filterMax);
  }
}

BOOL WINAPI PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  auto q = myQueue();
  std::unique_lock<std::mutex> l(q->mu);
  const bool remove = (removeFlags & PM_REMOVE) != 0;
  processSent(*q, l);
  if (takeMessage(*q, msg, hwnd, filterMin, filterMax, remove)) {
    q->lastPeekEmpty = false;
    q->edgePolls = 0;
    return TRUE;
  }
  host::Clock& clock = host::Clock::instance();
  if (q->lastPeekEmpty && clock.isVirtual()) {
    // Polled again with nothing between: the program may be waiting for time to pass (a busy
    // wait on the tick count). Let virtual time move to the next timer or event within the
    // budget.
    const host::Millis now = clock.now();
    const host::Millis target = std::min(nextTimerDue(*q), clock.budget());
    if (target > now) {
      q->edgePolls = 0;
      clock.waitUntil(l, q->cv, target, [&] { return hasWork(*q, hwnd, filterMin, filterMax); });
      processSent(*q, l);
      if (takeMessage(*q, msg, hwnd, filterMin, filterMax, remove)) {
        q->lastPeekEmpty = false;
        return TRUE;
      }
    } else if (++q->edgePolls >= kEdgePollsBeforeIdle) {
      // At the budget's edge. A program that keeps looking at an empty queue is waiting for
      // time: it counts as idle for the test driver while it waits here (between two looks it
      // runs its own code). A few looks in a row, as around a stretch of work under the
      // hourglass, are not a wait.
      clock.pollIdle(l, q->cv, std::chrono::milliseconds(1), [&] { return hasWork(*q, hwnd, filterMin, filterMax); });
    }
  }
  q->lastPeekEmpty = true;
  return FALSE;
}

BOOL WINAPI WaitMessage() {
  auto q = myQueue();
  std::unique_lock<std::mutex> l(q->mu);
  q->lastPeekEmpty = false;
  q->edgePolls = 0;
  if (!q->sent.empty() || !q->posted.empty() || q->quit) return TRUE;
  const host::Millis due = nextTimerDue(*q);
  if (due <= host::Clock::instance().now()) return TRUE;
  waitForWork(*q, l, nullptr, 0, 0);
  return TRUE;
}

namespace {

// q.mu held. Whether the queue holds input that a wait with `wakeMask` returns for.
bool inputWaiting(const Queue& q, DWORD wakeMask) {
  if ((wakeMask & QS_SENDMESSAGE) && !q.sent.empty()) return true;
  if ((wakeMask & (QS_ALLINPUT & ~(QS_TIMER | QS_SENDMESSAGE))) && (!q.posted.empty() || q.quit)) return true;
  return (wakeMask & QS_TIMER) && nextTimerDue(q) <= host::Clock::instance().now();
}

}  // namespace

DWORD WINAPI MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* handles, BOOL waitAll, DWORD ms, DWORD wakeMask) {
  (void)handles;
  (void)waitAll;
  if (failNow("MsgWaitForMultipleObjects")) return WAIT_FAILED;
  if (nCount != 0) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return WAIT_FAILED;
  }
  auto q = myQueue();
  host::Clock& clock = host::Clock::instance();
  const host::Millis deadline = ms == INFINITE ? host::Clock::INFINITE_DEADLINE : clock.now() + ms;
  std::unique_lock<std::mutex> l(q->mu);
  q->lastPeekEmpty = false;
  q->edgePolls = 0;
  for (;;) {
    if (inputWaiting(*q, wakeMask)) return WAIT_OBJECT_0 + nCount;
    if (clock.now() >= deadline) return WAIT_TIMEOUT;
    waitForWork(*q, l, nullptr, 0, 0, deadline, (wakeMask & QS_TIMER) != 0);
  }
}

DWORD WINAPI GetMessageTime() { return myQueue()->messageTime; }

DWORD WINAPI GetQueueStatus(UINT flags) {
  auto q = myQueue();
  std::lock_guard<std::mutex> l(q->mu);
  DWORD status = 0;
  if (!q->posted.empty()) status |= QS_POSTMESSAGE;
  if (!q->sent.empty()) status |= QS_SENDMESSAGE;
  const host::Millis now = host::Clock::instance().now();
  for (const Timer& t : q->timers)
    if (t.due <= now) status |= QS_TIMER;
  status &= flags;
  return (status << 16) | status;
}

BOOL WINAPI TranslateMessage(const MSG* msg) {
  // Characters come from the desktop as their own input; there is no keyboard layout here.
  return msg && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) ? TRUE : FALSE;
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (!msg->hwnd) return 0;
  auto w = find(msg->hwnd);
  if (!w || w->foreign) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return callProc(w, msg->message, msg->wParam, msg->lParam);
}

// ---- timers ---------------------------------------------------------------------------------
UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  if (failNow("SetTimer")) return 0;
  std::shared_ptr<Queue> q;
  if (hwnd) {
    auto w = find(hwnd);
    if (!w || w->foreign || w->threadId != GetCurrentThreadId()) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    q = w->queue;
  } else {
    q = myQueue();
  }
  static std::atomic<UINT_PTR> nextId{0x7F00};
  host::Clock::instance().addParticipant(q->stdThread);
  const UINT interval = std::max<UINT>(elapseMs, 10);  // USER_TIMER_MINIMUM
  const host::Millis due = host::Clock::instance().now() + interval;
  std::lock_guard<std::mutex> l(q->mu);
  for (Timer& t : q->timers) {
    if (t.hwnd == hwnd && (hwnd || t.id == id) && t.id == id) {
      t.interval = interval;
      t.proc = proc;
      t.due = due;
      notifyQueue(*q);
      return hwnd ? (id ? id : 1) : id;
    }
  }
  UINT_PTR newId = hwnd ? id : nextId++;
  q->timers.push_back(Timer{hwnd, newId, interval, proc, due});
  notifyQueue(*q);
  return hwnd ? (id ? id : 1) : newId;
}

BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id) {
  std::shared_ptr<Queue> q;
  if (hwnd) {
    auto w = find(hwnd);
    if (!w || w->foreign) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    q = w->queue;
  } else {
    q = myQueue();
  }
  std::lock_guard<std::mutex> l(q->mu);
  auto it = std::find_if(q->timers.begin(), q->timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == q->timers.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  q->timers.erase(it);
  return TRUE;
}

// ---- keys -----------------------------------------------------------------------------------
namespace {
std::atomic<bool> keyDown[256];
}

SHORT WINAPI GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  return keyDown[virtualKey] ? static_cast<SHORT>(0x8000) : 0;
}
SHORT WINAPI GetAsyncKeyState(int virtualKey) { return GetKeyState(virtualKey); }

// ---- for tests and the other stand-ins ------------------------------------------------------
namespace win32 {

void setKeyState(int virtualKey, bool down) {
  if (virtualKey >= 0 && virtualKey <= 255) keyDown[virtualKey] = down;
}

void setUiThread(bool on) {
  auto q = myQueue();
  {
    std::lock_guard<std::mutex> g(state().mu);
    q->uiThread = on;
  }
  // Busy from now on: virtual time waits for it as for a thread with windows.
  if (on) host::Clock::instance().addParticipant(q->stdThread);
}

std::vector<DWORD> uiThreads() {
  std::vector<DWORD> out;
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  for (auto& [tid, wq] : s.queues) {
    auto q = wq.lock();
    if (q && q->alive && (q->windows > 0 || q->uiThread)) out.push_back(tid);
  }
  return out;
}

bool queueIsEmpty(DWORD threadId) {
  auto q = queueOf(threadId);
  if (!q) return true;
  std::lock_guard<std::mutex> l(q->mu);
  if (!q->posted.empty() || !q->sent.empty() || q->quit) return false;
  return nextTimerDue(*q) > host::Clock::instance().now();
}

bool threadIsIdle(DWORD threadId) {
  auto q = queueOf(threadId);
  if (!q) return true;
  host::Clock& clock = host::Clock::instance();
  std::thread::id tid;
  bool pumping;
  {
    std::lock_guard<std::mutex> l(q->mu);
    if (!q->posted.empty() || !q->sent.empty() || q->quit) return false;
    if (nextTimerDue(*q) <= clock.now()) return false;
    tid = q->stdThread;
    pumping = q->pumping;
  }
  return pumping || clock.isIdleWaiter(tid);
}

int pumpThread(bool untilBudget) {
  auto q = myQueue();
  host::Clock& clock = host::Clock::instance();
  int handled = 0;
  std::unique_lock<std::mutex> l(q->mu);
  for (;;) {
    if (processSent(*q, l)) {
      ++handled;
      continue;
    }
    MSG m;
    if (takeMessage(*q, &m, nullptr, 0, 0, true)) {
      if (m.message == WM_QUIT) {
        // Not ours to eat: leave it for the thread's own loop.
        q->quit = true;
        q->quitCode = static_cast<int>(m.wParam);
        return handled;
      }
      l.unlock();
      DispatchMessageA(&m);
      ++handled;
      l.lock();
      continue;
    }
    if (!untilBudget || !clock.isVirtual()) return handled;
    const host::Millis budget = clock.budget();
    if (clock.now() >= budget) return handled;
    clock.waitUntil(l, q->cv, std::min(nextTimerDue(*q), budget), [&] { return hasWork(*q, nullptr, 0, 0); });
  }
}

bool isLocalWindow(HWND hwnd) {
  auto w = find(hwnd);
  return w && !w->foreign;
}

void resetUser32() {
  State& s = state();
  {
    std::lock_guard<std::mutex> g(s.mu);
    for (auto& [h, w] : s.windows) {
      if (w->queue) {
        std::lock_guard<std::mutex> l(w->queue->mu);
        w->queue->windows = 0;
        w->queue->timers.clear();
      }
    }
    s.windows.clear();
    s.zorder.clear();
    s.active = nullptr;
  }
  {
    Classes& c = classes();
    std::lock_guard<std::mutex> g(c.mu);
    c.byUpper.clear();
  }
  if (auto q = tlsQueue.q) {
    std::lock_guard<std::mutex> l(q->mu);
    q->posted.clear();
    q->inputs.clear();
    q->retrieved.reset();
    q->quit = false;
    q->timers.clear();
    q->lastPeekEmpty = false;
    q->edgePolls = 0;
  }
  tlsFocus = nullptr;
  host::Clock::instance().clearParticipants();
  resetBeeps();
  try {
    host::winstation::publish({});
  } catch (...) {
  }
}

}  // namespace win32
