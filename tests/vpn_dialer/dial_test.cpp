// Dials of Windows 98/Me on the virtual clock, driven by dial scripts: the status window, the
// error countdown and the automatic redial, the redial limit, the manual redial, the first-dial
// continuation, refused dials and the adapter warning of error 645.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dial_fixture.h"
#include "host/root.h"
#include "vpn_dialer/Main.h"
#include "vpn_dialer/Status.h"
#include "win32/beyond_windows.h"
#include "win32/faults.h"
#include "win32/user32.h"

namespace tunvia_test {
namespace {

const std::vector<std::string> kDefaultDialLines = {
    "Opening the port...",
    "Port has been opened successfully",
    "Connecting to the device...",
    "The device has connected successfully.",
    "All devices in the device chain have successfully connected.",
    "Verify your user name and password...",
    "Authenticated.",
    "Successful connection."};

class Win98Dial : public DialTest {
 protected:
  host::WindowsVersion version() const override { return host::WindowsVersion::Win98; }

  void SetUp() override {
    DialTest::SetUp();
    addEntry("Office VPN");
  }
  void start() {
    startToMainWindow();
    selectEntry("Office VPN");
  }
  // Redial settings as the system's dial-up networking keeps them.
  static void profile(const char* name, const std::string& bytes) {
    win32::ScopedHKey k;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "RemoteAccess\\Profile\\Office VPN", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, k.out(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(k.get(), name, 0, REG_BINARY, reinterpret_cast<const BYTE*>(bytes.data()),
                             static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
  }
  std::vector<std::string> lines() { return ui.list(ui.control("FormMain", "lboxMessages")); }
  std::string redialCaption() { return caption("FormStatus", "bbtnRedial"); }
  int dials() { return win32::faults::calls("RasDialA"); }
  void connectClick() { click("FormMain", "btnConnect"); }
};

TEST_F(Win98Dial, SuccessClosesTheStatusWindowAndLeavesTheConnectionUp) {
  start();
  connectClick();
  ASSERT_TRUE(shown("FormStatus"));
  EXPECT_EQ(ui.text(ui.form("FormStatus")), "Connecting to Office VPN");
  EXPECT_EQ(caption("FormStatus", "LabConnName"), "Connecting to Office VPN...");
  EXPECT_TRUE(visible("FormStatus", "Image2"));
  EXPECT_FALSE(visible("FormStatus", "Image1"));
  EXPECT_FALSE(enabled("FormStatus", "bbtnRedial"));
  ui.runFor(1000);
  EXPECT_EQ(caption("FormStatus", "LabStatus"), "Connecting to the device...");
  ui.runFor(2500);
  EXPECT_FALSE(shown("FormStatus"));
  EXPECT_EQ(lines(), kDefaultDialLines);
  EXPECT_EQ(connectedEntries(), std::vector<std::string>{"Office VPN"});
  EXPECT_EQ(stateOf("Office VPN"), RASCS_Connected);
  tick();
  EXPECT_EQ(statusBar(), "Virtual Private Connection: Office VPN");
  EXPECT_EQ(connectCaption(), "&HangUp");
  // LabStatus keeps its text into the next dial.
  EXPECT_EQ(caption("FormStatus", "LabStatus"), "Successful connection.");
}

TEST_F(Win98Dial, ErrorCountsDownFromTheRedialDelayAndRedials) {
  host::iniSet("dial:Office VPN", "steps", "100:0:0,200:2:678");
  profile("RedialWait", std::string("\x07\x00", 2));
  start();
  connectClick();
  ui.runFor(400);
  ASSERT_TRUE(shown("FormStatus"));
  EXPECT_EQ(caption("FormStatus", "LabStatus"), "Error 678 : There is no answer.");
  EXPECT_EQ(lines(), (std::vector<std::string>{"Opening the port...", "Error 678 : There is no answer."}));
  EXPECT_EQ(ui.text(ui.form("FormStatus")), "Error Connecting to Office VPN");
  EXPECT_TRUE(visible("FormStatus", "Image1"));
  EXPECT_FALSE(visible("FormStatus", "Image2"));
  EXPECT_TRUE(enabled("FormStatus", "bbtnRedial"));
  EXPECT_EQ(redialCaption(), "&Redial = 7");
  EXPECT_TRUE(connectedEntries().empty());  // the failed attempt is hung up
  ui.runFor(1000);
  EXPECT_EQ(redialCaption(), "&Redial = 6");
  EXPECT_EQ(dials(), 1);
  ui.runFor(6100);
  EXPECT_EQ(dials(), 2);  // at 0 the redial starts
  EXPECT_EQ(ui.text(ui.form("FormStatus")), "Connecting to Office VPN");
  EXPECT_EQ(lines(), std::vector<std::string>{"Opening the port..."});
  host::iniSet("dial:Office VPN", "steps", "");  // the next attempt connects
  ui.runFor(300);
  EXPECT_EQ(redialCaption(), "&Redial = 7");
  ui.runFor(7000);
  EXPECT_EQ(dials(), 3);
  ui.runFor(3500);
  EXPECT_FALSE(shown("FormStatus"));
  EXPECT_EQ(stateOf("Office VPN"), RASCS_Connected);
}

TEST_F(Win98Dial, RedialLimitOneRedialsOnceThenOnlyTheButtonRedials) {
  host::iniSet("dial:Office VPN", "steps", "100:0:0,100:2:678");
  profile("RedialAttempts", std::string("\x01", 1));
  start();
  connectClick();
  ui.runFor(300);
  EXPECT_EQ(redialCaption(), "&Redial = 5");
  ui.runFor(5000);
  EXPECT_EQ(dials(), 2);  // the one automatic redial
  ui.runFor(300);
  EXPECT_EQ(redialCaption(), "&Redial = 5");  // it failed: a countdown still runs...
  ui.runFor(5000);
  EXPECT_EQ(redialCaption(), "&Redial");  // ...and ends without a dial
  ui.runFor(10000);
  EXPECT_EQ(dials(), 2);
  EXPECT_EQ(redialCaption(), "&Redial");
  EXPECT_TRUE(enabled("FormStatus", "bbtnRedial"));
  click("FormStatus", "bbtnRedial");  // no limit on a click
  EXPECT_EQ(dials(), 3);
  EXPECT_EQ(RedialCount, 3);
}

TEST_F(Win98Dial, ManualRedialAtCountdownFiveWaitsOneSecondElseDialsAtOnce) {
  host::iniSet("dial:Office VPN", "steps", "100:0:0,100:2:678");
  start();
  connectClick();
  ui.runFor(300);
  ASSERT_EQ(redialCaption(), "&Redial = 5");
  click("FormStatus", "bbtnRedial");
  EXPECT_EQ(dials(), 1);
  click("FormStatus", "bbtnRedial");  // during the wait: ignored
  ui.runFor(999);
  EXPECT_EQ(dials(), 1);
  ui.runFor(2);
  EXPECT_EQ(dials(), 2);
  EXPECT_EQ(RedialCount, 1);
  ui.runFor(300);  // fails again: countdown from 5
  ui.runFor(1000);
  ASSERT_EQ(redialCaption(), "&Redial = 4");
  click("FormStatus", "bbtnRedial");
  EXPECT_EQ(dials(), 3);
  EXPECT_EQ(RedialCount, 2);
}

TEST_F(Win98Dial, CancelHangsUpTheDialUnderWay) {
  host::iniSet("dial:Office VPN", "steps", "0:0:0,10000:0x2000:0");  // a slow dial
  start();
  connectClick();
  ui.runFor(1000);
  EXPECT_EQ(connectedEntries(), std::vector<std::string>{"Office VPN"});
  click("FormStatus", "bbtnCancel");
  EXPECT_FALSE(shown("FormStatus"));
  EXPECT_TRUE(connectedEntries().empty());
  EXPECT_EQ(caption("FormStatus", "LabStatus"), "Dialing...");
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(statusBar(), "No Virtual Private Connection");
  ui.runFor(12000);
  EXPECT_TRUE(connectedEntries().empty());
}

TEST_F(Win98Dial, RefusedDialLeavesAnotherProcesssConnectionUp) {
  start();
  const std::uint32_t other = connect("Office VPN", "vpn", "Microsoft VPN Adapter", RASCS_Authenticate);
  connectClick();  // before the poll has seen it
  auto box = ui.topBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, "Another program is dialing the selected connection.");
  EXPECT_EQ(box->caption, "Error");
  EXPECT_EQ(box->icon, "Warning");
  ui.answerBox(IDOK);
  EXPECT_FALSE(shown("FormStatus"));
  ASSERT_EQ(host::ras::connections().size(), 1u);
  EXPECT_EQ(host::ras::connections()[0].handle, other);
}

TEST_F(Win98Dial, RefusedDialHangsUpOnlyThePortItTook) {
  host::iniSet("dial:Office VPN", "refuse", "633");
  connect("Dial-up ISP", "modem", "Standard 56000 bps Modem");
  start();
  connectClick();
  ASSERT_TRUE(ui.topBox());
  EXPECT_EQ(ui.topBox()->text, "Another program is dialing the selected connection.");
  ui.answerBox(IDOK);
  EXPECT_EQ(connectedEntries(), std::vector<std::string>{"Dial-up ISP"});
}

// The automatic connect of the default entry runs inside the first tick's report (a dial-up
// connection is up), so the ticks of its status window run nested inside that tick.
TEST_F(Win98Dial, AutomaticConnectKeepsThePollGoingInsideIt) {
  host::iniSet("dial:Office VPN", "steps", "0:0:0,2500:5:0,2500:0x2000:0");
  setString(HKEY_CURRENT_USER, "Software\\Tavo\\Tunvia", "DefaultEntry", "Office VPN");
  connect("Dial-up ISP", "modem", "Standard 56000 bps Modem");
  startToMainWindow();
  tick();
  ASSERT_TRUE(shown("FormStatus"));
  EXPECT_FALSE(AutoConnectPending);
  const std::string isp = "Dial-up ISP\tSuccessful connection.\tStandard 56000 bps Modem\tmodem";
  // Ticks inside the status window's loop keep the table going.
  auto runUntilRow = [&](const std::string& row) {
    for (int i = 0; i < 20 && (rows("lviewConnections").size() < 2 || rows("lviewConnections")[1] != row); ++i)
      ui.runFor(250);
    return rows("lviewConnections");
  };
  EXPECT_EQ(runUntilRow("Office VPN\tOpening the port...\tMicrosoft VPN Adapter\tvpn"),
            (std::vector<std::string>{isp, "Office VPN\tOpening the port...\tMicrosoft VPN Adapter\tvpn"}));
  EXPECT_EQ(statusBar(), "Virtual Private Connection: Office VPN");
  EXPECT_EQ(runUntilRow("Office VPN\tVerify your user name and password...\tMicrosoft VPN Adapter\tvpn")[1],
            "Office VPN\tVerify your user name and password...\tMicrosoft VPN Adapter\tvpn");
  EXPECT_TRUE(shown("FormStatus"));
  for (int i = 0; i < 20 && shown("FormStatus"); ++i) ui.runFor(250);
  EXPECT_FALSE(shown("FormStatus"));
  tick(2);  // the interrupted tick has finished; later ticks see both connections
  EXPECT_EQ(rows("lviewConnections"),
            (std::vector<std::string>{isp, "Office VPN\tSuccessful connection.\tMicrosoft VPN Adapter\tvpn"}));
  EXPECT_EQ(statuses({"Office VPN"}), std::vector<std::string>{"Connected"});
  EXPECT_EQ(dials(), 1);
}

struct WarningCase {
  const char* label;
  int classes;
  bool dialUpUp;
  int error;
  bool warned;
};

class AdapterWarning : public Win98Dial, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(AdapterWarning, Error645WithADialUpConnectionAndOneAdapterClass) {
  const WarningCase& c = GetParam();
  if (c.classes == 1) useOneDialUpClass();
  if (c.dialUpUp) connect("Dial-up ISP", "modem", "Standard 56000 bps Modem");
  host::iniSet("dial:Office VPN", "steps", "100:0:0,100:5:" + std::to_string(c.error));
  start();
  tick();  // the poll sees the dial-up connection
  connectClick();
  ui.runFor(300);
  EXPECT_EQ(shown("FormMessage"), c.warned);
  if (c.warned) {
    EXPECT_EQ(caption("FormStatus", "LabStatus"), "Error 645 : Internal authentication error.");
    click("FormMessage", "btnOK");
  }
  EXPECT_EQ(ui.text(ui.form("FormStatus")), "Error Connecting to Office VPN");
  EXPECT_EQ(stateOf("Office VPN"), 0xFFFFFFFFu);  // hung up after the warning
}

INSTANTIATE_TEST_SUITE_P(Conditions, AdapterWarning,
                         ::testing::Values(WarningCase{"Warned", 1, true, 645, true},
                                           WarningCase{"TwoAdapterClasses", 2, true, 645, false},
                                           WarningCase{"NoDialUpConnection", 1, false, 645, false},
                                           WarningCase{"AnotherError", 1, true, 691, false}),
                         [](const ::testing::TestParamInfo<WarningCase>& info) {
                           return std::string(info.param.label);
                         });

// The first-dial entry is dialled first, then the VPN entry in the same status window.
class FirstDial : public Win98Dial {
 protected:
  void SetUp() override {
    Win98Dial::SetUp();
    setDword(HKEY_CURRENT_USER, entryKey("Office VPN"), "FirstDial", 1);
    setString(HKEY_CURRENT_USER, entryKey("Office VPN"), "FDName", "Dial-up ISP");
  }
  // Connect, Yes to the question, and the credentials of the first-dial entry.
  void connectThroughTheQuestion() {
    connectClick();
    ASSERT_TRUE(shown("FormMessage3"));
    EXPECT_EQ(caption("FormMessage3", "Label1"),
              "To connect to \"Office VPN\", you must first be connected to \"Dial-up ISP\". Do you want to connect to "
              "\"Dial-up ISP\" now?");
    click("FormMessage3", "bbtnYes");
    ASSERT_TRUE(shown("FormDial"));
    EXPECT_EQ(caption("FormDial", "LabConnName"), "Dial-up ISP");
    ui.typeText(ui.control("FormDial", "edtUserName"), "alice");
    ui.typeText(ui.control("FormDial", "edtPassword"), "s3cret");
    click("FormDial", "bbtnDial");
    ASSERT_TRUE(shown("FormStatus"));
    EXPECT_EQ(ui.text(ui.form("FormStatus")), "Connecting to Dial-up ISP");
  }
};

TEST_F(FirstDial, DialsTheModemEntryThenTheVpnEntryInOneStatusWindow) {
  start();
  connectThroughTheQuestion();
  ui.runFor(3500);  // the modem entry is up: the same window goes on with the VPN entry
  ASSERT_TRUE(shown("FormStatus"));
  EXPECT_EQ(ui.text(ui.form("FormStatus")), "Connecting to Office VPN");
  EXPECT_FALSE(FormMain->FirstDialActive);
  EXPECT_EQ(RedialCount, 0);
  EXPECT_LE(lines().size(), 2u);  // the first dial's lines are gone
  ui.runFor(3500);
  EXPECT_FALSE(shown("FormStatus"));
  EXPECT_EQ(connectedEntries(), (std::vector<std::string>{"Dial-up ISP", "Office VPN"}));

  // HangUp with Yes ends both.
  tick();
  ASSERT_EQ(connectCaption(), "&HangUp");
  connectClick();
  auto box = ui.topBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, "Do you want to hang up the initial connection - \"Dial-up ISP\" ?");
  EXPECT_EQ(box->caption, "Confirmation");
  EXPECT_EQ(box->buttons, "YesNo");
  ui.answerBox(IDYES);
  EXPECT_TRUE(connectedEntries().empty());
}

TEST_F(FirstDial, CancelledCredentialsOfTheVpnEntryLeaveTheFirstConnectionUp) {
  setDword(HKEY_CURRENT_USER, entryKey("Office VPN"), "Prompt", 1);
  start();
  connectThroughTheQuestion();
  ui.runFor(3500);
  ASSERT_TRUE(shown("FormDial"));
  EXPECT_EQ(caption("FormDial", "LabConnName"), "Office VPN");
  click("FormDial", "bbtnCancel");
  ASSERT_TRUE(shown("FormStatus"));  // open on the first dial's last line
  EXPECT_EQ(caption("FormStatus", "LabStatus"), "Successful connection.");
  click("FormStatus", "bbtnCancel");
  EXPECT_FALSE(shown("FormStatus"));
  EXPECT_EQ(connectedEntries(), std::vector<std::string>{"Dial-up ISP"});
}

TEST_F(FirstDial, ARefusedContinuationLeavesTheStatusWindowOpenAndHangsUpNothing) {
  host::iniSet("dial:Office VPN", "refuse", "633");
  start();
  connectThroughTheQuestion();
  ui.runFor(3500);
  auto box = ui.topBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, "Another program is dialing the selected connection.");
  ui.answerBox(IDOK);
  ASSERT_TRUE(shown("FormStatus"));  // open with the dialling look
  EXPECT_EQ(ui.text(ui.form("FormStatus")), "Connecting to Office VPN");
  EXPECT_FALSE(enabled("FormStatus", "bbtnRedial"));
  EXPECT_FALSE(FormStatus->Dialing);
  click("FormStatus", "bbtnCancel");
  EXPECT_FALSE(shown("FormStatus"));
  EXPECT_EQ(connectedEntries(), std::vector<std::string>{"Dial-up ISP"});  // the refused port was freed
}

TEST_F(FirstDial, NoQuestionWhenTheFirstDialEntryIsAlreadyUp) {
  connect("Dial-up ISP", "modem", "Standard 56000 bps Modem");
  start();
  tick();
  connectClick();
  EXPECT_FALSE(shown("FormMessage3"));
  EXPECT_FALSE(shown("FormDial"));
  ASSERT_TRUE(shown("FormStatus"));
  EXPECT_EQ(ui.text(ui.form("FormStatus")), "Connecting to Office VPN");
}

}  // namespace
}  // namespace tunvia_test
