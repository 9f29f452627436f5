// Shared state of the user32 units: windows, queues, timers. Not for use outside user32_*.cpp.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "desktop/desktop.h"
#include "host/clock.h"
#include "win32/user32.h"

namespace win32::user {

struct Queue;

struct Window {
  HWND hwnd = nullptr;
  std::string className;
  std::string text;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;  // child windows
  HWND owner = nullptr;   // top-level windows
  bool messageOnly = false;
  DWORD threadId = 0;
  std::shared_ptr<Queue> queue;
  WNDPROC proc = nullptr;
  LONG_PTR userData = 0;
  LONG_PTR id = 0;
  HINSTANCE instance = nullptr;
  std::vector<LONG_PTR> extra;
  bool visible = false;
  bool enabled = true;
  bool minimized = false;
  bool maximized = false;
  bool destroying = false;
  RECT rect{0, 0, 0, 0};
  HMENU sysMenu = nullptr;
  std::vector<HWND> children;  // creation order
  // A window of another process (found through the window station).
  bool foreign = false;
  std::uint32_t pid = 0;
  std::uint64_t remote = 0;
};

struct SentMessage {
  HWND hwnd = nullptr;
  UINT msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::function<LRESULT()> fn;  // run instead of the window procedure
  LRESULT result = 0;
  bool done = false;
  std::shared_ptr<Queue> sender;  // whose mutex guards done/result
};

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT interval = 0;
  TIMERPROC proc = nullptr;
  host::Millis due = 0;
};

// Empty PeekMessage calls in a row at the edge of the budget after which the thread is taken
// to be waiting for time (a busy wait), not working between looks.
constexpr int kEdgePollsBeforeIdle = 100;

struct Queue {
  DWORD threadId = 0;
  std::thread::id stdThread;
  std::mutex mu;
  std::condition_variable cv;
  std::deque<MSG> posted;
  // The records of the desktop input (WM_DESKTOP_INPUT) in `posted`, by record id; taking such a
  // message moves its record to `retrieved`, where the window procedure takes it when the
  // message is dispatched. Taking any other message empties `retrieved`, so the record of a
  // message that was taken and never dispatched goes with it.
  std::map<std::uint64_t, desktop::Input> inputs;
  std::optional<std::pair<std::uint64_t, desktop::Input>> retrieved;
  std::deque<std::shared_ptr<SentMessage>> sent;
  bool quit = false;
  int quitCode = 0;
  std::vector<Timer> timers;
  int windows = 0;
  bool alive = true;
  // Busy-wait detection of PeekMessage in virtual time.
  bool lastPeekEmpty = false;
  int edgePolls = 0;  // empty looks in a row at the edge of the budget
  bool pumping = false;  // waiting inside the desktop's waitForEvents
  bool uiThread = false;  // a program's thread: counts for the test driver with no window (state().mu)
  int inSend = 0;
  DWORD messageTime = 0;
};

// Global tables (one mutex; window procedures are never called with it held).
struct State {
  std::mutex mu;
  std::map<HWND, std::shared_ptr<Window>> windows;
  std::vector<HWND> zorder;  // top-level windows, front first
  std::map<DWORD, std::weak_ptr<Queue>> queues;
  std::uintptr_t nextHandle = 0x10010;
  HWND active = nullptr;
};
State& state();

std::shared_ptr<Window> find(HWND hwnd);
std::shared_ptr<Queue> myQueue();
std::shared_ptr<Queue> queueOf(DWORD threadId);
// Sends `fn` to run on the queue's thread (directly when it is ours); waits up to timeoutMs
// of real time (INFINITE for none). False on time-out or when the thread is gone.
bool runOn(const std::shared_ptr<Queue>& q, std::function<LRESULT()> fn, LRESULT& result, DWORD timeoutMs);
// Hands the desktop user32's input port (once; user32_input.cpp).
void connectDesktopInput();
// Republishes this process's top-level windows to the window station.
void publishWindows();
// Window-station requests (user32_station.cpp).
void startStationServer();
bool forwardToForeign(const Window& w, int kind, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

}  // namespace win32::user
