// When the headless driver may call the UI idle: only when every UI thread is blocked with
// nothing to do, never in a gap between two steps of a handler. Each case repeats its step
// many times, because a wrong answer depends on where the UI thread happens to be when the
// driver looks; the handlers widen that gap with a short stretch of real work.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "headless_driver.h"
#include "sim_host_test.h"
#include "ui_thread.h"
#include "win32/kernel32.h"
#include "win32/user32.h"

namespace {

using simhost::testing::SimHostTest;
using simhost::testing::UiThread;

constexpr int kRounds = 200;
constexpr UINT WM_BOX_THEN_PAGE = WM_USER + 70;
constexpr UINT WM_SEND_THEN_PAGE = WM_USER + 71;
constexpr UINT WM_WAIT_THEN_PAGE = WM_USER + 72;
constexpr UINT WM_POLL = WM_USER + 73;
constexpr UINT WM_STOP_POLL = WM_USER + 74;

// Real work of the UI thread between two steps (not a wait of any kind).
void work() {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(8);
  while (std::chrono::steady_clock::now() < end) {
  }
}

std::atomic<HWND> probe{nullptr};  // a window of the test thread
std::atomic<HANDLE> gate{nullptr};
std::atomic<bool> polling{false};

LRESULT CALLBACK pageProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_CLOSE) {
    DestroyWindow(h);
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

// The next page: a window of its own and a modal loop until it is closed.
void runPage(HWND owner) {
  HWND page = CreateWindowExA(0, "TIdlePage", "Page", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, owner, nullptr, nullptr,
                              nullptr);
  MSG m;
  while (IsWindow(page) && GetMessageA(&m, nullptr, 0, 0) > 0) DispatchMessageA(&m);
}

LRESULT CALLBACK mainProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_BOX_THEN_PAGE: {
      MessageBoxA(h, "Go on?", "Step", MB_OK);
      // The hourglass goes up: the queue is looked at twice with nothing between.
      MSG msg;
      PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
      PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
      work();
      runPage(h);
      return 0;
    }
    case WM_SEND_THEN_PAGE:
      SendMessageA(probe.load(), WM_USER, 0, 0);
      work();
      runPage(h);
      return 0;
    case WM_WAIT_THEN_PAGE:
      WaitForSingleObject(gate.load(), INFINITE);
      work();
      runPage(h);
      return 0;
    case WM_POLL: {
      // A program that polls for input instead of waiting for it.
      polling = true;
      MSG msg;
      while (polling)
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      return 0;
    }
    case WM_STOP_POLL:
      polling = false;
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

void registerClasses() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = mainProc;
  wc.lpszClassName = "TIdleMain";
  RegisterClassA(&wc);
  wc.lpfnWndProc = pageProc;
  wc.lpszClassName = "TIdlePage";
  RegisterClassA(&wc);
}

HWND page() { return FindWindowA("TIdlePage", nullptr); }

class DriverIdle : public SimHostTest {
 protected:
  void SetUp() override {
    SimHostTest::SetUp();
    registerClasses();
    app.start([this] {
      hwnd = CreateWindowExA(0, "TIdleMain", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                             nullptr, nullptr, nullptr);
      MSG m;
      while (GetMessageA(&m, nullptr, 0, 0) > 0) DispatchMessageA(&m);
      return 0;
    });
    while (!hwnd.load()) std::this_thread::yield();
    ASSERT_TRUE(ui.waitIdle());
  }
  // Posts `msg` to the main window, waits for idle and closes the page that should be up.
  void stepAndClosePage(UINT msg, const std::function<void()>& between, int round) {
    PostMessageA(hwnd, msg, 0, 0);
    ASSERT_TRUE(ui.waitIdle());
    between();
    HWND p = page();
    ASSERT_TRUE(p) << "the page is not up in round " << round;
    PostMessageA(p, WM_CLOSE, 0, 0);
    ASSERT_TRUE(ui.waitIdle());
    ASSERT_FALSE(page()) << "round " << round;
  }
  std::atomic<HWND> hwnd{nullptr};
  UiThread app;
};

TEST_F(DriverIdle, AnsweredBoxIsNotIdleUntilTheNextPageIsUp) {
  for (int round = 0; round < kRounds; ++round) {
    stepAndClosePage(WM_BOX_THEN_PAGE, [&] {
      ASSERT_EQ(ui.openBoxes().size(), 1u);
      ui.answerBox(IDOK);
    }, round);
    if (HasFatalFailure()) return;
  }
}

TEST_F(DriverIdle, ThreadWhoseSendWasServedIsNotIdle) {
  // The driver serves the send while it waits; the UI thread must then count as busy until
  // it is blocked again.
  probe = CreateWindowExA(0, "STATIC", "probe", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
  for (int round = 0; round < kRounds; ++round) {
    stepAndClosePage(WM_SEND_THEN_PAGE, [] {}, round);
    if (HasFatalFailure()) break;
  }
  DestroyWindow(probe.load());
}

TEST_F(DriverIdle, ThreadWhoseWaitWasSatisfiedIsNotIdle) {
  gate = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  for (int round = 0; round < kRounds; ++round) {
    // Blocked on an event nobody on the UI sets: idle. Once it is set: busy again.
    stepAndClosePage(WM_WAIT_THEN_PAGE, [&] {
      ASSERT_FALSE(page());
      SetEvent(gate.load());
      ASSERT_TRUE(ui.waitIdle());
    }, round);
    if (HasFatalFailure()) break;
  }
  CloseHandle(gate.load());
}

TEST_F(DriverIdle, ProgramPollingAtTheEdgeOfTheBudgetIsIdle) {
  PostMessageA(hwnd, WM_POLL, 0, 0);
  ASSERT_TRUE(ui.waitIdle());
  EXPECT_TRUE(polling);
  PostMessageA(hwnd, WM_STOP_POLL, 0, 0);
  ASSERT_TRUE(ui.waitIdle());
  EXPECT_FALSE(polling);
}

// Start-up and the gap between two windows of a program's thread.
using DriverIdleStart = SimHostTest;

TEST_F(DriverIdleStart, ThreadWithoutWindowsIsBusyUntilItBlocks) {
  registerClasses();
  for (int round = 0; round < kRounds / 4; ++round) {
    std::atomic<bool> second{false};
    UiThread app([&] {
      work();
      runPage(nullptr);
      work();
      second = true;
      runPage(nullptr);
      return 0;
    });
    ASSERT_TRUE(ui.waitIdle());
    ASSERT_TRUE(page()) << "the first page is not up in round " << round;
    PostMessageA(page(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(ui.waitIdle());
    ASSERT_TRUE(second) << "round " << round;
    ASSERT_TRUE(page()) << "the second page is not up in round " << round;
    PostMessageA(page(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(app.join());
  }
}

}  // namespace
