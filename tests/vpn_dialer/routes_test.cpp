// The route step: from the adapters and the forward table of the simulated PC to the route
// commands started (processes.log) and the routes they added.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/launcher.h"
#include "host/net.h"
#include "host/root.h"
#include "tunvia_fixture.h"
#include "vpn_dialer/Main.h"
#include "win32/faults.h"

namespace tunvia_test {
namespace {

constexpr const char* kLan = "Intel(R) PRO/100 Network Connection";

std::string add(const std::string& rest) { return "command.com /c route add " + rest; }

// The route commands started, in order, each with what the route command made of it.
struct Started {
  std::vector<std::string> lines, notes;
};
Started routeStarts() {
  Started s;
  for (const host::ProcessLogEntry& e : host::processLog()) {
    if (e.commandLine.rfind("command.com", 0) != 0) continue;
    s.lines.push_back(e.commandLine);
    s.notes.push_back(e.note);
    EXPECT_EQ(e.showCommand, 0) << "a route command in a shown window";  // SW_HIDE
  }
  return s;
}

struct RouteCase {
  const char* label;
  std::vector<std::string> adapters;  // host.ini [adapters] lines: name,description,address,mask,gateway
  std::vector<std::string> routes;    // net/routes lines (none: the table the adapters make)
  std::vector<std::string> commands;
};

void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.label; }

class RouteStepRun : public TunviaTest, public ::testing::WithParamInterface<RouteCase> {};

// The step as the route timer runs it, with the dial-up adapter of a connection up at 10.0.0.5.
TEST_P(RouteStepRun, StartsTheRouteCommands) {
  const RouteCase& c = GetParam();
  for (std::size_t i = 0; i < c.adapters.size(); ++i) host::iniSet("adapters", "adapter" + std::to_string(i + 1), c.adapters[i]);
  if (!c.routes.empty()) {
    std::ofstream out(root() / "net" / "routes");
    out << "# destination mask next-hop interface metric type protocol\n";
    for (const std::string& line : c.routes) out << line << "\n";
  }
  host::net::setPppAdapter(0, 0x0A000005);
  startToMainWindow();
  FormMain->TimerConnActTimer(nullptr);
  ui.waitIdle();
  EXPECT_EQ(routeStarts().lines, c.commands);
  EXPECT_TRUE(ui.openBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Tables, RouteStepRun,
    ::testing::Values(
        RouteCase{"OneLanAdapter",
                  {std::string("eth0,") + kLan + ",192.168.1.23,255.255.255.0,192.168.1.1"},
                  {},
                  {add("192.168.1.0 MASK 255.255.255.0 10.0.0.5 METRIC 1"),
                   add("192.168.1.0 MASK 255.255.255.0 192.168.1.23 METRIC 2")}},
        RouteCase{"FourthOctetMasked",
                  {std::string("eth0,") + kLan + ",172.16.5.200,255.255.255.128,"},
                  {},
                  {add("172.16.5.128 MASK 255.255.255.128 10.0.0.5 METRIC 1"),
                   add("172.16.5.128 MASK 255.255.255.128 172.16.5.200 METRIC 2")}},
        RouteCase{"HostMaskGivesNothing", {std::string("eth0,") + kLan + ",172.16.5.200,255.255.255.255,"}, {}, {}},
        RouteCase{"AdapterWithoutAddress", {std::string("eth0,") + kLan + ",,,"}, {}, {}},
        RouteCase{"TwoAddressesOneNetwork",
                  {std::string("eth0,") + kLan + ",192.168.1.23,255.255.255.0,", std::string("eth0,") + kLan +
                   ",192.168.1.24,255.255.255.0,"},
                  {},
                  // The adapters' table holds a route to the network from each address; both
                  // name the interface by its first address.
                  {add("192.168.1.0 MASK 255.255.255.0 10.0.0.5 METRIC 1"),
                   add("192.168.1.0 MASK 255.255.255.0 10.0.0.5 METRIC 1"),
                   add("192.168.1.0 MASK 255.255.255.0 192.168.1.23 METRIC 2"),
                   add("192.168.1.0 MASK 255.255.255.0 192.168.1.23 METRIC 2")}},
        // A route whose interface has no address is left out and the listing goes on; routes
        // through the dial-up adapter or of metric 2 are never copied.
        RouteCase{"ForwardTableRows",
                  {std::string("eth0,") + kLan + ",192.168.1.23,255.255.255.0,"},
                  {"192.168.1.0 255.255.255.0 192.168.1.9 99 1 4 3", "192.168.1.0 255.255.255.0 10.0.0.5 65536 1 4 3",
                   "192.168.1.0 255.255.255.0 192.168.1.23 2 2 3 2", "192.168.1.0 255.255.255.0 192.168.1.23 2 1 3 2"},
                  {add("192.168.1.0 MASK 255.255.255.0 10.0.0.5 METRIC 1"),
                   add("192.168.1.0 MASK 255.255.255.0 192.168.1.23 METRIC 2")}}),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.label); });

class RouteStepTest : public TunviaTest {
 protected:
  void SetUp() override {
    TunviaTest::SetUp();
    host::iniSet("adapters", "adapter1", std::string("eth0,") + kLan + ",192.168.1.23,255.255.255.0,192.168.1.1");
  }
};

TEST_F(RouteStepTest, TheCommandsAddTheRoutesAndTheTimerIsOneShot) {
  host::net::setPppAdapter(0, 0x0A000005);
  startToMainWindow();
  FormMain->TimerConnActTimer(nullptr);
  ui.waitIdle();
  Started s = routeStarts();
  EXPECT_EQ(s.notes, (std::vector<std::string>{"route added", "route added"}));
  bool viaDialUp = false, copy = false;
  for (const host::net::Route& r : host::net::routes()) {
    viaDialUp = viaDialUp || (r.dest == 0xC0A80100 && r.nextHop == 0x0A000005 && r.metric == 1);
    copy = copy || (r.dest == 0xC0A80100 && r.nextHop == 0xC0A80117 && r.metric == 2);
  }
  EXPECT_TRUE(viaDialUp);
  EXPECT_TRUE(copy);
  EXPECT_FALSE(FormMain->TimerConnAct->Enabled);
  ui.runFor(20000);
  EXPECT_EQ(routeStarts().lines.size(), 2u);  // no second step without a new arming
}

TEST_F(RouteStepTest, NoDialUpAdapterStartsNothing) {
  startToMainWindow();
  FormMain->TimerConnActTimer(nullptr);
  ui.waitIdle();
  EXPECT_TRUE(routeStarts().lines.empty());
}

TEST_F(RouteStepTest, UnreadableTablesStartNoCopies) {
  host::net::setPppAdapter(0, 0x0A000005);
  startToMainWindow();
  // The forward table cannot be read: the LAN pass still runs, there is nothing to copy.
  win32::faults::fail("GetIpForwardTable", ERROR_NOT_SUPPORTED);
  FormMain->TimerConnActTimer(nullptr);
  ui.waitIdle();
  EXPECT_EQ(routeStarts().lines, std::vector<std::string>{add("192.168.1.0 MASK 255.255.255.0 10.0.0.5 METRIC 1")});
  EXPECT_EQ(FormMain->ListViewRoute->Items->Count(), 0);

  // Nor the address table: no route is listed, so again no copy (and not the earlier rows).
  win32::faults::fail("GetIpAddrTable", ERROR_NOT_SUPPORTED);
  FormMain->TimerConnActTimer(nullptr);
  ui.waitIdle();
  EXPECT_EQ(routeStarts().lines.size(), 2u);
  EXPECT_EQ(FormMain->ListViewRoute->Items->Count(), 0);

  // The adapters cannot be read: nothing at all.
  win32::faults::fail("GetAdaptersInfo", ERROR_NOT_SUPPORTED);
  FormMain->TimerConnActTimer(nullptr);
  ui.waitIdle();
  EXPECT_EQ(routeStarts().lines.size(), 2u);
  EXPECT_EQ(FormMain->cbAdapterList->Items->GetCount(), 0);
}

}  // namespace
}  // namespace tunvia_test
