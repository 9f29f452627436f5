#include "vpn_dialer/connpoll.h"

#include "win32/kernel32.h"
#include "win32/rasapi32.h"

ReportPlan PlanReport(const std::vector<ConnectionRow>& rows, const std::string& name, std::uint32_t state,
                      std::string_view stateText) {
  int exact = -1, folded = -1;
  for (int i = 0; i < static_cast<int>(rows.size()) && exact < 0; ++i) {
    const std::string_view caption = rows[static_cast<std::size_t>(i)].Name;
    if (caption == name) {
      exact = i;
    } else if (folded < 0 && caption.size() == name.size() && lstrcmpiA(std::string(caption).c_str(), name.c_str()) == 0) {
      folded = i;
    }
  }
  const int row = exact >= 0 ? exact : folded;
  ReportPlan plan;
  plan.Row = row;
  if (row < 0) {
    plan.Change = state == RASCS_Disconnected ? ReportChange::None : ReportChange::Append;
  } else if (state == RASCS_Disconnected) {
    plan.Change = ReportChange::Delete;
  } else if (exact < 0) {
    plan.Change = ReportChange::RewriteName;
  } else if (rows[static_cast<std::size_t>(row)].Status != stateText) {
    plan.Change = ReportChange::Rewrite;
  }
  if (plan.Change == ReportChange::None || plan.Change == ReportChange::Append) plan.Row = -1;
  return plan;
}

ConnectionSummary SummarizeConnections(const std::vector<ConnectionRow>& rows) {
  ConnectionSummary s;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].Type == RASDT_Vpn) {
      s.VpnConnected = true;
      s.LastVpnRow = static_cast<int>(i);
    } else {
      s.DialUpConnected = true;
    }
  }
  return s;
}
