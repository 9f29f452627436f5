// The connection poll on the virtual clock: the hidden table of active connections, the flags,
// the status bar, the Connect/HangUp caption and the "Status" column, and the one automatic
// connect of the default entry.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dial_fixture.h"
#include "host/launcher.h"
#include "vpn_dialer/Main.h"
#include "win32/faults.h"

namespace tunvia_test {
namespace {

const char* const kNoVpn = "No Virtual Private Connection";
const std::string kIsp = "Dial-up ISP\tSuccessful connection.\tStandard 56000 bps Modem\tmodem";
const std::string kOffice = "Office VPN\tSuccessful connection.\tMicrosoft VPN Adapter\tvpn";
const std::string kBranch = "Branch VPN\tSuccessful connection.\tMicrosoft VPN Adapter\tvpn";

// One tick of a scenario: what changes in the shared table before it, and what the main window
// shows after it. The entry rows are "Branch VPN" and "Office VPN" (selected), in that order.
struct Tick {
  std::function<void()> change;
  std::vector<std::string> table;
  std::string statusBar;
  std::string caption;
  std::vector<std::string> statuses;
  bool vpn, dialUp;
};

struct Scenario {
  const char* label;
  std::vector<Tick> ticks;
};

const std::vector<std::string> kNone = {"Disconnected", "Disconnected"};

std::vector<Scenario> scenarios() {
  auto up = [](const char* entry, const char* type = "vpn", const char* device = "Microsoft VPN Adapter") {
    return [=] { DialTest::connect(entry, type, device); };
  };
  auto down = [](const char* entry) { return [=] { DialTest::disconnect(entry); }; };
  auto isp = up("Dial-up ISP", "modem", "Standard 56000 bps Modem");
  return {
      {"NoConnection",
       {{[] {}, {}, kNoVpn, "&Connect", kNone, false, false}, {[] {}, {}, kNoVpn, "&Connect", kNone, false, false}}},
      {"DialUpOnly", {{isp, {kIsp}, kNoVpn, "&Connect", kNone, false, true}}},
      {"VpnComesUpAndGoesWhileDialUpStays",
       {{isp, {kIsp}, kNoVpn, "&Connect", kNone, false, true},
        {up("Office VPN"), {kIsp, kOffice}, "Virtual Private Connection: Office VPN", "&HangUp",
         {"Disconnected", "Connected"}, true, true},
        {down("Office VPN"), {kIsp}, kNoVpn, "&Connect", kNone, false, true}}},
      {"TwoVpnsTheLastInTheTableIsConnected",
       {{up("Office VPN"), {kOffice}, "Virtual Private Connection: Office VPN", "&HangUp",
         {"Disconnected", "Connected"}, true, false},
        {up("Branch VPN"), {kOffice, kBranch}, "Virtual Private Connection: Branch VPN", "&Connect",
         {"Connected", "Disconnected"}, true, false},
        {down("Branch VPN"), {kOffice}, "Virtual Private Connection: Office VPN", "&HangUp",
         {"Disconnected", "Connected"}, true, false}}},
      {"NameBackInOtherCaseRewritesTheRowWhichLaterGoes",
       {{up("Office VPN"), {kOffice}, "Virtual Private Connection: Office VPN", "&HangUp",
         {"Disconnected", "Connected"}, true, false},
        {[] { DialTest::changeConnection("Office VPN", [](host::ras::Connection& c) { c.entry = "OFFICE VPN"; }); },
         {"OFFICE VPN\tSuccessful connection.\tMicrosoft VPN Adapter\tvpn"}, "Virtual Private Connection: OFFICE VPN",
         "&Connect", kNone, true, false},
        {down("OFFICE VPN"), {}, kNoVpn, "&Connect", kNone, false, false}}},
      {"StatusThatCannotBeReadCountsAsGone",
       {{up("Office VPN"), {kOffice}, "Virtual Private Connection: Office VPN", "&HangUp",
         {"Disconnected", "Connected"}, true, false},
        {[] { win32::faults::fail("RasGetConnectStatusA", ERROR_INVALID_HANDLE, -1); }, {}, kNoVpn, "&Connect", kNone,
         false, false},
        {[] { win32::faults::clear(); }, {kOffice}, "Virtual Private Connection: Office VPN", "&HangUp",
         {"Disconnected", "Connected"}, true, false}}},
      {"DialStillUnderWayShowsItsState",
       {{[] { DialTest::connect("Office VPN", "vpn", "Microsoft VPN Adapter", RASCS_Authenticate); },
         {"Office VPN\tVerify your user name and password...\tMicrosoft VPN Adapter\tvpn"},
         "Virtual Private Connection: Office VPN", "&HangUp", {"Disconnected", "Connected"}, true, false}}},
  };
}

class PollScenario : public DialTest, public ::testing::WithParamInterface<Scenario> {};

TEST_P(PollScenario, TableFlagsAndCaptionsFollowTheConnections) {
  addEntry("Office VPN");
  addEntry("Branch VPN");
  startToMainWindow();
  selectEntry("Office VPN");
  int n = 0;
  for (const Tick& t : GetParam().ticks) {
    SCOPED_TRACE("tick " + std::to_string(++n));
    t.change();
    tick();
    EXPECT_EQ(rows("lviewConnections"), t.table);
    EXPECT_EQ(statusBar(), t.statusBar);
    EXPECT_EQ(connectCaption(), t.caption);
    EXPECT_EQ(statuses({"Branch VPN", "Office VPN"}), t.statuses);
    EXPECT_EQ(VpnConnected, t.vpn);
    EXPECT_EQ(DialUpConnected, t.dialUp);
  }
}

INSTANTIATE_TEST_SUITE_P(Connections, PollScenario, ::testing::ValuesIn(scenarios()),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.label); });

using Poll = DialTest;

TEST_F(Poll, AConnectionThatKeepsItsStateIsNotRewritten) {
  addEntry("Office VPN");
  startToMainWindow();
  connect("Office VPN");
  tick();
  ASSERT_EQ(rows("lviewConnections"), std::vector<std::string>{kOffice});
  changeConnection("Office VPN", [](host::ras::Connection& c) { c.deviceName = "Another Adapter"; });
  tick(3);
  EXPECT_EQ(rows("lviewConnections"), std::vector<std::string>{kOffice});  // the device change goes unnoticed
  changeConnection("Office VPN", [](host::ras::Connection& c) { c.state = RASCS_Authenticated; });
  tick();
  EXPECT_EQ(rows("lviewConnections"),
            std::vector<std::string>{"Office VPN\tAuthenticated.\tAnother Adapter\tvpn"});  // a new state: all three
}

TEST_F(Poll, SelectionChangesTheCaptionOnlyAtTheNextTick) {
  addEntry("Office VPN");
  addEntry("Branch VPN");
  startToMainWindow();
  connect("Office VPN");
  selectEntry("Branch VPN");
  tick();
  EXPECT_EQ(connectCaption(), "&Connect");
  selectEntry("Office VPN");
  EXPECT_EQ(connectCaption(), "&Connect");
  tick();
  EXPECT_EQ(connectCaption(), "&HangUp");
}

// The automatic connect of the default entry (on XP: the system's dial-up program).
class AutoConnect : public DialTest {
 protected:
  int rasphoneStarts() {
    int n = 0;
    for (const auto& e : host::processLog())
      if (e.commandLine.rfind("rasphone.exe", 0) == 0) ++n;
    return n;
  }
};

TEST_F(AutoConnect, ConnectsTheDefaultEntryOnceInTheFirstTick) {
  addEntry("Office VPN");
  addEntry("Branch VPN");
  setString(HKEY_CURRENT_USER, "Software\\Tavo\\Tunvia", "DefaultEntry", "Office VPN");
  startToMainWindow();
  EXPECT_EQ(rasphoneStarts(), 0);
  tick();
  ASSERT_EQ(rasphoneStarts(), 1);
  EXPECT_EQ(host::processLog().back().commandLine, "rasphone.exe -d \"Office VPN\"");
  EXPECT_FALSE(AutoConnectPending);
  tick(5);  // the dial comes up; a connection that goes later is not redialled
  EXPECT_EQ(statusBar(), "Virtual Private Connection: Office VPN");
  disconnect("Office VPN");
  tick(3);
  EXPECT_EQ(rasphoneStarts(), 1);
}

TEST_F(AutoConnect, NoneWithoutADefaultRowOrWhileTheDefaultIsUp) {
  addEntry("Office VPN");
  setString(HKEY_CURRENT_USER, "Software\\Tavo\\Tunvia", "DefaultEntry", "Gone VPN");
  startToMainWindow();
  tick(3);
  EXPECT_EQ(rasphoneStarts(), 0);
  EXPECT_FALSE(AutoConnectPending);
}

TEST_F(AutoConnect, NoneWhenTheDefaultEntryIsAlreadyConnected) {
  addEntry("Office VPN");
  setString(HKEY_CURRENT_USER, "Software\\Tavo\\Tunvia", "DefaultEntry", "Office VPN");
  connect("Office VPN");
  startToMainWindow();
  tick(3);
  EXPECT_EQ(rasphoneStarts(), 0);
  EXPECT_EQ(connectCaption(), "&HangUp");
}

}  // namespace
}  // namespace tunvia_test
