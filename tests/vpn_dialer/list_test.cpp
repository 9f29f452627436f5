// The main window's connection list on the headless desktop: the refresh over phone-book and
// device fixtures, the selection and its buttons, the column sort, double-click and keys, the
// delete command and DefaultEntry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/launcher.h"
#include "host/ras_store.h"
#include "tunvia_fixture.h"
#include "vcl/registry.h"
#include "vpn_dialer/Main.h"
#include "win32/faults.h"
#include "win32/user32.h"
#include "win32/user32_host.h"

namespace tunvia_test {
namespace {

namespace ras = host::ras;

ras::Entry entry(const std::string& name, const std::string& type, const std::string& host) {
  ras::Entry e;
  e.name = name;
  e.phoneNumber = host;
  e.deviceType = type;
  e.deviceName = type == "vpn" ? "Microsoft VPN Adapter" : "Standard 56000 bps Modem";
  e.netProtocols = 4;
  e.framingProtocol = 1;
  return e;
}

void setDefaultEntry(const std::string& name) {
  vcl::TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Tavo\\Tunvia", true));
  reg.WriteString("DefaultEntry", name);
}

std::string defaultEntry() {
  vcl::TRegistry reg;
  if (!reg.OpenKeyReadOnly("Software\\Tavo\\Tunvia")) return "(no key)";
  return reg.ValueExists("DefaultEntry") ? reg.ReadString("DefaultEntry").str() : "(none)";
}

bool entryKeyExists(const std::string& name) {
  vcl::TRegistry reg;
  return reg.KeyExists("Software\\Tavo\\Tunvia\\" + name);
}

const char* const kNew = "Make New Connection\t\t";

struct RefreshCase {
  const char* name;
  std::vector<ras::Entry> entries;
  std::vector<ras::Device> devices;
  const char* defaultEntry;
  std::vector<std::string> rows, images, selected;
  bool remove, editConnect;
  int modemIndex, defaultRow;
};

const std::vector<ras::Device> kBoth = {{"vpn", "Microsoft VPN Adapter"}, {"modem", "Standard 56000 bps Modem"}};

std::vector<RefreshCase> refreshCases() {
  return {
      {"EmptyPhoneBook", {}, kBoth, "", {kNew}, {"2"}, {"0"}, false, false, 0, -1},
      {"ModemEntriesOnly",
       {entry("Dial-up ISP", "modem", "5550123"), entry("Second ISP", "modem", "5550199")},
       kBoth, "", {kNew}, {"2"}, {"0"}, false, false, 0, -1},
      {"DefaultEntryChosenAndMarked",
       {entry("Dial-up ISP", "modem", "5550123"), entry("Office", "vpn", "vpn.office.example"),
        entry("Branch", "vpn", "10.1.2.3")},
       kBoth, "Office",
       {kNew, "Branch\t10.1.2.3\tDisconnected", "Office\tvpn.office.example\tDisconnected"}, {"2", "0", "1"}, {"2"},
       true, true, 0, 1},  // the position it was added at, before the sort
      {"NoVpnDeviceLeavesEditAndConnectOff",
       {entry("Office", "vpn", "vpn.office.example")},
       {{"modem", "Standard 56000 bps Modem"}}, "Office",
       {kNew, "Office\tvpn.office.example\tDisconnected"}, {"2", "1"}, {"1"}, true, false, -1, 1},
      {"LastOfSeveralVpnDevices",
       {entry("Office", "vpn", "vpn.office.example")},
       {{"vpn", "VPN One"}, {"modem", "Modem"}, {"vpn", "VPN Two"}, {"isdn", "ISDN"}}, "Office",
       {kNew, "Office\tvpn.office.example\tDisconnected"}, {"2", "1"}, {"1"}, true, true, 2, 1},
      {"DefaultThatIsNotAVpnEntry",
       {entry("Dial-up ISP", "modem", "5550123"), entry("Office", "vpn", "vpn.office.example")},
       kBoth, "Dial-up ISP", {kNew, "Office\tvpn.office.example\tDisconnected"}, {"2", "0"}, {"0"}, false, false, 0,
       -1},
      {"DefaultThatNoLongerExists",
       {entry("Office", "vpn", "vpn.office.example")},
       kBoth, "Gone", {kNew, "Office\tvpn.office.example\tDisconnected"}, {"2", "0"}, {"0"}, false, false, 0, -1},
      {"DeviceTypeComparedExactly",
       {entry("Upper", "VPN", "upper.example"), entry("Lower", "vpn", "lower.example")},
       kBoth, "", {kNew, "Lower\tlower.example\tDisconnected"}, {"2", "0"}, {"0"}, false, false, 0, -1},
  };
}

void PrintTo(const RefreshCase& c, std::ostream* os) { *os << c.name; }

class Refresh : public TunviaTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(Refresh, RowsImagesSelectionAndButtons) {
  const RefreshCase& c = GetParam();
  ras::writePhonebook(root(), c.entries);
  ras::writeDevices(root() / "host.ini", c.devices);
  setDefaultEntry(c.defaultEntry);
  startToMainWindow();
  EXPECT_EQ(rows(), c.rows);
  EXPECT_EQ(rowImages(), c.images);
  EXPECT_EQ(selectedRows(), c.selected);
  EXPECT_EQ(enabled("FormMain", "btnRemove"), c.remove);
  EXPECT_EQ(enabled("FormMain", "btnEdit"), c.editConnect);
  EXPECT_EQ(enabled("FormMain", "btnConnect"), c.editConnect);
  EXPECT_EQ(FormMain->cbModem->ItemIndex, c.modemIndex);
  EXPECT_EQ(DefaultRowIndex, c.defaultRow);
  // The hidden tables hold every entry in phone-book order, whatever its type.
  std::vector<std::string> names, types;
  for (const ras::Entry& e : c.entries) {
    names.push_back(e.name);
    types.push_back(e.deviceType);
  }
  EXPECT_EQ(list("cbDialList", "Items"), names);
  EXPECT_EQ(list("cbModemType", "Items"), types);
  EXPECT_EQ(FormMain->Ras.GetEntryCount(), static_cast<int>(c.entries.size()));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Refresh, ::testing::ValuesIn(refreshCases()),
                         [](const ::testing::TestParamInfo<RefreshCase>& p) { return std::string(p.param.name); });

TEST_F(TunviaTest, TheSeededPcListsItsVpnEntry) {
  startToMainWindow();
  EXPECT_EQ(rows(), (std::vector<std::string>{kNew, "Tavo Office VPN\tvpn.tavo.example\tDisconnected"}));
  EXPECT_EQ(list("cbDialList", "Items"), (std::vector<std::string>{"Dial-up ISP", "Tavo Office VPN"}));
}

TEST_F(TunviaTest, TheSelectionLoadsTheStoredCredentialsAndRowZeroClearsThem) {
  ras::writePhonebook(root(), {entry("Dial-up ISP", "modem", "5550123"), entry("Office", "vpn", "vpn.example"),
                               entry("Branch", "vpn", "10.1.2.3")});
  ras::Secret pw("hunter2");
  ras::setCredentials("Office", "alice", "", &pw);
  startToMainWindow();
  EXPECT_EQ(selectedRows(), std::vector<std::string>{"0"});
  clickRow(2);  // Office (sorted after Branch)
  EXPECT_EQ(FormMain->SelectName, "Office");
  EXPECT_EQ(FormMain->cbDialList->ItemIndex, 1);
  EXPECT_EQ(ui.text(ui.control("FormMain", "editUserName"), "Text"), "alice");
  EXPECT_EQ(ui.text(ui.control("FormMain", "editPassword"), "Text"), "hunter2");
  EXPECT_TRUE(enabled("FormMain", "btnRemove"));
  // Moving with the keyboard updates the same way on key release.
  keyOnList(VK_UP);
  EXPECT_EQ(FormMain->SelectName, "Branch");
  EXPECT_EQ(FormMain->cbDialList->ItemIndex, 2);
  EXPECT_EQ(ui.text(ui.control("FormMain", "editUserName"), "Text"), "");
  clickRow(0);
  EXPECT_EQ(FormMain->SelectName, "");
  EXPECT_EQ(FormMain->cbDialList->ItemIndex, 2) << "row 0 leaves the chosen entry alone";
  EXPECT_FALSE(enabled("FormMain", "btnRemove"));
  EXPECT_FALSE(enabled("FormMain", "btnEdit"));
  EXPECT_FALSE(enabled("FormMain", "btnConnect"));
  // F5 keeps the selection through SelectName: row 0 stays chosen.
  clickRow(1);
  ui.key(ui.form("FormMain"), VK_F5);
  EXPECT_EQ(selectedRows(), std::vector<std::string>{"1"});
  EXPECT_EQ(FormMain->SelectName, "Branch");
}

// Double-click and Enter: row 0 opens the wizard, an entry row runs the connect command (on
// Windows XP the system's dial-up program), whatever the buttons' state.
TEST_F(TunviaTest, DoubleClickAndEnterOpenTheWizardOnRowZeroAndConnectAnEntry) {
  ras::writeDevices(root() / "host.ini", {{"modem", "Standard 56000 bps Modem"}});
  startToMainWindow();
  const auto lv = ui.control("FormMain", "ListView1");
  desktop::Input dbl;
  dbl.kind = desktop::InputKind::DoubleClick;
  dbl.element = lv;
  dbl.index = 0;
  ui.post(lv, dbl);
  ui.waitIdle();
  ASSERT_TRUE(shown("FormWizard"));
  click("FormWizard", "BitBtn3");
  ASSERT_FALSE(shown("FormWizard"));
  keyOnList(VK_RETURN);
  ASSERT_TRUE(shown("FormWizard")) << "Enter on row 0";
  click("FormWizard", "BitBtn3");

  clickRow(1);
  ASSERT_FALSE(enabled("FormMain", "btnConnect")) << "no VPN device";
  const auto before = host::processLog().size();
  keyOnList(VK_RETURN);
  dbl.index = 1;
  ui.post(lv, dbl);
  ui.waitIdle();
  std::vector<host::ProcessLogEntry> log = host::processLog();
  ASSERT_EQ(log.size(), before + 2);
  EXPECT_EQ(log[before].commandLine, "rasphone.exe -d \"Tavo Office VPN\"");
  EXPECT_EQ(log[before + 1].commandLine, "rasphone.exe -d \"Tavo Office VPN\"");
}

TEST_F(TunviaTest, ColumnClicksSortAndRowZeroStaysFirst) {
  ras::writePhonebook(root(), {entry("beta", "vpn", "A.example"), entry("Alpha", "vpn", "c.example"),
                               entry("gamma", "vpn", "b.example")});
  startToMainWindow();
  auto captions = [&] {
    std::vector<std::string> out;
    for (const std::string& r : rows()) out.push_back(r.substr(0, r.find('\t')));
    return out;
  };
  const std::string n = "Make New Connection";
  EXPECT_EQ(captions(), (std::vector<std::string>{n, "Alpha", "beta", "gamma"})) << "by name, A to Z, case folded";
  const auto lv = ui.control("FormMain", "ListView1");
  struct Step {
    int column;
    std::vector<std::string> order;
  } steps[] = {
      {0, {n, "gamma", "beta", "Alpha"}},  // the first click on the name sorts Z to A
      {1, {n, "Alpha", "gamma", "beta"}},  // the first on the server too
      {2, {n, "Alpha", "gamma", "beta"}},  // the status shares the flag: A to Z; all equal, order kept
      {1, {n, "Alpha", "gamma", "beta"}},  // server Z to A again
      {1, {n, "beta", "gamma", "Alpha"}},  // and A to Z
      {0, {n, "Alpha", "beta", "gamma"}},
  };
  for (const Step& s : steps) {
    ui.columnClick(lv, s.column);
    EXPECT_EQ(captions(), s.order) << "after a click on column " << s.column;
  }
  ui.key(ui.form("FormMain"), VK_F5);
  EXPECT_EQ(captions(), (std::vector<std::string>{n, "Alpha", "beta", "gamma"})) << "a refresh keeps the sort";
}

TEST_F(TunviaTest, DeleteAskedWithCancelDeletesNothing) {
  setDefaultEntry("Tavo Office VPN");
  startToMainWindow();
  win32::resetBeeps();
  ui.answerNextBox(IDCANCEL);
  keyOnList(VK_DELETE);
  EXPECT_EQ(win32::beepCount(), 1);
  EXPECT_EQ(win32::lastBeep(), MB_ICONQUESTION);
  EXPECT_EQ(rows().size(), 2u);
  EXPECT_EQ(ras::entries()->size(), 2u);
  EXPECT_EQ(defaultEntry(), "Tavo Office VPN");
}

TEST_F(TunviaTest, DeletingTheDefaultEntryClearsItsSettingsAndSelectsRowZero) {
  setDefaultEntry("Tavo Office VPN");
  {
    vcl::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Tavo\\Tunvia\\Tavo Office VPN", true));
    reg.WriteInteger("Prompt", 1);
  }
  startToMainWindow();
  ui.keyDown(ui.control("FormMain", "ListView1"), VK_DELETE);
  auto box = ui.waitForBox();
  EXPECT_EQ(box.caption, "Confirm");
  EXPECT_EQ(box.text, "Are you sure you want to delete the connection named 'Tavo Office VPN'?");
  EXPECT_EQ(box.icon, "Question");
  EXPECT_EQ(box.buttons, "OKCancel");
  ui.answerBox(IDOK);
  ui.keyUp(ui.control("FormMain", "ListView1"), VK_DELETE);
  EXPECT_EQ(rows(), std::vector<std::string>{kNew});
  EXPECT_EQ(selectedRows(), std::vector<std::string>{"0"});
  EXPECT_EQ(ras::entries()->size(), 1u);
  EXPECT_EQ(defaultEntry(), "");
  EXPECT_FALSE(entryKeyExists("Tavo Office VPN"));
}

TEST_F(TunviaTest, DeleteOnRowZeroOrWithTheButtonDisabledDoesNothing) {
  startToMainWindow();
  win32::resetBeeps();
  clickRow(0);
  keyOnList(VK_DELETE);
  EXPECT_EQ(win32::beepCount(), 0);
  EXPECT_TRUE(ui.openBoxes().empty());
  EXPECT_EQ(ras::entries()->size(), 2u);
}

// Decision of the issue: a deletion that fails keeps the settings of the entry that still
// exists; one that finds the entry already gone (623) clears them.
struct DeleteFailure {
  const char* name;
  DWORD code;
  bool settingsCleared;
};

void PrintTo(const DeleteFailure& c, std::ostream* os) { *os << c.name; }

class DeleteFails : public TunviaTest, public ::testing::WithParamInterface<DeleteFailure> {};

TEST_P(DeleteFails, TheBoxShowsAndTheSettingsFollowTheResult) {
  setDefaultEntry("Tavo Office VPN");
  {
    vcl::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Tavo\\Tunvia\\Tavo Office VPN", true));
    reg.WriteInteger("Prompt", 1);
  }
  startToMainWindow();
  win32::faults::fail("RasDeleteEntryA", GetParam().code, 1);
  ui.answerNextBox(IDOK);
  ui.keyDown(ui.control("FormMain", "ListView1"), VK_DELETE);
  auto box = ui.waitForBox();
  EXPECT_EQ(box.text, "RasDeleteEntry failed: " + std::to_string(GetParam().code) + " ");
  EXPECT_EQ(box.caption, "Error");
  EXPECT_EQ(box.icon, "Error");
  EXPECT_EQ(box.owner, FindWindowA("TFormMain", "Tavo Tunvia"));
  ui.answerBox(IDOK);
  EXPECT_EQ(defaultEntry(), GetParam().settingsCleared ? "" : "Tavo Office VPN");
  EXPECT_EQ(entryKeyExists("Tavo Office VPN"), !GetParam().settingsCleared);
  // The entry is still in the phone book (the fault refused the call): listed and chosen again.
  EXPECT_EQ(rows().size(), 2u);
  EXPECT_EQ(selectedRows(), std::vector<std::string>{"1"});
}

INSTANTIATE_TEST_SUITE_P(Results, DeleteFails,
                         ::testing::Values(DeleteFailure{"CannotWrite", ERROR_CANNOT_WRITE_PHONEBOOK, false},
                                           DeleteFailure{"AlreadyGone", ERROR_CANNOT_FIND_PHONEBOOK_ENTRY, true}),
                         [](const ::testing::TestParamInfo<DeleteFailure>& p) { return std::string(p.param.name); });

TEST_F(TunviaTest, ANonStringDefaultEntryAtStartShowsTheExceptionBoxAndRunsWithoutOne) {
  {
    vcl::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Tavo\\Tunvia", true));
    reg.WriteInteger("DefaultEntry", 1);
  }
  startTunvia();
  auto box = ui.waitForBox();
  EXPECT_EQ(box.text, "Invalid data type for 'DefaultEntry'");
  ui.answerBox(IDOK);
  ASSERT_TRUE(reaches("FormMain"));
  EXPECT_EQ(FormMain->SelectName, "");
  // The refresh reads it as the empty text without a box, so the list is built.
  EXPECT_TRUE(ui.openBoxes().empty());
  EXPECT_EQ(rows(), (std::vector<std::string>{kNew, "Tavo Office VPN\tvpn.tavo.example\tDisconnected"}));
  EXPECT_EQ(rowImages(), (std::vector<std::string>{"2", "0"}));
  EXPECT_EQ(DefaultEntryName, "");
}

TEST_F(TunviaTest, AFailedEntryReadRecordsEmptyTextsAndTheListStaysInStep) {
  ras::writePhonebook(root(), {entry("Office", "vpn", "vpn.example"), entry("Branch", "vpn", "10.1.2.3")});
  // The calls of the first refresh: TRasObj's two reads at construction, then the size probe
  // and Office's read, Branch's read. Branch fails in the refresh.
  int calls = 0;
  win32::faults::onCall("RasGetEntryPropertiesA", [&] {
    if (++calls == 7) win32::faults::fail("RasGetEntryPropertiesA", ERROR_CANNOT_LOAD_PHONEBOOK, 1);
  });
  startTunvia();
  auto box = ui.waitForBox();
  EXPECT_EQ(box.text, "RasGetEntryProperty failed: 622");
  ui.answerBox(IDOK);
  ASSERT_TRUE(reaches("FormMain"));
  EXPECT_EQ(list("cbDialList", "Items"), (std::vector<std::string>{"Office", "Branch"}));
  EXPECT_EQ(list("cbModemType", "Items"), (std::vector<std::string>{"vpn", ""}));
  EXPECT_EQ(list("cbHost", "Items"), (std::vector<std::string>{"vpn.example", ""}));
  EXPECT_EQ(rows(), (std::vector<std::string>{kNew, "Office\tvpn.example\tDisconnected"}));
}

TEST_F(TunviaTest, ARefreshThatStopsEarlyLeavesTheListAndStillUpdatesTheButtons) {
  setDefaultEntry("Tavo Office VPN");
  startToMainWindow();
  ASSERT_TRUE(enabled("FormMain", "btnRemove"));
  // The second enumeration fails: a box, the list stays.
  int calls = 0;
  win32::faults::onCall("RasEnumEntriesA", [&] {
    if (++calls == 2) win32::faults::fail("RasEnumEntriesA", ERROR_CANNOT_OPEN_PHONEBOOK, 1);
  });
  ui.answerNextBox(IDOK);
  ui.key(ui.form("FormMain"), VK_F5);
  EXPECT_EQ(rows().size(), 2u);
  EXPECT_EQ(selectedRows(), std::vector<std::string>{"1"});
  EXPECT_TRUE(enabled("FormMain", "btnRemove"));
  EXPECT_EQ(FormMain->Ras.GetEntryCount(), 2) << "TRasObj was not re-read";
  // The first call fails: silently.
  win32::faults::clear();
  win32::faults::fail("RasEnumEntriesA", ERROR_CANNOT_OPEN_PHONEBOOK, 1);
  ui.key(ui.form("FormMain"), VK_F5);
  EXPECT_TRUE(ui.openBoxes().empty());
  EXPECT_EQ(rows().size(), 2u);
}

}  // namespace
}  // namespace tunvia_test
