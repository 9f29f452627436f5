// Message boxes through the headless driver, and timers inside their nested loop.
#include <gtest/gtest.h>

#include <atomic>

#include "headless_driver.h"
#include "sim_host_test.h"
#include "ui_thread.h"
#include "win32/kernel32.h"
#include "win32/user32.h"

namespace {

using simhost::testing::SimHostTest;
using simhost::testing::UiThread;

constexpr UINT WM_ASK = WM_USER + 50;
constexpr UINT WM_START_TIMER = WM_USER + 51;
std::atomic<int> boxResult{-1};
std::atomic<int> ticks{0};
std::atomic<UINT> boxType{0};

LRESULT CALLBACK appProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_ASK:
      boxResult = MessageBoxA(h, "Do you want to go on?", w ? "Confirmation" : nullptr, boxType.load());
      return 0;
    case WM_START_TIMER:
      SetTimer(h, 1, 1000, nullptr);
      return 0;
    case WM_TIMER:
      ++ticks;
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

class MessageBoxes : public SimHostTest {
 protected:
  void SetUp() override {
    SimHostTest::SetUp();
    boxResult = -1;
    ticks = 0;
    app.start([this] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = appProc;
      wc.lpszClassName = "TBoxApp";
      RegisterClassA(&wc);
      hwnd = CreateWindowExA(0, "TBoxApp", "App", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                             nullptr, nullptr);
      MSG m;
      int r;
      while ((r = GetMessageA(&m, nullptr, 0, 0)) > 0) DispatchMessageA(&m);
      quitSeen = true;
      return 0;
    });
    while (!hwnd.load()) std::this_thread::yield();
    ASSERT_TRUE(ui.waitIdle());
  }
  void ask(UINT type, bool caption = false) {
    boxType = type;
    PostMessageA(hwnd, WM_ASK, caption ? 1 : 0, 0);
    ASSERT_TRUE(ui.waitIdle());
  }
  std::atomic<HWND> hwnd{nullptr};
  std::atomic<bool> quitSeen{false};
  UiThread app;
};

TEST_F(MessageBoxes, ShowsCaptionTextButtonsIconAndBlocksOwner) {
  ask(MB_YESNO | MB_ICONQUESTION);
  auto boxes = ui.openBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Error");  // no caption of its own
  EXPECT_EQ(boxes[0].text, "Do you want to go on?");
  EXPECT_EQ(boxes[0].buttons, "YesNo");
  EXPECT_EQ(boxes[0].icon, "Question");
  EXPECT_EQ(boxes[0].owner, hwnd.load());
  EXPECT_FALSE(IsWindowEnabled(hwnd));  // modal
  EXPECT_EQ(boxResult, -1);
  EXPECT_THROW(ui.answerBox(IDOK), std::runtime_error);  // no such button
  ui.answerBox(IDYES);
  EXPECT_EQ(boxResult, IDYES);
  EXPECT_TRUE(IsWindowEnabled(hwnd));
  EXPECT_TRUE(ui.openBoxes().empty());
}

struct IconCase {
  UINT type;
  const char* buttons;
  const char* icon;
};

TEST_F(MessageBoxes, ButtonAndIconNames) {
  const IconCase cases[] = {{MB_OK | MB_ICONHAND, "OK", "Error"},
                            {MB_OKCANCEL | MB_ICONEXCLAMATION, "OKCancel", "Warning"},
                            {MB_OKCANCEL | MB_ICONASTERISK, "OKCancel", "Information"},
                            {MB_OK | MB_TASKMODAL, "OK", ""}};
  for (const auto& c : cases) {
    ask(c.type, true);
    auto box = ui.topBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, "Confirmation");
    EXPECT_EQ(box->buttons, c.buttons);
    EXPECT_EQ(box->icon, c.icon);
    ui.answerBox(IDOK);
  }
}

TEST_F(MessageBoxes, QueuedAnswerTakesTheNextBox) {
  ui.answerNextBox(IDNO);
  ask(MB_YESNO);
  EXPECT_EQ(boxResult, IDNO);
  EXPECT_TRUE(ui.openBoxes().empty());
}

TEST_F(MessageBoxes, TimersFireWhileTheBoxIsOpen) {
  PostMessageA(hwnd, WM_START_TIMER, 0, 0);
  ask(MB_OK | MB_ICONASTERISK);
  ASSERT_EQ(ui.openBoxes().size(), 1u);
  const host::Millis start = ui.now();
  ui.runFor(5000);
  EXPECT_EQ(ui.now(), start + 5000);
  EXPECT_EQ(ticks, 5);  // one per second inside the box's loop, none piled up
  EXPECT_EQ(ui.openBoxes().size(), 1u);
  ui.answerBox(IDOK);
  EXPECT_EQ(boxResult, IDOK);
}

// The title bar's close box: the cancelling button where the box has one; a Yes/No box has none.
TEST_F(MessageBoxes, TheCloseBoxAnswersWithTheCancellingButton) {
  const std::pair<UINT, int> cases[] = {{MB_OK, IDOK}, {MB_OKCANCEL, IDCANCEL}, {MB_YESNOCANCEL, IDCANCEL}, {MB_YESNO, 0}};
  for (const auto& [type, result] : cases) {
    SCOPED_TRACE(type);
    boxResult = -1;
    ask(type);
    auto box = ui.topBox();
    ASSERT_TRUE(box);
    ui.closeForm(box->id);
    if (result == 0) {
      EXPECT_EQ(ui.openBoxes().size(), 1u) << "still open";
      ui.answerBox(IDYES);
      EXPECT_EQ(boxResult, IDYES);
    } else {
      EXPECT_TRUE(ui.openBoxes().empty());
      EXPECT_EQ(boxResult, result);
    }
  }
}

TEST_F(MessageBoxes, QuitEndsTheBoxAndReachesTheOuterLoop) {
  ask(MB_YESNO | MB_ICONEXCLAMATION);
  ASSERT_EQ(ui.openBoxes().size(), 1u);
  app.quit();
  ASSERT_TRUE(app.join());
  EXPECT_EQ(boxResult, IDNO);  // a Yes/No box has no Cancel: it counts as No
  EXPECT_TRUE(quitSeen);
}

}  // namespace
