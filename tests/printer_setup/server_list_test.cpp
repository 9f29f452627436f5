// The server list page and the address dialog on the headless desktop and the virtual clock:
// rows filled tick by tick from the server table (printers first), the counter, "Refresh",
// "Next >" handing the choice back to the search page, and "Manual Set IP" with the address
// stored as "Server Address". Servers are filed straight into the table, as the receive thread
// files them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pravon_fixture.h"
#include "printer_setup/Zaviwiz.h"
#include "printer_setup/portmon.h"
#include "vcl/controls.h"
#include "vcl/registry.h"
#include "win32/faults.h"
#include "win32/user32.h"
#include "win32/winspool.h"

namespace pravon_test {
namespace {

constexpr const char* kList = "BrowZaviForm";
constexpr const char* kDialog = "FormServerIP";

// "Server Address" as stored now ("(none)" without the value).
std::string storedServer() {
  vcl::TRegistry reg(KEY_READ);
  reg.RootKey = HKEY_LOCAL_MACHINE;
  if (!reg.OpenKeyReadOnly(MONITOR_KEY) || !reg.ValueExists(SERVER_ADDRESS_VALUE)) return "(none)";
  return reg.ReadString(SERVER_ADDRESS_VALUE).str();
}

void storeServer(const std::string& address) {
  vcl::TRegistry reg;
  reg.RootKey = HKEY_LOCAL_MACHINE;
  ASSERT_TRUE(reg.OpenKey(MONITOR_KEY, true));
  reg.WriteString(SERVER_ADDRESS_VALUE, address);
}

bool monitorRegistered() {
  for (const winspool::Monitor& m : winspool::monitors()) {
    if (m.name == MONITOR_NAME) return true;
  }
  return false;
}

class ServerList : public PravonTest {
 protected:
  void openSearchPage() {
    startToStartPage();
    click("MainForm", "BtnNext");
    ASSERT_TRUE(shown("ZaviWizard"));
  }
  void openList() {
    openSearchPage();
    click("ZaviWizard", "BtnMore");
    ASSERT_TRUE(shown(kList));
  }
  void tick() { ui.runFor(1000); }
  desktop::ElementId listView() { return ui.control(kList, "ListView"); }
  // The rows' address column, top to bottom.
  std::vector<std::string> rowIPs() {
    std::vector<std::string> out;
    for (const std::string& row : ui.list(listView(), "Rows")) out.push_back(column(row, 2));
    return out;
  }
  static std::string column(const std::string& row, int index) {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
      start = row.find('\t', start);
      if (start == std::string::npos) return "";
      ++start;
    }
    return row.substr(start, row.find('\t', start) - start);
  }
  std::string counter() { return caption(kList, "LblZAVI"); }
  std::string focusedIP() {
    const auto i = ui.integer(listView(), "ItemFocused");
    return i < 0 ? "" : rowIPs().at(static_cast<std::size_t>(i));
  }
  std::string selectedIP() {
    const auto i = ui.integer(listView(), "ItemIndex");
    return i < 0 ? "" : rowIPs().at(static_cast<std::size_t>(i));
  }
  std::string shownIP() { return caption("ZaviWizard", "LblIP"); }
  std::string boxes() {
    std::string out;
    for (const auto& b : ui.openBoxes()) out += " [" + b.caption + ": " + b.text + "]";
    return out;
  }
  // "Manual Set IP" up to the open dialog (the monitor is installed on the way).
  void openDialog() {
    click(kList, "BtnManual");
    ASSERT_TRUE(shown(kDialog)) << boxes();
  }
};

// Servers filed before each tick, and the rows (addresses, top to bottom) after it.
struct Arrival {
  std::vector<std::pair<std::string, std::string>> file;  // address, printer
  std::vector<std::string> rows;
};
struct FillCase {
  const char* name;
  std::vector<Arrival> ticks;
  std::string focused;  // the focused row at the end: "Next >" without a click takes it
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class ServerListFill : public ServerList, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ServerListFill, RowsArriveTickByTickPrintersFirstAndTheCounterFollows) {
  openList();
  EXPECT_TRUE(ui.list(listView(), "Rows").empty());
  EXPECT_EQ(counter(), "0");
  int n = 0;
  for (const Arrival& a : GetParam().ticks) {
    for (const auto& [ip, printer] : a.file) fileServer(ip, printer);
    tick();
    ++n;
    EXPECT_EQ(rowIPs(), a.rows) << "tick " << n;
    EXPECT_EQ(counter(), std::to_string(a.rows.size())) << "tick " << n;
  }
  EXPECT_EQ(focusedIP(), GetParam().focused);
  EXPECT_EQ(selectedIP(), GetParam().focused);
  EXPECT_EQ(ui.text(ui.form(kList), "ActiveControl"), "ListView");
  click(kList, "BtnSet");
  EXPECT_FALSE(shown(kList));
  EXPECT_EQ(shownIP(), GetParam().focused);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServerListFill,
    ::testing::Values(
        // A has no printer, B and C have: B and C stand above A, and A, the first row added,
        // keeps the focus.
        FillCase{"OneTickPrintersFirst",
                 {{{{"127.0.0.11", ""}, {"127.0.0.12", "Epson LQ-300"}, {"127.0.0.13", "HP DeskJet 840C"}},
                   {"127.0.0.12", "127.0.0.13", "127.0.0.11"}}},
                 "127.0.0.11"},
        FillCase{"OneServerATick",
                 {{{{"127.0.0.21", ""}}, {"127.0.0.21"}},
                  {{{"127.0.0.22", "Epson LQ-300"}}, {"127.0.0.22", "127.0.0.21"}},
                  {{}, {"127.0.0.22", "127.0.0.21"}},
                  {{{"127.0.0.23", ""}}, {"127.0.0.22", "127.0.0.21", "127.0.0.23"}}},
                 "127.0.0.21"},
        FillCase{"NothingYet", {{{}, {}}, {{}, {}}, {{{"127.0.0.31", "Canon BJC-80"}}, {"127.0.0.31"}}}, "127.0.0.31"}),
    [](const ::testing::TestParamInfo<FillCase>& i) { return std::string(i.param.name); });

TEST_F(ServerList, TheServerOnDisplayIsFocusedAndTakenWithoutAClick) {
  openSearchPage();
  fileServer("127.0.0.41", "");
  fileServer("127.0.0.42", "Epson LQ-300");
  fileServer("127.0.0.43", "HP DeskJet 840C");
  tick();
  ASSERT_EQ(shownIP(), "127.0.0.42");
  click("ZaviWizard", "BtnMore");
  EXPECT_TRUE(ui.list(listView(), "Rows").empty()) << "the rows come with the first tick";
  tick();
  EXPECT_EQ(rowIPs(), (std::vector<std::string>{"127.0.0.42", "127.0.0.43", "127.0.0.41"}));
  EXPECT_EQ(focusedIP(), "127.0.0.42");
  EXPECT_EQ(selectedIP(), "127.0.0.42");
  EXPECT_EQ(ui.list(listView(), "RowImages"), (desktop::StringList{"0", "0", "0"}));
  EXPECT_EQ(ui.list(listView(), "Rows")[0], "\tKR300\t127.0.0.42\tEpson LQ-300");

  // A click picks another row; "Next >" hands it back and the search page keeps it.
  ui.select(listView(), 1);
  click(kList, "BtnSet");
  EXPECT_EQ(shownIP(), "127.0.0.43");
  EXPECT_EQ(caption("ZaviWizard", "LblPrinter"), "HP DeskJet 840C");
  EXPECT_EQ(caption("ZaviWizard", "LblProduct"), "KR300");
  EXPECT_TRUE(enabled("ZaviWizard", "BtnNext"));
  tick();
  tick();
  EXPECT_EQ(shownIP(), "127.0.0.43") << "the search page's timer stays off";
  EXPECT_EQ(dwTimerCount, 0u);
}

TEST_F(ServerList, NextOnAnEmptyListShowsNotFoundOnTheSearchPage) {
  setAdapters({{"192.168.1.10", "255.255.255.0"}});
  openSearchPage();
  fileServer("10.0.0.5", "");
  tick();
  ASSERT_TRUE(visible("ZaviWizard", "SB_ERROR"));
  click("ZaviWizard", "BtnMore");
  click(kList, "BtnBrowse");  // empties the table
  tick();
  ASSERT_TRUE(ui.list(listView(), "Rows").empty());
  click(kList, "BtnSet");
  EXPECT_FALSE(shown(kList));
  EXPECT_TRUE(visible("ZaviWizard", "PanelNotFound"));
  EXPECT_FALSE(enabled("ZaviWizard", "BtnNext"));
  EXPECT_EQ(shownIP(), "");
  EXPECT_EQ(caption("ZaviWizard", "LblProduct"), "");
  EXPECT_EQ(caption("ZaviWizard", "LblPrinter"), "");
  EXPECT_TRUE(visible("ZaviWizard", "SB_ERROR")) << "the mark keeps its state";
  EXPECT_EQ(ui.integer(ui.control("ZaviWizard", "LblIP"), "Font.Color"), vcl::clRed);
}

TEST_F(ServerList, EveryShowListsAfreshAndCountsFromZero) {
  openList();
  fileServer("127.0.0.51", "");
  fileServer("127.0.0.52", "");
  tick();
  ASSERT_EQ(counter(), "2");
  click(kList, "BtnBack");
  ASSERT_TRUE(shown("ZaviWizard"));
  click("ZaviWizard", "BtnMore");
  EXPECT_TRUE(ui.list(listView(), "Rows").empty());
  EXPECT_EQ(counter(), "0");
  tick();
  EXPECT_EQ(rowIPs(), (std::vector<std::string>{"127.0.0.51", "127.0.0.52"}));
  EXPECT_EQ(counter(), "2");
}

TEST_F(ServerList, RefreshEmptiesListAndTableAndAsksTheLimitedBroadcastAgain) {
  setAdapters({{"192.168.1.10", "255.255.255.0"}, {"10.0.0.1", "255.0.0.0"}});
  openList();
  fileServer("127.0.0.61", "Epson LQ-300");
  tick();
  ASSERT_EQ(counter(), "1");
  const int before = win32::faults::calls("sendto");
  click(kList, "BtnBrowse");
  EXPECT_EQ(win32::faults::calls("sendto") - before, 5) << "five sends to 255.255.255.255 and no directed ones";
  EXPECT_TRUE(ui.list(listView(), "Rows").empty());
  EXPECT_EQ(counter(), "0");
  EXPECT_TRUE(filedServers().empty());
  fileServer("127.0.0.62", "");
  tick();
  EXPECT_EQ(rowIPs(), std::vector<std::string>{"127.0.0.62"});
  EXPECT_EQ(counter(), "1");
}

TEST_F(ServerList, BackRestartsTheSearchAndTheCloseBoxHandsNothingBack) {
  openList();
  fileServer("127.0.0.71", "");
  click(kList, "BtnBack");
  tick();
  EXPECT_EQ(shownIP(), "127.0.0.71") << "the search page's timer runs again";

  click("ZaviWizard", "BtnMore");
  fileServer("127.0.0.72", "Epson LQ-300");
  tick();
  ui.closeForm(ui.form(kList));
  EXPECT_FALSE(shown(kList));
  tick();
  EXPECT_EQ(shownIP(), "127.0.0.71") << "nothing handed back, and the timer stays off";
}

// ---- the address dialog ----

// What was stored before, what is typed, the answer to the change question (0: no question).
struct ManualCase {
  const char* name;
  const char* stored;  // nullptr: no value
  const char* typed;
  int answer;
  const char* expected;  // stored afterwards, and shown as "Manual IP Address"
};

void PrintTo(const ManualCase& c, std::ostream* os) { *os << c.name; }

class ManualAddress : public ServerList, public ::testing::WithParamInterface<ManualCase> {};

TEST_P(ManualAddress, TheStoredAddressIsShownOnTheSearchPage) {
  const ManualCase& c = GetParam();
  if (c.stored) storeServer(c.stored);
  openList();
  openDialog();
  EXPECT_TRUE(monitorRegistered()) << "installed before the dialog opens";
  EXPECT_EQ(ui.text(ui.control(kDialog, "EdIP"), "Text"), c.stored ? c.stored : "");
  ui.typeText(ui.control(kDialog, "EdIP"), c.typed);
  click(kDialog, "BtnOK");
  if (c.answer) {
    auto box = ui.topBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, std::string("Change the server from \"") + c.stored + "\" \nto the new IP address \"" + c.typed +
                             "\" ?");
    EXPECT_EQ(box->caption, "Information");
    EXPECT_EQ(box->buttons, "YesNo");
    ui.answerBox(c.answer);
  }
  EXPECT_TRUE(ui.openBoxes().empty()) << boxes();
  EXPECT_FALSE(shown(kDialog));
  EXPECT_FALSE(shown(kList));
  EXPECT_EQ(storedServer(), c.expected);
  EXPECT_EQ(caption("ZaviWizard", "LblProduct"), "Manual IP Address");
  EXPECT_EQ(shownIP(), c.expected);
  EXPECT_EQ(caption("ZaviWizard", "LblPrinter"), "");
  EXPECT_TRUE(enabled("ZaviWizard", "BtnNext"));
  EXPECT_FALSE(visible("ZaviWizard", "PanelNotFound"));
  tick();
  EXPECT_EQ(shownIP(), c.expected) << "the search page's timer stays off";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ManualAddress,
    ::testing::Values(ManualCase{"NothingStored", nullptr, "127.0.0.80", 0, "127.0.0.80"},
                      ManualCase{"ShortValueReplacedWithoutAsking", "1.2.3.4", "127.0.0.81", 0, "127.0.0.81"},
                      ManualCase{"ChangeAnsweredYes", "127.0.0.9", "127.0.0.82", IDYES, "127.0.0.82"},
                      ManualCase{"ChangeAnsweredNoKeepsTheOld", "127.0.0.9", "127.0.0.83", IDNO, "127.0.0.9"},
                      ManualCase{"SameAddressNoQuestion", "127.0.0.9", "127.0.0.9", 0, "127.0.0.9"}),
    [](const ::testing::TestParamInfo<ManualCase>& i) { return std::string(i.param.name); });

TEST_F(ServerList, TypedAddressLeadsOnFromTheSearchPage) {
  openList();
  openDialog();
  ui.typeText(ui.control(kDialog, "EdIP"), "127.0.0.90");
  click(kDialog, "BtnOK");
  ASSERT_EQ(shownIP(), "127.0.0.90");
  click("ZaviWizard", "BtnNext");
  // No printer text to match: the page for an unmatched printer.
  ASSERT_TRUE(reaches("FormAskPrn")) << boxes();
  EXPECT_EQ(caption("FormAskPrn", "LblPrn"), "your printer");
  EXPECT_EQ(storedServer(), "127.0.0.90");
}

// After a typed address, the list again and "< Back": the search page's timer runs again and
// its next tick replaces the typed address with the first server found, or with not-found.
class BackAfterManual : public ServerList, public ::testing::WithParamInterface<bool> {};

TEST_P(BackAfterManual, TheSearchResumes) {
  const bool serverFound = GetParam();
  openList();
  openDialog();
  ui.typeText(ui.control(kDialog, "EdIP"), "127.0.0.98");
  click(kDialog, "BtnOK");
  ASSERT_EQ(caption("ZaviWizard", "LblProduct"), "Manual IP Address");
  click("ZaviWizard", "BtnMore");
  if (serverFound) fileServer("127.0.0.99", "");
  click(kList, "BtnBack");
  tick();
  if (serverFound) {
    EXPECT_EQ(shownIP(), "127.0.0.99");
    EXPECT_EQ(caption("ZaviWizard", "LblProduct"), "KR300");
    EXPECT_TRUE(enabled("ZaviWizard", "BtnNext"));
  } else {
    EXPECT_TRUE(visible("ZaviWizard", "PanelNotFound"));
    EXPECT_FALSE(enabled("ZaviWizard", "BtnNext"));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, BackAfterManual, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "ServerFound" : "EmptyTable"; });

TEST_F(ServerList, TypedAddressOutsideEveryLocalSubnetIsRed) {
  setAdapters({{"192.168.1.10", "255.255.255.0"}});
  openList();
  openDialog();
  ui.typeText(ui.control(kDialog, "EdIP"), "10.0.0.5");
  click(kDialog, "BtnOK");
  EXPECT_EQ(shownIP(), "10.0.0.5");
  EXPECT_EQ(ui.integer(ui.control("ZaviWizard", "LblIP"), "Font.Color"), vcl::clRed);
  EXPECT_TRUE(visible("ZaviWizard", "SB_ERROR"));
}

TEST_F(ServerList, CancelInTheDialogStoresNothingButTheMonitorStays) {
  openList();
  fileServer("127.0.0.91", "");
  tick();
  ASSERT_FALSE(monitorRegistered());
  openDialog();
  ui.typeText(ui.control(kDialog, "EdIP"), "127.0.0.92");
  click(kDialog, "BtnCancel");
  EXPECT_FALSE(shown(kDialog));
  EXPECT_TRUE(shown(kList)) << "only the dialog closes";
  EXPECT_EQ(storedServer(), "(none)");
  EXPECT_TRUE(monitorRegistered());
  EXPECT_EQ(shownIP(), "") << "nothing changes on the search page";
  EXPECT_TRUE(app().running());
}

TEST_F(ServerList, TheEditTakesAtMostFifteenCharactersAndChecksNothingElse) {
  openList();
  openDialog();
  ui.typeText(ui.control(kDialog, "EdIP"), "server.example.org");
  EXPECT_EQ(ui.text(ui.control(kDialog, "EdIP"), "Text"), "server.example.");
  click(kDialog, "BtnOK");
  EXPECT_EQ(storedServer(), "server.example.");
  EXPECT_EQ(shownIP(), "server.example.");
}

TEST_F(ServerList, FailedMonitorInstallKeepsTheListAndOpensNoDialog) {
  openList();
  win32::faults::fail("CopyFileA", ERROR_DISK_FULL);
  click(kList, "BtnManual");
  auto box = ui.topBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, "Failed to Copy file !");
  ui.answerBox(IDOK);
  EXPECT_TRUE(ui.openBoxes().empty()) << boxes();
  EXPECT_FALSE(shown(kDialog));
  EXPECT_TRUE(shown(kList));
}

// "Server Address" stored as a number cannot be read: the library's registry error shows in
// the exception box, at the dialog's arrival and at its "OK"; only "Cancel" leaves it.
TEST_F(ServerList, ANumberStoredAsTheAddressLeavesOnlyCancel) {
  openList();
  {
    vcl::TRegistry reg;
    reg.RootKey = HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(reg.OpenKey(MONITOR_KEY, true));
    reg.WriteInteger(SERVER_ADDRESS_VALUE, 7);
  }
  click(kList, "BtnManual");
  auto box = ui.topBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, "Invalid data type for 'Server Address'");
  EXPECT_EQ(box->caption, "Tavo PRN WIZARD");
  ui.answerBox(IDOK);
  ASSERT_TRUE(shown(kDialog)) << "the dialog opens all the same";
  ui.typeText(ui.control(kDialog, "EdIP"), "127.0.0.95");
  click(kDialog, "BtnOK");
  box = ui.topBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, "Invalid data type for 'Server Address'");
  ui.answerBox(IDOK);
  EXPECT_TRUE(shown(kDialog)) << "OK meets the same error and the dialog stays";
  click(kDialog, "BtnCancel");
  EXPECT_FALSE(shown(kDialog));
  EXPECT_TRUE(shown(kList));
  EXPECT_EQ(shownIP(), "");
  EXPECT_TRUE(ui.openBoxes().empty()) << boxes();
}

// A tick of a page below the active window changes that page only: the dialog on top keeps
// the activation and its focused control.
TEST_F(ServerList, ATickBelowTheDialogLeavesTheFocusOnTheDialog) {
  openList();
  openDialog();
  ASSERT_TRUE(ui.flag(ui.form(kDialog), "Active"));
  ASSERT_EQ(ui.text(ui.form(kDialog), "ActiveControl"), "EdIP");
  fileServer("127.0.0.96", "Epson LQ-300");
  tick();
  EXPECT_EQ(rowIPs(), std::vector<std::string>{"127.0.0.96"}) << "the list below goes on filling";
  EXPECT_TRUE(ui.flag(ui.form(kDialog), "Active"));
  EXPECT_FALSE(ui.flag(ui.form(kList), "Active"));
  EXPECT_EQ(ui.text(ui.form(kDialog), "ActiveControl"), "EdIP");
  ui.typeText(ui.control(kDialog, "EdIP"), "127.0.0.97");
  click(kDialog, "BtnOK");
  EXPECT_EQ(shownIP(), "127.0.0.97");
}

TEST_F(ServerList, CancelEndsTheProgram) {
  openList();
  click(kList, "Button1");
  EXPECT_TRUE(wizardEnded());
  EXPECT_EQ(app().result(), 0);
}

}  // namespace
}  // namespace pravon_test
