// Pravon against other processes of the same simulated PC: a second copy of the program, the
// maker's finder tool holding the discovery port, and a port held by some other program.
// The wizard under test runs in-process; the others are real processes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "host/clock.h"
#include "host/winstation.h"
#include "pravon_fixture.h"
#include "printer_setup/mainfrm.h"
#include "vcl/forms.h"
#include "win32/user32.h"
#include "zavi_peer.h"

namespace pravon_test {
namespace {

using simhost::testing::mapsFile;

class ProcessTest : public PravonTest {
 protected:
  std::vector<std::string> simPcEnv() const {
    return {"SIMHOST_ROOT=" + root().string(), "SIMHOST_DESKTOP=headless"};
  }
  // Waits (real time) until a window titled `title` of another process is listed.
  static bool waitForWindow(const char* title) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!FindWindowA(nullptr, title)) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
};

TEST_F(ProcessTest, SecondCopyBringsTheFirstToTheFrontAndExits) {
  startToStartPage();
  const HWND appWindow = vcl::Application->Handle();
  const auto before = ui.desktop().foregroundHistory().size();

  ChildProcess second(PRAVON_EXE, {}, simPcEnv());
  ASSERT_TRUE(second.started());
  EXPECT_EQ(second.wait(20000), 0);
  ASSERT_TRUE(ui.waitIdle());

  const auto history = ui.desktop().foregroundHistory();
  ASSERT_GT(history.size(), before) << "the running copy was not brought to the front";
  EXPECT_EQ(history.back(), appWindow);
  EXPECT_TRUE(shown("MainForm"));
  EXPECT_EQ(ui.visibleForms().size(), 1u) << "the second copy showed nothing here";
}

// Both copies as processes of their own (the bringing to the front is seen in-process above).
// The windows another process lists, front-most first.
std::vector<host::winstation::WindowEntry> windowsOf(int pid) {
  std::vector<host::winstation::WindowEntry> out;
  for (const auto& w : host::winstation::others())
    if (static_cast<int>(w.pid) == pid) out.push_back(w);
  return out;
}

TEST_F(ProcessTest, OnlyTheQtDesktopLoadsQt) {
  struct Case {
    const char* desktop;
    bool qt;
  } cases[] = {{"headless", false}, {"qt", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desktop);
    std::filesystem::remove_all(root() / "run");
    const std::string shots = (dir_ / (std::string("shots-") + c.desktop)).string();
    std::filesystem::create_directories(shots);
    // The child's desktop setting replaces the test's own (entries added later would not count).
    const std::string own = std::getenv("SIMHOST_DESKTOP") ? std::getenv("SIMHOST_DESKTOP") : "";
    ::setenv("SIMHOST_DESKTOP", c.desktop, 1);
    ChildProcess p(PRAVON_EXE, {},
                   {"SIMHOST_ROOT=" + root().string(), "QT_QPA_PLATFORM=offscreen", "SIMHOST_SCREENSHOTS=" + shots,
                    "XDG_RUNTIME_DIR=" + dir_.string()});
    ::setenv("SIMHOST_DESKTOP", own.c_str(), 1);
    ASSERT_TRUE(p.started());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto up = [&] {
      for (const auto& w : windowsOf(p.pid()))
        if (w.visible) return true;
      return false;
    };
    while (!up()) {
      ASSERT_TRUE(p.running()) << "the program ended";
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the program shows no window";
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(mapsFile("libQt6", p.pid()), c.qt);
    EXPECT_EQ(mapsFile("simhost_qt_desktop", p.pid()), c.qt);
    EXPECT_FALSE(mapsFile("libcairo", p.pid())) << "no report was rendered";
    // The start page shows a bitmap and an icon: the JPEG and GIF decoders are not loaded. Qt's
    // own JPEG plugin, which Qt may load when it writes the window's picture, maps libjpeg too
    // (its GIF plugin needs no giflib).
    if (!mapsFile("libqjpeg", p.pid())) {
      EXPECT_FALSE(mapsFile("libjpeg", p.pid())) << "no JPEG was decoded";
    }
    EXPECT_FALSE(mapsFile("libgif", p.pid())) << "no GIF was decoded";
    EXPECT_FALSE(mapsFile("libchm", p.pid())) << "no help file was opened";
  }
}

TEST_F(ProcessTest, TwoProgramProcessesOnlyTheFirstRuns) {
  ChildProcess first(PRAVON_EXE, {}, simPcEnv());
  ASSERT_TRUE(first.started());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  auto startPageListed = [&] {
    for (const auto& w : windowsOf(first.pid()))
      if (w.title == "Printer Sharing Server Setup Wizard Version 1.22" && w.visible) return true;
    return false;
  };
  while (!startPageListed()) {
    ASSERT_TRUE(first.running()) << "the first copy ended";
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the first copy shows no start page";
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  ChildProcess second(PRAVON_EXE, {}, simPcEnv());
  ASSERT_TRUE(second.started());
  EXPECT_EQ(second.wait(20000), 0);
  EXPECT_TRUE(first.running()) << "the first copy goes on";
  EXPECT_TRUE(startPageListed());
}

TEST_F(ProcessTest, FindoraClosedOnYesAndDiscoveryWorks) {
  ChildProcess finder(FAKE_FINDER, {}, simPcEnv());
  ASSERT_TRUE(finder.started());
  ASSERT_TRUE(waitForWindow("Findora"));

  startWizard();
  auto box = ui.topBox();
  ASSERT_TRUE(box) << "no question about Findora";
  EXPECT_EQ(box->caption, "Information");
  EXPECT_EQ(box->text,
            "Please close the Tavo Findora utility\nbefore running the Printer Setup Wizard utility.\n"
            " Do you want to close the Tavo Findora utility now?");
  EXPECT_EQ(box->buttons, "YesNo");
  EXPECT_EQ(box->icon, "Question");
  EXPECT_EQ(box->owner, MainForm->Handle()) << "the start page's window owns the question";
  EXPECT_TRUE(ui.visibleForms().empty()) << "the question comes before any page";

  // The wizard gives the finder a second to go; let that second last until it has gone.
  int finderExit = -2;
  host::Clock::instance().schedule(ui.now() + 1, [&] { finderExit = finder.wait(10000); });
  ui.answerBox(IDYES);
  EXPECT_EQ(finderExit, 0) << "the finder did not quit on WM_CLOSE";
  ASSERT_TRUE(shown("MainForm"));
  EXPECT_TRUE(ui.openBoxes().empty());

  click("MainForm", "BtnNext");
  ASSERT_TRUE(sendFrom("127.0.0.7", replyDatagram(0x00010000, "Epson LQ-300")));
  ASSERT_TRUE(waitForServers(1)) << "the wizard does not receive on port 9999";
  ui.runFor(1000);
  EXPECT_EQ(caption("ZaviWizard", "LblIP"), "127.0.0.7");
}

TEST_F(ProcessTest, PortStillTakenAfterFindoraClosedRunsOnWithoutDiscovery) {
  ChildProcess finder(FAKE_FINDER, {}, simPcEnv());
  ASSERT_TRUE(finder.started());
  ASSERT_TRUE(waitForWindow("Findora"));
  startWizard();
  ASSERT_TRUE(ui.topBox());
  // Within the wizard's second, another program takes the port the finder let go.
  std::unique_ptr<PortHolder> other;
  host::Clock::instance().schedule(ui.now() + 1, [&] {
    finder.wait(10000);
    other = std::make_unique<PortHolder>();
  });
  ui.answerBox(IDYES);
  ASSERT_TRUE(other && other->held());
  auto box = ui.topBox();
  ASSERT_TRUE(box) << "the failed second bind is not reported";
  EXPECT_EQ(box->text, "Bind failed!!\n");
  EXPECT_EQ(box->caption, "Error");
  ui.answerBox(IDOK);
  ASSERT_TRUE(shown("MainForm"));
  click("MainForm", "Button1");
  ASSERT_TRUE(wizardEnded()) << "no receive thread on an unbound socket holds the program up";
  EXPECT_EQ(app().result(), 0);
}

TEST_F(ProcessTest, FindoraKeptOnNoEndsTheProgramBeforeAnyPage) {
  ChildProcess finder(FAKE_FINDER, {}, simPcEnv());
  ASSERT_TRUE(finder.started());
  ASSERT_TRUE(waitForWindow("Findora"));

  startWizard();
  ASSERT_TRUE(ui.topBox());
  ui.answerBox(IDNO);
  auto box = ui.topBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->caption, "Information");
  EXPECT_EQ(box->text,
            "We cannot run the Tavo Findora and\nPrinter Setup Wizard simultaneously\nPlease run the printer "
            "wizard later.");
  EXPECT_EQ(box->buttons, "OK");
  EXPECT_EQ(box->icon, "Question");
  EXPECT_EQ(box->owner, MainForm->Handle()) << "the start page's window owns the notice too";
  ui.answerBox(IDOK);

  ASSERT_TRUE(wizardEnded());
  EXPECT_TRUE(app().exitedProcess());
  EXPECT_EQ(app().result(), 0);
  EXPECT_EQ(vcl::Application->Forms().size(), 1u) << "no form after the start page was made";
  EXPECT_TRUE(ui.visibleForms().empty());
  EXPECT_TRUE(finder.running()) << "the finder was left alone";
}

TEST_F(ProcessTest, PortTakenWithoutFindoraRunsOnWithoutDiscovery) {
  PortHolder other;
  ASSERT_TRUE(other.held()) << "UDP port 9999 is in use on this machine";
  startWizard();
  auto box = ui.topBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->caption, "Error");
  EXPECT_EQ(box->text, "Bind failed!!\n");
  EXPECT_EQ(box->buttons, "OK");
  EXPECT_EQ(box->icon, "");
  ui.answerBox(IDOK);
  ASSERT_TRUE(shown("MainForm"));

  click("MainForm", "BtnNext");
  ui.runFor(1000);
  EXPECT_TRUE(visible("ZaviWizard", "PanelNotFound"));
  EXPECT_TRUE(filedServers().empty());
  click("ZaviWizard", "Button1");
  ASSERT_TRUE(wizardEnded());
  EXPECT_EQ(app().result(), 0);
}

}  // namespace
}  // namespace pravon_test
