// What one report of the connection poll does to the table of active connections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vpn_dialer/connpoll.h"
#include "win32/rasapi32.h"

namespace {

const std::vector<ConnectionRow> kTable = {
    {"Dial-up ISP", "Successful connection.", "Modem", "modem"},
    {"Office VPN", "Successful connection.", "VPN Adapter", "vpn"},
    {"office vpn", "Opening the port...", "VPN Adapter", "vpn"},
    {"Branch", "Authenticated.", "VPN Adapter", "vpn"},
};

struct PlanCase {
  const char* label;
  std::string name;
  std::uint32_t state;
  std::string text;
  ReportChange change;
  int row;
};

class ReportPlanning : public ::testing::TestWithParam<PlanCase> {};

TEST_P(ReportPlanning, ChangesOnlyWhatTheReportAltered) {
  const PlanCase& c = GetParam();
  const ReportPlan plan = PlanReport(kTable, c.name, c.state, c.text);
  EXPECT_EQ(plan.Change, c.change);
  EXPECT_EQ(plan.Row, c.row);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, ReportPlanning,
    ::testing::Values(
        PlanCase{"NewConnectionIsAppended", "Home", RASCS_OpenPort, "Opening the port...", ReportChange::Append, -1},
        PlanCase{"SameStatusWritesNothing", "Dial-up ISP", RASCS_Connected, "Successful connection.",
                 ReportChange::None, -1},
        PlanCase{"NewStatusRewritesTheRow", "Branch", RASCS_Connected, "Successful connection.",
                 ReportChange::Rewrite, 3},
        PlanCase{"ExactCaseWinsOverAnEarlierFoldedMatch", "office vpn", RASCS_Connected, "Successful connection.",
                 ReportChange::Rewrite, 2},
        PlanCase{"NameInOtherCaseRewritesTheFirstFoldedRow", "BRANCH", RASCS_Authenticated, "Authenticated.",
                 ReportChange::RewriteName, 3},
        PlanCase{"GoneDeletesTheExactRow", "office vpn", RASCS_Disconnected, "Disconnected", ReportChange::Delete, 2},
        PlanCase{"GoneInOtherCaseDeletesTheFoldedRow", "OFFICE VPN", RASCS_Disconnected, "Disconnected",
                 ReportChange::Delete, 1},
        PlanCase{"GoneWithoutARowChangesNothing", "Home", RASCS_Disconnected, "Disconnected", ReportChange::None,
                 -1},
        PlanCase{"UnknownStateHasTheEmptyText", "Dial-up ISP", 24, "", ReportChange::Rewrite, 0}),
    [](const ::testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.label); });

TEST(ConnectionSummary, VpnRowsByExactTypeAndTheLastOneNamesTheConnection) {
  EXPECT_FALSE(SummarizeConnections({}).VpnConnected);
  EXPECT_FALSE(SummarizeConnections({}).DialUpConnected);
  EXPECT_EQ(SummarizeConnections({}).LastVpnRow, -1);

  ConnectionSummary s = SummarizeConnections(kTable);
  EXPECT_TRUE(s.VpnConnected);
  EXPECT_TRUE(s.DialUpConnected);
  EXPECT_EQ(s.LastVpnRow, 3);

  s = SummarizeConnections({{"A", "", "", "VPN"}, {"B", "", "", ""}});  // "VPN" is not "vpn"
  EXPECT_FALSE(s.VpnConnected);
  EXPECT_TRUE(s.DialUpConnected);
  EXPECT_EQ(s.LastVpnRow, -1);
}

}  // namespace
