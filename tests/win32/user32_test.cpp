#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "desktop/desktop.h"
#include "host/clock.h"
#include "host/root.h"
#include "sim_host_test.h"
#include "ui_thread.h"
#include "win32/gdi32.h"
#include "win32/kernel32.h"
#include "win32/user32.h"
#include "win32/user32_host.h"

namespace {

using simhost::testing::SimHostTest;
using simhost::testing::UiThread;

std::vector<std::string>* trace = nullptr;
WNDPROC savedFirst = nullptr;
WNDPROC savedSecond = nullptr;

LRESULT CALLBACK baseProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (trace && m >= WM_USER) trace->push_back("base");
  if (trace && (m == WM_CREATE || m == WM_DESTROY || m == WM_NCDESTROY)) {
    char cls[32];
    GetWindowTextA(h, cls, sizeof cls);
    trace->push_back(std::string(m == WM_CREATE ? "create " : m == WM_DESTROY ? "destroy " : "ncdestroy ") + cls);
  }
  if (m == WM_USER + 1) return 100;
  return DefWindowProcA(h, m, w, l);
}

LRESULT CALLBACK firstProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m >= WM_USER) trace->push_back("first");
  if (m == WM_USER + 2) return 7;  // handled here: goes no further
  return CallWindowProcA(savedFirst, h, m, w, l);
}

LRESULT CALLBACK secondProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m >= WM_USER) trace->push_back("second");
  return CallWindowProcA(savedSecond, h, m, w, l);
}

class User32 : public SimHostTest {
 protected:
  void SetUp() override {
    SimHostTest::SetUp();
    trace = &log;
    WNDCLASSA wc{};
    wc.lpfnWndProc = baseProc;
    wc.lpszClassName = "TTestWindow";
    ASSERT_NE(RegisterClassA(&wc), 0);
  }
  void TearDown() override {
    trace = nullptr;
    SimHostTest::TearDown();
  }
  HWND make(const char* title, HWND parent = nullptr, DWORD style = WS_OVERLAPPEDWINDOW) {
    return CreateWindowExA(0, "TTestWindow", title, style, 0, 0, 100, 100, parent, nullptr, nullptr, nullptr);
  }
  std::vector<std::string> log;
};

TEST_F(User32, ClassesAreFoundWithoutRegardToCase) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = baseProc;
  wc.lpszClassName = "ttestwindow";
  EXPECT_EQ(RegisterClassA(&wc), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
  HWND h = CreateWindowExA(0, "TTESTWINDOW", "x", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  char name[32];
  EXPECT_EQ(GetClassNameA(h, name, sizeof name), 11);
  EXPECT_STREQ(name, "TTestWindow");  // as registered
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
}

TEST_F(User32, ReplacedProceduresChainToThePreviousOne) {
  HWND h = make("main");
  savedFirst = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(firstProc)));
  EXPECT_EQ(savedFirst, baseProc);
  savedSecond = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(secondProc)));
  EXPECT_EQ(savedSecond, firstProc);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(h, GWLP_WNDPROC)), secondProc);

  log.clear();
  EXPECT_EQ(SendMessageA(h, WM_USER + 1, 0, 0), 100);
  EXPECT_EQ(log, (std::vector<std::string>{"second", "first", "base"}));
  log.clear();
  EXPECT_EQ(SendMessageA(h, WM_USER + 2, 0, 0), 7);
  EXPECT_EQ(log, (std::vector<std::string>{"second", "first"}));

  // Posted messages take the same road through DispatchMessage.
  log.clear();
  PostMessageA(h, WM_USER + 1, 0, 0);
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(DispatchMessageA(&m), 100);
  EXPECT_EQ(log.size(), 3u);

  SetWindowLongPtrA(h, GWLP_USERDATA, 1234);
  EXPECT_EQ(GetWindowLongPtrA(h, GWLP_USERDATA), 1234);
}

TEST_F(User32, CreateAndDestroyMessagesInOrder) {
  HWND top = make("top");
  HWND child = make("child", top, WS_CHILD | WS_VISIBLE);
  EXPECT_EQ(GetParent(child), top);
  EXPECT_EQ(GetWindow(top, GW_CHILD), child);
  EXPECT_TRUE(IsChild(top, child));
  EXPECT_FALSE(IsWindowVisible(child));  // its parent is hidden
  ShowWindow(top, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(child));
  log.clear();
  SendMessageA(top, WM_CLOSE, 0, 0);  // the default: DestroyWindow
  EXPECT_EQ(log, (std::vector<std::string>{"destroy top", "destroy child", "ncdestroy child", "ncdestroy top"}));
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(child));
}

// The screen's pixels per inch come from the simulated PC; a value no screen has reads as 96.
TEST_F(User32, ScreenContextReportsThePixelsPerInch) {
  HDC dc = GetDC(nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
  for (auto [value, want] : {std::pair{"120", 120}, std::pair{"480", 480}, std::pair{"20", 96}, std::pair{"9999", 96}}) {
    host::iniSet("machine", "PixelsPerInch", value);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), want) << value;
  }
  EXPECT_GT(GetDeviceCaps(dc, HORZRES), 0);
  EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSY), 0);
  EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
}

TEST_F(User32, TextEnableAndShowState) {
  HWND h = make("before");
  EXPECT_TRUE(SetWindowTextA(h, "after"));
  char buf[4];
  EXPECT_EQ(GetWindowTextA(h, buf, sizeof buf), 3);  // truncated to the buffer
  EXPECT_STREQ(buf, "aft");
  EXPECT_EQ(GetWindowTextLengthA(h), 5);
  EXPECT_FALSE(EnableWindow(h, FALSE));  // was enabled
  EXPECT_TRUE(EnableWindow(h, TRUE));    // was disabled
  EXPECT_FALSE(ShowWindow(h, SW_SHOW));
  EXPECT_TRUE(ShowWindow(h, SW_MINIMIZE));
  EXPECT_TRUE(IsIconic(h));
  ShowWindow(h, SW_RESTORE);
  EXPECT_FALSE(IsIconic(h));
  EXPECT_EQ(GetForegroundWindow(), h);
}

// The desktop's input travels with its message: taken once where the message is dispatched,
// and gone with a message that was taken and dropped (or never reached a live window).
TEST_F(User32, DesktopInputTravelsWithItsMessage) {
  HWND h = make("target");
  desktop::Input click;
  click.kind = desktop::InputKind::Click;
  click.element = 42;
  const std::uint64_t first = desktop::postInput(h, click);
  ASSERT_NE(first, 0u);
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, h, 0, 0, PM_NOREMOVE));
  PostMessageA(h, WM_USER + 10, 0, 0);  // queued behind it: a look without removing takes nothing
  ASSERT_TRUE(PeekMessageA(&m, h, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, desktop::WM_DESKTOP_INPUT);
  EXPECT_EQ(m.wParam, static_cast<WPARAM>(first));
  EXPECT_EQ(m.lParam, 42);
  auto taken = win32::takeDesktopInput(m.wParam);
  ASSERT_TRUE(taken.has_value());
  EXPECT_EQ(taken->element, 42u);
  EXPECT_FALSE(win32::takeDesktopInput(m.wParam).has_value()) << "taken once";
  ASSERT_TRUE(PeekMessageA(&m, h, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 10u);

  // Taken from the queue and dropped: the next message taken leaves nothing of it behind.
  const std::uint64_t dropped = desktop::postInput(h, click);
  ASSERT_TRUE(PeekMessageA(&m, h, 0, 0, PM_REMOVE));
  PostMessageA(h, WM_USER + 10, 0, 0);
  ASSERT_TRUE(PeekMessageA(&m, h, 0, 0, PM_REMOVE));
  EXPECT_FALSE(win32::takeDesktopInput(static_cast<WPARAM>(dropped)).has_value());

  // A window that is gone takes no input, and nothing is kept for it.
  HWND gone = make("gone");
  DestroyWindow(gone);
  EXPECT_EQ(desktop::postInput(gone, click), 0u);
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(User32, PostMessageFromAnotherThreadKeepsOrder) {
  HWND h = make("target");
  constexpr int kCount = 1000;
  std::thread poster([h] {
    for (int i = 0; i < kCount; ++i) PostMessageA(h, WM_USER + 10, static_cast<WPARAM>(i), 0);
  });
  const DWORD me = GetCurrentThreadId();
  std::thread quitter;
  int expected = 0;
  MSG m;
  while (GetMessageA(&m, nullptr, 0, 0) > 0) {
    ASSERT_EQ(m.message, WM_USER + 10u);
    ASSERT_EQ(m.wParam, static_cast<WPARAM>(expected));
    if (++expected == kCount) quitter = std::thread([me] { PostThreadMessageA(me, WM_QUIT, 5, 0); });
  }
  EXPECT_EQ(m.wParam, 5u);
  poster.join();
  quitter.join();
  EXPECT_FALSE(PostThreadMessageA(0x7FFFFFF0u, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
}

std::atomic<HWND> callbackTarget{nullptr};

LRESULT CALLBACK echoProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER + 20) {
    // While the sender waits, send back to a window of the sender's thread.
    LRESULT back = SendMessageA(callbackTarget.load(), WM_USER + 1, 0, 0);
    return static_cast<LRESULT>(w) * 2 + back;
  }
  return DefWindowProcA(h, m, w, l);
}

TEST_F(User32, SendMessageAcrossThreadsWaitsAndServesIncomingSends) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = echoProc;
  wc.lpszClassName = "TEcho";
  RegisterClassA(&wc);
  callbackTarget = make("mine");
  std::atomic<HWND> echo{nullptr};
  UiThread ui([&] {
    echo = CreateWindowExA(0, "TEcho", "echo", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) DispatchMessageA(&m);
    return 0;
  });
  while (!echo.load()) std::this_thread::yield();
  log.clear();
  EXPECT_EQ(SendMessageA(echo.load(), WM_USER + 20, 21, 0), 142);
  EXPECT_EQ(log, (std::vector<std::string>{"base"}));  // our window ran on our thread meanwhile
  DWORD_PTR r = 0;
  EXPECT_TRUE(SendMessageTimeoutA(echo.load(), WM_USER + 20, 1, 0, SMTO_NORMAL, 5000, &r));
  EXPECT_EQ(r, 102u);
  // Windows of another thread are destroyed by that thread only.
  EXPECT_FALSE(DestroyWindow(echo.load()));
  ui.quit();
  ASSERT_TRUE(ui.join());
}

std::atomic<int> procTicks{0};
void CALLBACK tickProc(HWND, UINT, UINT_PTR, DWORD) { ++procTicks; }

TEST_F(User32, TimerMessagesOnlyWhenQueueEmptyAndOnePerTimer) {
  HWND h = make("timers");
  ASSERT_EQ(SetTimer(h, 7, 100, nullptr), 7u);
  MSG m;
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  host::Clock::instance().sleep(1000);  // ten intervals pass without a loop running
  PostMessageA(h, WM_USER + 5, 0, 0);
  std::vector<UINT> got;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) got.push_back(m.message);
  EXPECT_EQ(got, (std::vector<UINT>{WM_USER + 5, WM_TIMER}));  // posted first, then one tick
  EXPECT_EQ(m.wParam, 7u);

  // A timer procedure is called by DispatchMessage instead of the window.
  UINT_PTR id = SetTimer(nullptr, 0, 50, tickProc);
  ASSERT_NE(id, 0u);
  procTicks = 0;
  host::Clock::instance().grantUntil(host::Clock::instance().now() + 500);
  KillTimer(h, 7);
  int n = 0;
  while (n < 3 && GetMessageA(&m, nullptr, 0, 0) > 0) {
    DispatchMessageA(&m);
    ++n;
  }
  EXPECT_EQ(procTicks, 3);
  EXPECT_TRUE(KillTimer(nullptr, id));
  EXPECT_FALSE(KillTimer(nullptr, id));
}

TEST_F(User32, MessageWaitEndsOnInputOfItsMaskOrAfterItsTime) {
  HWND h = make("waits");
  host::Clock& clock = host::Clock::instance();
  clock.grantUntil(clock.now() + 100000);
  MSG m;

  // Nothing comes: the whole time passes, on the virtual clock.
  host::Millis t0 = clock.now();
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_ALLINPUT), WAIT_TIMEOUT);
  EXPECT_EQ(clock.now() - t0, 1000u);

  // A message posted meanwhile (by a scheduled event) ends the wait at once and stays queued.
  t0 = clock.now();
  clock.schedule(t0 + 300, [h] { PostMessageA(h, WM_USER + 9, 0, 0); });
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_ALLINPUT), WAIT_OBJECT_0);
  EXPECT_EQ(clock.now() - t0, 300u);
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 9u);

  // Input already waiting: no time passes.
  PostMessageA(h, WM_USER + 10, 0, 0);
  t0 = clock.now();
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_POSTMESSAGE), WAIT_OBJECT_0);
  EXPECT_EQ(clock.now(), t0);
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));

  // A timer falling due ends a wait that asks for timers, not one that asks only for posts.
  ASSERT_EQ(SetTimer(h, 3, 200, nullptr), 3u);
  t0 = clock.now();
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_ALLINPUT), WAIT_OBJECT_0);
  EXPECT_EQ(clock.now() - t0, 200u);
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_POSTMESSAGE), WAIT_TIMEOUT);
  EXPECT_EQ(clock.now() - t0, 1200u);
  KillTimer(h, 3);

  // Waits on kernel objects are not offered.
  HANDLE ev = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  SetLastError(0);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &ev, FALSE, 0, QS_ALLINPUT), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  CloseHandle(ev);
}

TEST_F(User32, RegisteredMessagesAreStableAndCaseInsensitive) {
  const UINT a = RegisterWindowMessageA("RasDialEvent");
  EXPECT_GE(a, 0xC000u);
  EXPECT_LE(a, 0xFFFFu);
  EXPECT_EQ(RegisterWindowMessageA("RASDIALEVENT"), a);
  const UINT b = RegisterWindowMessageA("Another message");
  EXPECT_NE(a, b);
  EXPECT_EQ(RegisterWindowMessageA(""), 0u);
  EXPECT_EQ(RegisterWindowMessageA(nullptr), 0u);
  // Another process of the same root reads the shared table: forget our cache and ask again.
  host::resetRoot();
  EXPECT_EQ(RegisterWindowMessageA("another MESSAGE"), b);
  EXPECT_EQ(RegisterWindowMessageA("rasdialevent"), a);
}

TEST_F(User32, FindWindowInThisProcess) {
  HWND a = make("Tavo Tunvia");
  WNDCLASSA wc{};
  wc.lpfnWndProc = baseProc;
  wc.lpszClassName = "TFormMain";
  RegisterClassA(&wc);
  HWND b = CreateWindowExA(0, "TFormMain", "Tavo Tunvia", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(FindWindowA("TFormMain", "Tavo Tunvia"), b);
  EXPECT_EQ(FindWindowA("tformmain", nullptr), b);
  EXPECT_EQ(FindWindowA("TTestWindow", nullptr), a);
  EXPECT_EQ(FindWindowA("TFormMain", "Other"), nullptr);
  HWND front = FindWindowA(nullptr, "Tavo Tunvia");
  EXPECT_TRUE(front == a || front == b);
  BringWindowToTop(a);
  EXPECT_EQ(FindWindowA(nullptr, "Tavo Tunvia"), a);  // the front-most first
}

LRESULT CALLBACK sysMenuProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_SYSCOMMAND) trace->push_back("syscommand " + std::to_string(w & 0xFFFF));
  return DefWindowProcA(h, m, w, l);
}

TEST_F(User32, SystemMenuItemsAreDeliveredAsSysCommand) {
  HWND h = make("menu");
  SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sysMenuProc));
  HMENU menu = GetSystemMenu(h, FALSE);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetSystemMenu(h, FALSE), menu);
  const int before = GetMenuItemCount(menu);
  EXPECT_TRUE(AppendMenuA(menu, MF_SEPARATOR, 0x800, nullptr));
  EXPECT_TRUE(AppendMenuA(menu, MF_STRING, 1, "&About Tunvia..."));
  auto items = win32::systemMenuItems(h);
  ASSERT_EQ(static_cast<int>(items.size()), before + 2);
  EXPECT_TRUE(items[before].separator);
  EXPECT_EQ(items.back().text, "&About Tunvia...");
  log.clear();
  win32::invokeSystemCommand(h, 1);
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  EXPECT_EQ(log, (std::vector<std::string>{"syscommand 1"}));
  win32::invokeSystemCommand(h, SC_CLOSE);
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  EXPECT_FALSE(IsWindow(h));
}

TEST_F(User32, MessageBeepIsRecorded) {
  EXPECT_EQ(win32::lastBeep(), MB_SIMPLEBEEP);
  MessageBeep(MB_ICONQUESTION);
  EXPECT_EQ(win32::lastBeep(), MB_ICONQUESTION);
  EXPECT_EQ(win32::beepCount(), 1);
}

}  // namespace
