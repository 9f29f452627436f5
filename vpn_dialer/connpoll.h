// The connection poll's table rules as plain functions: what one report of TRasObj's poll does
// to the hidden table of active connections, and what the table says about the flags.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A row of the table: the caption (entry name) and the sub-items status, device and type, as
// views of the texts the table holds (the poll looks at every row for each report).
struct ConnectionRow {
  std::string_view Name, Status, Device, Type;
};

enum class ReportChange {
  None,         // nothing is written
  Append,       // a new row at the end
  Delete,       // the row goes
  Rewrite,      // the row's three sub-items are written
  RewriteName,  // the caption too: the name came back in other letter case
};

struct ReportPlan {
  ReportChange Change = ReportChange::None;
  int Row = -1;  // the row that is deleted or rewritten
};

// One report (name, state and the state's text). The row is the first whose caption equals
// the name exactly, else the first that equals it without regard to case. A row that keeps
// its status text is not rewritten (its device going unnoticed); a disconnected state deletes
// the row, and adds nothing when there is none.
ReportPlan PlanReport(const std::vector<ConnectionRow>& rows, const std::string& name, std::uint32_t state,
                      std::string_view stateText);

// What the table says: a row of type exactly "vpn" is a VPN connection, any other type a
// dial-up one; the connected VPN is the last VPN row (-1 when none).
struct ConnectionSummary {
  bool VpnConnected = false;
  bool DialUpConnected = false;
  int LastVpnRow = -1;
};
ConnectionSummary SummarizeConnections(const std::vector<ConnectionRow>& rows);
