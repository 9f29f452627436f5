// The route step's commands from the adapter and route tables, as a table of cases.
#include "vpn_dialer/routestep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const kPpp = "WAN (PPP/SLIP) Interface";
const char* const kLan = "Intel(R) PRO/100 Network Connection";

std::string add(const std::string& rest) { return "command.com /c route add " + rest; }

struct RouteCase {
  const char* label;
  std::vector<AdapterRow> adapters;
  std::vector<RouteRow> routes;
  std::vector<std::string> commands;
};

class RouteStep : public ::testing::TestWithParam<RouteCase> {};

TEST_P(RouteStep, StartsTheseCommandsInOrder) {
  EXPECT_EQ(RouteCommands(GetParam().adapters, GetParam().routes), GetParam().commands);
}

const RouteRow kLanRoute = {"192.168.1.0", "255.255.255.0", "192.168.1.23", "192.168.1.23", "1"};

INSTANTIATE_TEST_SUITE_P(
    Tables, RouteStep,
    ::testing::Values(
        RouteCase{"OneLanAdapterAndItsRoute",
                  {{kLan, "192.168.1.23", "255.255.255.0"}, {kPpp, "10.0.0.5", "255.255.255.255"}},
                  {kLanRoute, {"127.0.0.0", "255.0.0.0", "127.0.0.1", "127.0.0.1", "1"}},
                  {add("192.168.1.0 MASK 255.255.255.0 10.0.0.5 METRIC 1"),
                   add("192.168.1.0 MASK 255.255.255.0 192.168.1.23 METRIC 2")}},
        RouteCase{"DialUpRowFirstInTheTable",
                  {{kPpp, "10.0.0.5", "255.255.255.255"}, {kLan, "192.168.1.23", "255.255.255.0"}},
                  {},
                  {add("192.168.1.0 MASK 255.255.255.0 10.0.0.5 METRIC 1")}},
        RouteCase{"TwoAddressesInOneNetwork",
                  {{kLan, "192.168.1.23", "255.255.255.0"},
                   {kLan, "192.168.1.24", "255.255.255.0"},
                   {kPpp, "10.0.0.5", "255.255.255.255"}},
                  {kLanRoute},
                  {add("192.168.1.0 MASK 255.255.255.0 10.0.0.5 METRIC 1"),
                   add("192.168.1.0 MASK 255.255.255.0 10.0.0.5 METRIC 1"),
                   add("192.168.1.0 MASK 255.255.255.0 192.168.1.23 METRIC 2")}},
        // The network is the address AND its mask in all four octets.
        RouteCase{"FourthOctetIsMasked",
                  {{kLan, "10.1.2.200", "255.255.255.128"}, {kPpp, "10.0.0.5", "255.255.255.255"}},
                  {{"10.1.2.128", "255.255.255.128", "10.1.2.200", "10.1.2.200", "1"},
                   {"10.1.2.0", "255.255.255.128", "10.1.2.200", "10.1.2.200", "1"}},
                  {add("10.1.2.128 MASK 255.255.255.128 10.0.0.5 METRIC 1"),
                   add("10.1.2.128 MASK 255.255.255.128 10.1.2.200 METRIC 2")}},
        RouteCase{"HostMaskGivesNoRoute",
                  {{kLan, "10.1.2.200", "255.255.255.255"}, {kPpp, "10.0.0.5", "255.255.255.255"}},
                  {{"10.1.2.200", "255.255.255.255", "127.0.0.1", "10.1.2.200", "1"}},
                  {}},
        RouteCase{"AdapterWithoutAddress",
                  {{kLan, "0.0.0.0", "0.0.0.0"}, {kPpp, "10.0.0.5", "255.255.255.255"}},
                  {},
                  {}},
        RouteCase{"LaterDialUpRowsAreNoLanRows",
                  {{kPpp, "10.0.0.5", "255.255.255.255"},
                   {kPpp, "10.0.0.9", "255.255.255.0"},
                   {kLan, "172.16.4.1", "255.255.0.0"}},
                  {{"172.16.0.0", "255.255.0.0", "172.16.4.1", "172.16.4.1", "1"}},
                  {add("172.16.0.0 MASK 255.255.0.0 10.0.0.5 METRIC 1"),
                   add("172.16.0.0 MASK 255.255.0.0 172.16.4.1 METRIC 2")}},
        RouteCase{"RoutesThroughTheDialUpOrWithHigherMetricAreNotCopied",
                  {{kLan, "192.168.1.23", "255.255.255.0"}, {kPpp, "10.0.0.5", "255.255.255.255"}},
                  {{"192.168.1.0", "255.255.255.0", "10.0.0.5", "10.0.0.5", "1"},
                   {"192.168.1.0", "255.255.255.0", "192.168.1.23", "192.168.1.23", "2"},
                   {"192.168.1.0", "255.255.255.0", "192.168.1.23", "192.168.1.23", "11"},
                   {"192.168.0.0", "255.255.0.0", "192.168.1.23", "192.168.1.23", "1"}},
                  {add("192.168.1.0 MASK 255.255.255.0 10.0.0.5 METRIC 1")}},
        RouteCase{"NoDialUpRow",
                  {{kLan, "192.168.1.23", "255.255.255.0"}},
                  {kLanRoute},
                  {}},
        RouteCase{"DialUpRowWithoutAddress",
                  {{kPpp, "0.0.0.0", "0.0.0.0"}, {kLan, "192.168.1.23", "255.255.255.0"}},
                  {kLanRoute},
                  {}},
        RouteCase{"DialUpAddressNoDottedQuad",
                  {{kPpp, "10.0.0.5 & del x", "255.255.255.255"}, {kLan, "192.168.1.23", "255.255.255.0"}},
                  {kLanRoute},
                  {}},
        // Texts that do not read as four numbers never reach a command line; the rows after
        // them still count.
        RouteCase{"UnreadableRowsAreSkipped",
                  {{kLan, "192.168.1.23 & format c:", "255.255.255.0"},
                   {kLan, "192.168.2.5", "255.255.255.0 & x"},
                   {kLan, "192.168.001.5", "255.255.255.0"},
                   {kLan, "192.168.3.7", "255.255.255.0"},
                   {kPpp, "10.0.0.5", "255.255.255.255"}},
                  {{"192.168.3.0 & y", "255.255.255.0", "", "192.168.3.7", "1"},
                   {"192.168.3.0", "255.255.255.0", "", "192.168.3.7 | z", "1"},
                   {"192.168.3.0", "255.255.255.0", "192.168.3.7", "192.168.3.7", "1"}},
                  {add("192.168.3.0 MASK 255.255.255.0 10.0.0.5 METRIC 1"),
                   add("192.168.3.0 MASK 255.255.255.0 192.168.3.7 METRIC 2")}},
        RouteCase{"EmptyTables", {}, {}, {}}),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.label); });

TEST(RouteStepOrder, EachNetworkOnceInTheOrderFound) {
  std::vector<AdapterRow> adapters = {{kLan, "192.168.2.9", "255.255.255.0"},
                                      {kLan, "192.168.1.23", "255.255.255.0"},
                                      {kLan, "192.168.2.10", "255.255.255.0"},
                                      {kPpp, "10.0.0.5", "255.255.255.255"}};
  std::vector<RouteRow> routes = {kLanRoute, {"192.168.2.0", "255.255.255.0", "192.168.2.9", "192.168.2.9", "1"}};
  std::vector<std::string> got = RouteCommands(adapters, routes);
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[3], add("192.168.2.0 MASK 255.255.255.0 192.168.2.9 METRIC 2"));
  EXPECT_EQ(got[4], add("192.168.1.0 MASK 255.255.255.0 192.168.1.23 METRIC 2"));
}

}  // namespace
