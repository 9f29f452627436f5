// The main window's frame on the headless desktop: the Windows-version table and the refusal,
// the system menu and the About box with its version and closing rules, the help calls, the
// DPI and size rules, resizing and the keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/root.h"
#include "tunvia_fixture.h"
#include "vpn_dialer/Main.h"
#include "vpn_dialer/aboutdlg.h"
#include "win32/faults.h"
#include "win32/htmlhelp.h"
#include "win32/modules.h"
#include "win32/modules_host.h"
#include "win32/shell32.h"
#include "win32/user32.h"
#include "win32/user32_host.h"

namespace tunvia_test {
namespace {

constexpr const char* kHelpFile = "C:\\Program Files\\Tavo\\Tunvia\\Tunvia.chm";

struct OsCase {
  const char* name;
  DWORD platform, major, minor;
  int kind;
};
void PrintTo(const OsCase& c, std::ostream* os) { *os << c.name; }

class OsKindTable : public ::testing::TestWithParam<OsCase> {};

TEST_P(OsKindTable, VersionRecordGivesItsFamily) {
  const OsCase& c = GetParam();
  EXPECT_EQ(OsKindOf(c.platform, c.major, c.minor), c.kind);
}

INSTANTIATE_TEST_SUITE_P(Versions, OsKindTable,
                         ::testing::Values(OsCase{"Windows95", 1, 4, 0, 2}, OsCase{"Windows98", 1, 4, 10, 1},
                                           OsCase{"WindowsMe", 1, 4, 90, 0}, OsCase{"NineXMinor50", 1, 4, 50, 0},
                                           OsCase{"NineXMinor255", 1, 4, 255, 0}, OsCase{"NT4", 2, 4, 0, 3},
                                           OsCase{"Windows2000", 2, 5, 0, 4}, OsCase{"WindowsXP", 2, 5, 1, 4},
                                           OsCase{"NtMajor10", 2, 10, 0, 4}, OsCase{"NtMajor3", 2, 3, 51, 0},
                                           OsCase{"Win32s", 0, 3, 10, 5}, OsCase{"PlatformThree", 3, 5, 0, 5}),
                         [](const ::testing::TestParamInfo<OsCase>& p) { return std::string(p.param.name); });

struct SeededOs {
  const char* name;
  host::WindowsVersion version;
  int kind;  // -1: refused
};
void PrintTo(const SeededOs& c, std::ostream* os) { *os << c.name; }

class SeededVersions : public TunviaTest, public ::testing::WithParamInterface<SeededOs> {};

// Every Windows version the simulated PC knows: the four that run, the two that are refused
// with the box and exit code 1 before any form shows.
TEST_P(SeededVersions, RunOrAreRefused) {
  reseed(GetParam().version);
  startTunvia();
  if (GetParam().kind >= 0) {
    ASSERT_TRUE(reaches("FormMain"));
    EXPECT_EQ(OsKind, GetParam().kind);
    return;
  }
  auto box = ui.waitForBox();
  EXPECT_EQ(box.text, "Please run it only on Win98/Win ME/Win 2000/Win XP, thank you!");
  EXPECT_EQ(box.caption, "Error");
  EXPECT_EQ(box.icon, "Warning");
  EXPECT_TRUE(ui.visibleForms().empty());
  ui.answerBox(IDOK);
  ASSERT_TRUE(ended());
  EXPECT_TRUE(app().exitedProcess());
  EXPECT_EQ(app().result().value_or(-1), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, SeededVersions,
    ::testing::Values(SeededOs{"Windows95", host::WindowsVersion::Win95, -1},
                      SeededOs{"Windows98", host::WindowsVersion::Win98, 1},
                      SeededOs{"WindowsMe", host::WindowsVersion::WinMe, 0},
                      SeededOs{"NT4", host::WindowsVersion::NT4, -1},
                      SeededOs{"Windows2000", host::WindowsVersion::Win2000, 4},
                      SeededOs{"WindowsXP", host::WindowsVersion::WinXP, 4}),
    [](const ::testing::TestParamInfo<SeededOs>& p) { return std::string(p.param.name); });

TEST_F(TunviaTest, TheSystemMenuGetsTheAboutItem) {
  startToMainWindow();
  std::vector<win32::SystemMenuItem> items = win32::systemMenuItems(FormMain->Handle());
  ASSERT_GE(items.size(), 2u);
  EXPECT_TRUE(items[items.size() - 2].separator);
  EXPECT_EQ(items.back().id, IDM_ABOUT);
  EXPECT_EQ(items.back().text, "&About Tunvia...");
}

TEST_F(TunviaTest, TheAboutBoxShowsTheVersionFromTheBuildAndClosesOnEveryWay) {
  win32::setOwnVersion(1, 0, 0, 2);
  startToMainWindow();
  const auto mainForm = ui.form("FormMain");
  auto open = [&] {
    ui.sysCommand(mainForm, IDM_ABOUT);
    return shown("dialog1");
  };
  ASSERT_TRUE(open()) << "the About item goes through the window-procedure chain";
  EXPECT_EQ(caption("dialog1", "LabAppVer"), "Version 1.0.0.2");
  EXPECT_EQ(ui.text(ui.form("dialog1")), "About Tunvia");
  EXPECT_FALSE(ui.flag(mainForm, "Enabled")) << "modal";
  click("dialog1", "btnOK");
  EXPECT_FALSE(shown("dialog1"));
  for (int key : {VK_ESCAPE, VK_RETURN}) {
    ASSERT_TRUE(open());
    ui.key(ui.form("dialog1"), key);
    EXPECT_FALSE(shown("dialog1")) << key;
  }
  ASSERT_TRUE(open());
  ui.closeForm(ui.form("dialog1"));
  EXPECT_FALSE(shown("dialog1"));
  // The icon opens the web page; the box goes once another program takes the activation.
  ASSERT_TRUE(open());
  click("dialog1", "Image1");
  ui.doubleClick(ui.control("dialog1", "Image1"));
  EXPECT_TRUE(shown("dialog1"));
  std::vector<win32::ShellRequest> log = win32::shellLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].target, AboutWebAddress);
  EXPECT_EQ(std::string(AboutWebAddress).rfind("https://", 0), 0u);
  PostMessageA(dialog1->Handle(), WM_ACTIVATEAPP, 0, 0);
  ui.waitIdle();
  EXPECT_FALSE(shown("dialog1"));
  EXPECT_TRUE(shown("FormMain"));
}

TEST_F(TunviaTest, AProgramFileWithoutAVersionResourceShowsOneZeroZeroZero) {
  win32::clearOwnVersion();
  startToMainWindow();
  ui.sysCommand(ui.form("FormMain"), IDM_ABOUT);
  EXPECT_EQ(caption("dialog1", "LabAppVer"), "Version 1.0.0.0");
}

TEST_F(TunviaTest, AnUnreadableVersionResourceIsReportedAndTheFrameStillWorks) {
  win32::setOwnVersion(2, 1, 0, 7);
  startTunvia([] { win32::faults::fail("GetFileVersionInfoA", ERROR_NOT_ENOUGH_MEMORY, 1); });
  auto box = ui.waitForBox();
  EXPECT_EQ(box.text, "Win32 Error.  Code: 8.\nNot enough storage is available to process this command.");
  ui.answerBox(IDOK);
  ASSERT_TRUE(reaches("FormMain"));
  // The rest of the show ran: the column rule and the window-procedure chain.
  EXPECT_EQ(FormMain->ListView1->Columns->Items(2)->Width, 148);
  ui.sysCommand(ui.form("FormMain"), IDM_ABOUT);
  ASSERT_TRUE(shown("dialog1"));
  EXPECT_EQ(caption("dialog1", "LabAppVer"), "Version 1.0.0.1") << "the design text stays";
}

TEST_F(TunviaTest, F1AndHelpOpenTheMainTopicOfTheHelpFileBesideTheProgram) {
  startToMainWindow();
  ui.key(ui.control("FormMain", "ListView1"), VK_F1);
  click("FormMain", "bbtnHelp");
  std::vector<win32::HelpRequest> log = win32::helpLog();
  ASSERT_EQ(log.size(), 2u);
  for (const auto& r : log) {
    EXPECT_EQ(r.command, HH_HELP_CONTEXT);
    EXPECT_EQ(r.data, "2");
    EXPECT_EQ(r.file, kHelpFile);
  }
  // The help module comes from the system directory by its full path.
  char path[MAX_PATH] = {};
  GetModuleFileNameA(FormMain->HelpModule, path, sizeof path);
  EXPECT_STREQ(path, "C:\\WINDOWS\\system32\\hhctrl.ocx");
}

TEST_F(TunviaTest, WithoutTheHelpModuleOrItsEntryPointHelpDoesNothing) {
  for (const char* missing : {"LoadLibraryA", "GetProcAddress"}) {
    SCOPED_TRACE(missing);
    startTunvia([missing] { win32::faults::onCall("GetSystemDirectoryA", [missing] { win32::faults::fail(missing, ERROR_MOD_NOT_FOUND, 1); }); });
    ASSERT_TRUE(reaches("FormMain"));
    EXPECT_EQ(FormMain->HtmlHelpProc, nullptr);
    ui.key(ui.form("FormMain"), VK_F1);
    click("FormMain", "bbtnHelp");
    EXPECT_TRUE(win32::helpLog().empty());
    EXPECT_TRUE(ui.openBoxes().empty());
    click("FormMain", "btnClose");
    ASSERT_TRUE(ended());
    win32::faults::clear();
    vcl::ResetApplicationForTesting();
  }
}

TEST_F(TunviaTest, TheDesignSizeAndTheStatusColumnAt96PixelsPerInch) {
  startToMainWindow();
  const auto f = ui.form("FormMain");
  EXPECT_EQ(ui.integer(f, "Width"), 491);
  EXPECT_EQ(ui.integer(f, "Height"), 256);
  EXPECT_EQ(FormMain->ListView1->Columns->Items(2)->Width, 148);
}

TEST_F(TunviaTest, At120PixelsPerInchTheWindowGrowsBy50And30) {
  host::iniSet("machine", "PixelsPerInch", "120");
  startToMainWindow();
  const auto f = ui.form("FormMain");
  EXPECT_EQ(ui.integer(f, "Width"), 541);
  EXPECT_EQ(ui.integer(f, "Height"), 286);
  EXPECT_EQ(FormMain->ListView1->Width, 473 + 50) << "the list grows with the window through its anchors";
  EXPECT_EQ(FormMain->ListView1->Columns->Items(2)->Width, 148 + 50);
}

TEST_F(TunviaTest, ResizingKeepsTheButtonsAboveTheStatusBarAndTheListAboveTheButtons) {
  startToMainWindow();
  auto resize = [&](int w, int h) {
    desktop::Input in;
    in.kind = desktop::InputKind::Resize;
    in.element = ui.form("FormMain");
    in.index = w;
    in.extra = h;
    ui.post(in.element, in);
    ui.waitIdle();
  };
  for (auto [w, h] : {std::pair{600, 400}, std::pair{491, 200}, std::pair{700, 256}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    resize(w, h);
    const int statusTop = FormMain->StatusBar1->Top;
    for (auto* b : {FormMain->btnConnect, FormMain->btnEdit, FormMain->btnRemove, FormMain->btnClose})
      EXPECT_EQ(b->Top, statusTop - 33) << b->GetName().str();
    EXPECT_EQ(FormMain->bbtnHelp->Top, statusTop - 33);
    EXPECT_LE(FormMain->ListView1->Top + FormMain->ListView1->Height, FormMain->btnConnect->Top);
  }
  resize(491, 200);
  EXPECT_EQ(FormMain->ListView1->Top + FormMain->ListView1->Height, FormMain->btnConnect->Top - 5);
}

TEST_F(TunviaTest, EscEndsTheProgram) {
  startToMainWindow();
  ui.key(ui.control("FormMain", "ListView1"), VK_ESCAPE);
  ASSERT_TRUE(ended());
  EXPECT_EQ(app().result().value_or(-1), 0);
}

TEST_F(TunviaTest, ExitEndsTheProgramAndAltWithAnUnusedLetterDoesNothing) {
  startToMainWindow();
  ui.key(ui.control("FormMain", "ListView1"), 'Q', false, false, true);
  ui.key(ui.control("FormMain", "ListView1"), 'A', false, false, true);  // the hidden "&Add..." does not act
  EXPECT_TRUE(shown("FormMain"));
  EXPECT_EQ(ui.visibleForms().size(), 1u);
  ui.key(ui.control("FormMain", "ListView1"), 'X', false, false, true);
  ASSERT_TRUE(ended());
}

}  // namespace
}  // namespace tunvia_test
