// Tunvia as real processes of the same simulated PC: a second copy, two copies started one
// after the other, and the refusal on a Windows version it does not run on.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "host/winstation.h"
#include "tunvia_fixture.h"
#include "vcl/forms.h"
#include "vpn_dialer/Main.h"
#include "vpn_dialer/aboutdlg.h"
#include "win32/user32.h"

namespace tunvia_test {
namespace {

using simhost::testing::ChildProcess;

class ProcessTest : public TunviaTest {
 protected:
  std::vector<std::string> simPcEnv() const {
    return {"SIMHOST_ROOT=" + root().string(), "SIMHOST_DESKTOP=headless"};
  }
  // Waits (real time) until the process `pid` lists a window of that class and title.
  static bool waitForWindowOf(int pid, const std::string& cls, const std::string& title, ChildProcess& child,
                              HWND* found = nullptr) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      for (const auto& w : host::winstation::others())
        if (static_cast<int>(w.pid) == pid && (cls.empty() || w.className == cls) && w.title == title && w.visible) {
          if (found) *found = FindWindowA(cls.empty() ? nullptr : cls.c_str(), title.c_str());
          return true;
        }
      if (!child.running() || std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
};

TEST_F(ProcessTest, ASecondCopyRestoresTheFirstBringsItToTheFrontAndExits) {
  startToMainWindow();
  const HWND mainWindow = FormMain->Handle();
  ui.sysCommand(ui.form("FormMain"), SC_MINIMIZE);
  ASSERT_TRUE(IsIconic(mainWindow));
  const auto before = ui.desktop().foregroundHistory().size();

  ChildProcess second(TUNVIA_EXE, {}, simPcEnv());
  ASSERT_TRUE(second.started());
  EXPECT_EQ(second.wait(20000), 0);
  ASSERT_TRUE(ui.waitIdle());
  EXPECT_FALSE(IsIconic(mainWindow)) << "restored";
  const auto history = ui.desktop().foregroundHistory();
  ASSERT_GT(history.size(), before);
  EXPECT_EQ(history.back(), mainWindow);
  EXPECT_EQ(ui.visibleForms(), std::vector<desktop::ElementId>{ui.form("FormMain")});
}

TEST_F(ProcessTest, ASecondCopyRaisesAnOpenDialogButNotTheAboutBox) {
  startToMainWindow();
  clickRow(1);
  ui.answerNextBox(IDOK);  // whatever the dialog may report
  click("FormMain", "btnEdit");
  ASSERT_TRUE(reaches("FormProperties"));
  const HWND mainWindow = FormMain->Handle();
  const HWND dialog = FindWindowA("TFormProperties", nullptr);
  ASSERT_NE(dialog, nullptr);
  auto before = ui.desktop().foregroundHistory().size();
  ChildProcess second(TUNVIA_EXE, {}, simPcEnv());
  ASSERT_TRUE(second.started());
  EXPECT_EQ(second.wait(20000), 0);
  ASSERT_TRUE(ui.waitIdle());
  auto history = ui.desktop().foregroundHistory();
  ASSERT_EQ(history.size(), before + 2);
  EXPECT_EQ(history[before], mainWindow);
  EXPECT_EQ(history[before + 1], dialog);
  EXPECT_TRUE(shown("FormProperties")) << "nothing was sent to the running copy";

  click("FormProperties", "bbtnCancel");
  ui.sysCommand(ui.form("FormMain"), IDM_ABOUT);
  ASSERT_TRUE(shown("dialog1"));
  before = ui.desktop().foregroundHistory().size();
  ChildProcess third(TUNVIA_EXE, {}, simPcEnv());
  ASSERT_TRUE(third.started());
  EXPECT_EQ(third.wait(20000), 0);
  ASSERT_TRUE(ui.waitIdle());
  history = ui.desktop().foregroundHistory();
  ASSERT_GT(history.size(), before);
  EXPECT_EQ(history[before], mainWindow);
  // The properties dialog's window, hidden now, is found by its class all the same; the About
  // box is not looked for.
  for (std::size_t i = before; i < history.size(); ++i) EXPECT_NE(history[i], dialog1->Handle()) << i;
}

TEST_F(ProcessTest, OfTwoProgramProcessesOnlyTheFirstRuns) {
  ChildProcess first(TUNVIA_EXE, {}, simPcEnv());
  ASSERT_TRUE(first.started());
  ASSERT_TRUE(waitForWindowOf(first.pid(), "TFormMain", "Tavo Tunvia", first)) << "the first copy shows no window";
  ChildProcess second(TUNVIA_EXE, {}, simPcEnv());
  ASSERT_TRUE(second.started());
  EXPECT_EQ(second.wait(20000), 0);
  EXPECT_TRUE(first.running()) << "the first copy goes on";
  PostMessageA(FindWindowA("TFormMain", "Tavo Tunvia"), WM_CLOSE, 0, 0);
  EXPECT_EQ(first.wait(20000), 0) << "closing the main window ends the program";
}

TEST_F(ProcessTest, OnWindows95TheRefusalEndsTheProcessWithExitCode1) {
  for (host::WindowsVersion v : {host::WindowsVersion::Win95, host::WindowsVersion::NT4}) {
    reseed(v);
    ChildProcess refused(TUNVIA_EXE, {}, simPcEnv());
    ASSERT_TRUE(refused.started());
    HWND box = nullptr;
    ASSERT_TRUE(waitForWindowOf(refused.pid(), "", "Error", refused, &box)) << "no refusal box";
    EXPECT_TRUE(refused.running()) << "the box waits for the user";
    PostMessageA(box, WM_CLOSE, 0, 0);
    EXPECT_EQ(refused.wait(20000), 1);
  }
}

}  // namespace
}  // namespace tunvia_test
