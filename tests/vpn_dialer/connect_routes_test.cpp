// The wizard and the route step on the road a user takes on Windows XP: a new entry connected
// at once, and five seconds after a connection comes up the routes through its adapter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/launcher.h"
#include "host/net.h"
#include "host/root.h"
#include "wizard_steps.h"

namespace tunvia_test {
namespace {

std::vector<std::string> startsOf(const std::string& program) {
  std::vector<std::string> out;
  for (const host::ProcessLogEntry& e : host::processLog())
    if (e.commandLine.rfind(program, 0) == 0) out.push_back(e.commandLine);
  return out;
}

using ConnectRoad = WizardSteps;

TEST_F(ConnectRoad, ConnectNowDialsTheNewEntryAndItsCheckStaysAsLeft) {
  startToMainWindow();
  openWizard();
  reachPage(5);
  EXPECT_TRUE(checked("FormWizard", "CheckBoxC"));
  click("FormWizard", "BitBtn4");
  ASSERT_FALSE(shown("FormWizard")) << boxes();
  EXPECT_EQ(startsOf("rasphone.exe"), std::vector<std::string>{"rasphone.exe -d \"Office VPN\""});

  openWizard();
  reachPage(5, "Branch VPN");
  setChecked("FormWizard", "CheckBoxC", false);
  click("FormWizard", "BitBtn4");
  EXPECT_EQ(startsOf("rasphone.exe").size(), 1u);  // not dialled
  openWizard();
  reachPage(5, "Third VPN");
  EXPECT_FALSE(checked("FormWizard", "CheckBoxC"));  // kept from the last showing
  click("FormWizard", "BitBtn3");
  EXPECT_EQ(startsOf("rasphone.exe").size(), 1u);
}

TEST_F(ConnectRoad, FiveSecondsAfterTheConnectionComesUpTheRoutesAreAdded) {
  host::iniSet("adapters", "adapter1", "eth0,Intel(R) PRO/100 Network Connection,192.168.1.23,255.255.255.0,192.168.1.1");
  startToMainWindow();
  clickRow(rowOf("Tavo Office VPN"));
  click("FormMain", "btnConnect");
  ui.runFor(4000);  // the dial is up (10.8.0.2) and the poll has seen it
  EXPECT_TRUE(startsOf("command.com").empty());
  ui.runFor(5000);
  EXPECT_EQ(startsOf("command.com"),
            (std::vector<std::string>{"command.com /c route add 192.168.1.0 MASK 255.255.255.0 10.8.0.2 METRIC 1",
                                      "command.com /c route add 192.168.1.0 MASK 255.255.255.0 192.168.1.23 METRIC 2"}));
  int added = 0;
  for (const host::net::Route& r : host::net::routes())
    if (r.dest == 0xC0A80100 && (r.nextHop == 0x0A080002 || r.metric == 2)) ++added;
  EXPECT_EQ(added, 2);
  // Hanging up leaves them; no second step comes without a new connect.
  click("FormMain", "btnConnect");
  ui.runFor(10000);
  EXPECT_EQ(startsOf("command.com").size(), 2u);
  added = 0;
  for (const host::net::Route& r : host::net::routes())
    if (r.dest == 0xC0A80100 && (r.nextHop == 0x0A080002 || r.metric == 2)) ++added;
  EXPECT_EQ(added, 2);
}

}  // namespace
}  // namespace tunvia_test
