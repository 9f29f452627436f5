// The connect and hang-up commands: the VPN-already-up refusal, the system's dial-up program
// on Windows 2000/XP, the first-dial question, the credentials dialog and its save-password
// flag, and the hang-up with its question about the first-dial connection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dial_fixture.h"
#include "host/launcher.h"
#include "host/root.h"
#include "vpn_dialer/Main.h"
#include "win32/beyond_windows.h"
#include "win32/faults.h"
#include "win32/htmlhelp.h"
#include "win32/user32.h"

namespace tunvia_test {
namespace {

const char* const kAlreadyUp =
    "You already have a VPN connection on the system. To use \"Office VPN\" to establish the VPN connection, you must "
    "disconnect that existing VPN connection.";

std::vector<std::string> rasphoneStarts() {
  std::vector<std::string> out;
  for (const auto& e : host::processLog())
    if (e.commandLine.rfind("rasphone.exe", 0) == 0) out.push_back(e.commandLine);
  return out;
}

class XpConnect : public DialTest {
 protected:
  void SetUp() override {
    DialTest::SetUp();
    addEntry("Office VPN");
  }
};

TEST_F(XpConnect, StartsTheDialUpProgramWhichConnectsAndArmsTheRouteStep) {
  startToMainWindow();
  selectEntry("Office VPN");
  click("FormMain", "btnConnect");
  EXPECT_EQ(rasphoneStarts(), std::vector<std::string>{"rasphone.exe -d \"Office VPN\""});
  EXPECT_TRUE(RoutesPending);
  EXPECT_FALSE(shown("FormStatus"));
  ui.runFor(3100);  // the dial-up program's dial is up
  tick();
  EXPECT_FALSE(RoutesPending);  // the first report armed the route step
  EXPECT_EQ(statuses({"Office VPN"}), std::vector<std::string>{"Connected"});
  EXPECT_EQ(connectCaption(), "&HangUp");
  click("FormMain", "btnConnect");  // HangUp: no question on this family
  EXPECT_TRUE(ui.openBoxes().empty());
  EXPECT_EQ(statusBar(), "No Virtual Private Connection");
  EXPECT_TRUE(connectedEntries().empty());
  tick();
  EXPECT_EQ(connectCaption(), "&Connect");
}

TEST_F(XpConnect, ANameWithAByteAbove0x7FStartsTheProgramAlone) {
  addEntry("B\xfcro VPN");
  startToMainWindow();
  selectEntry("B\xfcro VPN");
  click("FormMain", "btnConnect");
  EXPECT_EQ(rasphoneStarts(), std::vector<std::string>{"rasphone.exe"});
  EXPECT_TRUE(RoutesPending);
}

TEST_F(XpConnect, AVpnAlreadyUpIsRefusedWithAWarning) {
  addEntry("Branch VPN");
  connect("Branch VPN");
  startToMainWindow();
  tick();
  selectEntry("Office VPN");
  click("FormMain", "btnConnect");
  auto box = ui.topBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, kAlreadyUp);
  EXPECT_EQ(box->caption, "Warning");
  EXPECT_EQ(box->icon, "Warning");
  ui.answerBox(IDOK);
  EXPECT_TRUE(rasphoneStarts().empty());
  EXPECT_FALSE(RoutesPending);
}

TEST_F(XpConnect, TheNewConnectionRowDoesNothing) {
  startToMainWindow();
  selectEntry("Make New Connection");
  FormMain->btnConnectClick(nullptr);  // the button is disabled there; a direct call does nothing either
  EXPECT_TRUE(rasphoneStarts().empty());
  EXPECT_TRUE(ui.openBoxes().empty());
}

class Win98Connect : public DialTest {
 protected:
  host::WindowsVersion version() const override { return host::WindowsVersion::Win98; }
  void SetUp() override {
    DialTest::SetUp();
    addEntry("Office VPN");
    setDword(HKEY_CURRENT_USER, entryKey("Office VPN"), "FirstDial", 1);
    setString(HKEY_CURRENT_USER, entryKey("Office VPN"), "FDName", "Dial-up ISP");
  }
  void start() {
    startToMainWindow();
    selectEntry("Office VPN");
  }
  int dials() { return win32::faults::calls("RasDialA"); }
  bool showMessageFirstDialIsZero() {
    win32::ScopedHKey k;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Tavo\\Tunvia", 0, KEY_READ, k.out()) != ERROR_SUCCESS) return false;
    DWORD type = 0, value = 7, size = sizeof value;
    return RegQueryValueExA(k.get(), "ShowMessageFirstDial", nullptr, &type, reinterpret_cast<BYTE*>(&value),
                            &size) == ERROR_SUCCESS &&
           type == REG_DWORD && value == 0;
  }
  bool passwordStored(const char* entry) {
    RASDIALPARAMSA p{};
    p.dwSize = sizeof p;
    win32::putField(p.szEntryName, entry);
    BOOL has = FALSE;
    EXPECT_EQ(RasGetEntryDialParamsA(nullptr, &p, &has), 0u);
    return has != FALSE;
  }
};

TEST_F(Win98Connect, AVpnAlreadyUpIsRefusedHereToo) {
  addEntry("Branch VPN");
  connect("Branch VPN");
  start();
  tick();
  click("FormMain", "btnConnect");
  ASSERT_TRUE(ui.topBox());
  EXPECT_EQ(ui.topBox()->text, kAlreadyUp);
  ui.answerBox(IDOK);
  EXPECT_FALSE(shown("FormMessage3"));
  EXPECT_EQ(dials(), 0);
}

struct QuestionCase {
  const char* label;
  int value;  // -1: absent
  bool asked;
};

class FirstDialQuestion : public Win98Connect, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(FirstDialQuestion, AskedWhenAbsentOrOne) {
  if (GetParam().value >= 0)
    setDword(HKEY_CURRENT_USER, "Software\\Tavo\\Tunvia", "ShowMessageFirstDial", static_cast<DWORD>(GetParam().value));
  start();
  click("FormMain", "btnConnect");
  EXPECT_EQ(shown("FormMessage3"), GetParam().asked);
  if (GetParam().asked) click("FormMessage3", "bbtnYes");
  ASSERT_TRUE(shown("FormDial"));  // the first-dial entry always asks for credentials
  EXPECT_EQ(caption("FormDial", "LabConnName"), "Dial-up ISP");
}

INSTANTIATE_TEST_SUITE_P(ShowMessageFirstDial, FirstDialQuestion,
                         ::testing::Values(QuestionCase{"Absent", -1, true}, QuestionCase{"One", 1, true},
                                           QuestionCase{"Zero", 0, false}, QuestionCase{"Two", 2, false}),
                         [](const ::testing::TestParamInfo<QuestionCase>& info) {
                           return std::string(info.param.label);
                         });

TEST_F(Win98Connect, NoWithTheBoxTickedWritesNothingAndDialsNothing) {
  start();
  click("FormMain", "btnConnect");
  ASSERT_TRUE(shown("FormMessage3"));
  ui.check(ui.control("FormMessage3", "CheckBox1"), true);
  click("FormMessage3", "bbtnNo");
  EXPECT_FALSE(shown("FormDial"));
  EXPECT_EQ(dials(), 0);
  EXPECT_FALSE(showMessageFirstDialIsZero());
}

TEST_F(Win98Connect, YesWithTheBoxTickedStopsTheQuestion) {
  start();
  click("FormMain", "btnConnect");
  ui.check(ui.control("FormMessage3", "CheckBox1"), true);
  click("FormMessage3", "bbtnYes");
  EXPECT_TRUE(showMessageFirstDialIsZero());
  click("FormDial", "bbtnCancel");
  EXPECT_EQ(dials(), 0);
  click("FormMain", "btnConnect");
  EXPECT_FALSE(shown("FormMessage3"));
  EXPECT_TRUE(shown("FormDial"));
}

TEST_F(Win98Connect, SavePasswordDecidesWhetherThePasswordIsKept) {
  start();
  click("FormMain", "btnConnect");
  click("FormMessage3", "bbtnYes");
  EXPECT_TRUE(ui.flag(ui.control("FormDial", "CheckBoxSP"), "Checked"));  // ticked while enabled
  ui.typeText(ui.control("FormDial", "edtUserName"), std::string(300, 'u'));
  ui.typeText(ui.control("FormDial", "edtPassword"), "kept");
  click("FormDial", "bbtnDial");
  EXPECT_TRUE(passwordStored("Dial-up ISP"));
  RASDIALPARAMSA p{};
  p.dwSize = sizeof p;
  win32::putField(p.szEntryName, "Dial-up ISP");
  BOOL has = FALSE;
  ASSERT_EQ(RasGetEntryDialParamsA(nullptr, &p, &has), 0u);
  EXPECT_EQ(std::string(p.szUserName), std::string(256, 'u'));  // cut to 256
  click("FormStatus", "bbtnCancel");

  click("FormMain", "btnConnect");
  click("FormMessage3", "bbtnYes");
  EXPECT_EQ(ui.text(ui.control("FormDial", "edtPassword"), "Text"), "kept");  // the stored credentials
  ui.check(ui.control("FormDial", "CheckBoxSP"), false);
  click("FormDial", "bbtnDial");
  EXPECT_FALSE(passwordStored("Dial-up ISP"));
  click("FormStatus", "bbtnCancel");
}

TEST_F(Win98Connect, CredentialsDialogKeys) {
  start();
  click("FormMain", "btnConnect");
  click("FormMessage3", "bbtnYes");
  ASSERT_TRUE(shown("FormDial"));
  const auto user = ui.control("FormDial", "edtUserName");
  ui.key(user, VK_F1);
  std::vector<win32::HelpRequest> help = win32::helpLog();
  ASSERT_EQ(help.size(), 1u);
  EXPECT_EQ(help[0].data, "6");
  ui.key(ui.form("FormDial"), 'A', false, false, true);  // Alt+A: the password edit
  EXPECT_EQ(ui.text(ui.form("FormDial"), "ActiveControl"), "edtPassword");
  ui.key(ui.form("FormDial"), 'U', false, false, true);
  EXPECT_EQ(ui.text(ui.form("FormDial"), "ActiveControl"), "edtUserName");
  ui.typeText(user, "bob");
  ui.key(user, VK_RETURN);  // Enter in an edit connects
  EXPECT_FALSE(shown("FormDial"));
  EXPECT_TRUE(shown("FormStatus"));
  EXPECT_EQ(ui.text(ui.control("FormMain", "editUserName"), "Text"), "bob");
  click("FormStatus", "bbtnCancel");
  click("FormMain", "btnConnect");
  click("FormMessage3", "bbtnYes");
  ui.key(ui.control("FormDial", "edtUserName"), VK_ESCAPE);  // Esc cancels
  EXPECT_FALSE(shown("FormDial"));
  EXPECT_FALSE(shown("FormStatus"));
}

TEST_F(Win98Connect, HangUpAsksAboutTheFirstDialConnectionAndNoLeavesItUp) {
  connect("Dial-up ISP", "modem", "Standard 56000 bps Modem");
  connect("Office VPN");
  start();
  tick();
  ASSERT_EQ(connectCaption(), "&HangUp");
  click("FormMain", "btnConnect");
  auto box = ui.topBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, "Do you want to hang up the initial connection - \"Dial-up ISP\" ?");
  EXPECT_EQ(box->icon, "Question");
  ui.answerBox(IDNO);
  EXPECT_EQ(connectedEntries(), std::vector<std::string>{"Dial-up ISP"});
  EXPECT_TRUE(ui.openBoxes().empty());
}

TEST_F(Win98Connect, HangUpWithoutAFirstDialConnectionAsksNothing) {
  connect("Office VPN");
  start();
  tick();
  click("FormMain", "btnConnect");
  EXPECT_TRUE(ui.openBoxes().empty());
  EXPECT_TRUE(connectedEntries().empty());
}

}  // namespace
}  // namespace tunvia_test
