// The entry properties dialog driven as a user drives it: what it shows on opening on both
// Windows families, OK with each outcome of the rename, the default entry, Cancel renaming
// back, "&Properties" through the system's entry editor, and F5.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "win32/faults.h"
#include "wizard_steps.h"

namespace tunvia_test {
namespace {

constexpr const char* kSeededVpn = "Tavo Office VPN";
constexpr const char* kEntryKey = "Software\\Tavo\\Tunvia\\";

class PropertiesXp : public WizardSteps {};

class Properties98 : public WizardSteps {
 protected:
  host::WindowsVersion version() const override { return host::WindowsVersion::Win98; }
};

TEST_F(PropertiesXp, OpensWithTheEntryAndItsPromptOptionAndNoFirstDialGroup) {
  addVpnEntry("Branch", "branch.example.net");  // its options have no user-name preview
  setCredentials(kSeededVpn, "alice", "alices-secret");
  startToMainWindow();
  openProperties(kSeededVpn);
  EXPECT_EQ(fieldOf("FormProperties", "edtName"), kSeededVpn);
  EXPECT_EQ(fieldOf("FormProperties", "edtUserName"), "alice");
  EXPECT_EQ(fieldOf("FormProperties", "edtPassword"), "alices-secret");
  EXPECT_TRUE(checked("FormProperties", "CheckBoxP"));  // the seeded entry previews
  EXPECT_FALSE(checked("FormProperties", "CheckBoxDefault"));
  EXPECT_FALSE(visible("FormProperties", "GroupBox1"));
  EXPECT_EQ(ui.text(ui.form("FormProperties"), "ActiveControl"), "edtName");
  click("FormProperties", "bbtnCancel");

  openProperties("Branch");
  EXPECT_FALSE(checked("FormProperties", "CheckBoxP"));
  EXPECT_EQ(fieldOf("FormProperties", "edtUserName"), "");
  // The prompt option goes into the entry's options; the rest of the entry stays.
  setChecked("FormProperties", "CheckBoxP", true);
  click("FormProperties", "bbtnOK");
  ASSERT_FALSE(shown("FormProperties")) << boxes();
  RASENTRYA e;
  ASSERT_TRUE(readEntry("Branch", e));
  EXPECT_EQ(e.dwfOptions, RASEO_PreviewUserPw);
  EXPECT_STREQ(e.szLocalPhoneNumber, "branch.example.net");
  // The hidden first-dial group was never filled: checked, no selection.
  EXPECT_EQ(entryValue("Branch", "Prompt"), "1");
  EXPECT_EQ(entryValue("Branch", "FirstDial"), "1");
  EXPECT_EQ(entryValue("Branch", "FDName"), "");
  EXPECT_EQ(selectedRow(), "Branch");
}

// ---- the first-dial group on opening (Windows 98/Me) ----

struct OpeningCase {
  const char* label;
  bool secondDialUp;      // a second dial-up entry "Backup ISP"
  const char* firstDial;  // the stored FirstDial ("" absent)
  const char* fdName;     // the stored FDName (null: absent)
  int index;              // the item selected
  bool checked;           // "&Dialing another connection first"
};

void PrintTo(const OpeningCase& c, std::ostream* os) { *os << c.label; }

class PropertiesOpening : public Properties98, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(PropertiesOpening, SelectsTheStoredFirstDialEntry) {
  const OpeningCase& c = GetParam();
  if (c.secondDialUp) addModemEntry("Backup ISP");
  {
    vcl::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(std::string(kEntryKey) + kSeededVpn, true));
    reg.DeleteValue("FirstDial");
    reg.DeleteValue("FDName");
    if (*c.firstDial) reg.WriteInteger("FirstDial", std::stoi(c.firstDial));
    if (c.fdName) reg.WriteString("FDName", c.fdName);
    reg.WriteInteger("Prompt", 1);
  }
  startToMainWindow();
  openProperties(kSeededVpn);
  std::vector<std::string> expected = {"Make New Connection", "Dial-up ISP"};
  if (c.secondDialUp) expected.push_back("Backup ISP");
  EXPECT_EQ(items("FormProperties", "cbFDialing"), expected);
  EXPECT_EQ(itemIndex("FormProperties", "cbFDialing"), c.index);
  EXPECT_EQ(checked("FormProperties", "CheckBoxFD"), c.checked);
  EXPECT_EQ(enabled("FormProperties", "cbFDialing"), c.checked);
  EXPECT_EQ(enabled("FormProperties", "bbtnAdvA"), c.checked);
  EXPECT_TRUE(visible("FormProperties", "GroupBox1"));
  EXPECT_TRUE(checked("FormProperties", "CheckBoxP"));
  EXPECT_TRUE(ui.openBoxes().empty()) << boxes();  // selecting item 0 from the program opens nothing
}

INSTANTIATE_TEST_SUITE_P(
    StoredValues, PropertiesOpening,
    ::testing::Values(OpeningCase{"StoredEntryFound", false, "1", "Dial-up ISP", 1, true},
                      OpeningCase{"StoredEntryFoundOfTwo", true, "1", "Backup ISP", 2, true},
                      OpeningCase{"StoredEntryGoneOneLeft", false, "1", "Gone ISP", 0, false},
                      OpeningCase{"StoredEntryGoneTwoLeft", true, "1", "Gone ISP", 1, false},
                      OpeningCase{"StoredNameInOtherCase", true, "1", "backup isp", 1, false},
                      OpeningCase{"NotSetOneDialUpEntry", false, "0", "Dial-up ISP", 0, false},
                      OpeningCase{"NotSetTwoDialUpEntries", true, "0", "", 1, false},
                      OpeningCase{"AbsentValues", true, "", nullptr, 1, false},
                      OpeningCase{"FirstDialNotOne", true, "2", "Backup ISP", 1, false}),
    [](const ::testing::TestParamInfo<OpeningCase>& info) { return std::string(info.param.label); });

TEST_F(Properties98, OkWritesTheFirstDialChoiceAndF5KeepsIt) {
  addModemEntry("Backup ISP");
  startToMainWindow();
  openProperties(kSeededVpn);
  ui.select(ui.control("FormProperties", "cbFDialing"), 2);
  ui.key(ui.form("FormProperties"), VK_F5);
  EXPECT_EQ(itemIndex("FormProperties", "cbFDialing"), 2);
  ui.select(ui.control("FormProperties", "cbFDialing"), 1);
  ui.key(ui.form("FormProperties"), VK_F5);
  EXPECT_EQ(itemIndex("FormProperties", "cbFDialing"), 1);
  setChecked("FormProperties", "CheckBoxP", false);
  ui.key(ui.form("FormProperties"), VK_RETURN);  // OK, the default button
  ASSERT_FALSE(shown("FormProperties")) << boxes();
  EXPECT_EQ(entryValue(kSeededVpn, "FirstDial"), "1");
  EXPECT_EQ(entryValue(kSeededVpn, "FDName"), "Dial-up ISP");
  EXPECT_EQ(entryValue(kSeededVpn, "Prompt"), "0");

  openProperties(kSeededVpn);
  setChecked("FormProperties", "CheckBoxFD", false);
  click("FormProperties", "bbtnOK");
  EXPECT_EQ(entryValue(kSeededVpn, "FirstDial"), "0");
  EXPECT_EQ(entryValue(kSeededVpn, "FDName"), "");
}

// ---- OK and the rename ----

struct RenameCase {
  const char* label;
  const char* typed;
  DWORD fault;          // RasRenameEntryA made to fail with this (0: none)
  const char* box;      // the box OK raises (null: none, the dialog closes)
  const char* icon;
  const char* listed;   // the entry's name in the phone book afterwards
};

void PrintTo(const RenameCase& c, std::ostream* os) { *os << c.label; }

class PropertiesRename : public WizardSteps, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(PropertiesRename, RenamesOrKeepsTheDialogOpen) {
  const RenameCase& c = GetParam();
  addVpnEntry("Branch", "branch.example.net");
  startToMainWindow();
  openProperties(kSeededVpn);
  typeInto("edtName", c.typed, "FormProperties");
  typeInto("edtUserName", "erin", "FormProperties");
  if (c.fault) win32::faults::fail("RasRenameEntryA", c.fault);
  click("FormProperties", "bbtnOK");
  const bool closes = c.box == nullptr;
  if (!closes) {
    auto box = ui.topBox();
    ASSERT_TRUE(box) << "no box";
    EXPECT_EQ(box->text, c.box);
    EXPECT_EQ(box->icon, c.icon);
    EXPECT_EQ(box->caption, "Error");
    EXPECT_EQ(box->owner, handleOf("FormProperties"));
    ui.answerBox(IDOK);
    EXPECT_TRUE(shown("FormProperties"));
    if (*c.typed) {
      EXPECT_EQ(fieldOf("FormProperties", "edtName"), kSeededVpn);  // the current name again
    }
    EXPECT_EQ(ui.text(ui.form("FormProperties"), "ActiveControl"), "edtName");
    // Nothing was written.
    EXPECT_EQ(entryValue(kSeededVpn, "Prompt"), "(absent)");
    EXPECT_EQ(credentials(kSeededVpn).user, "");
    click("FormProperties", "bbtnCancel");
  } else {
    EXPECT_FALSE(shown("FormProperties")) << boxes();
    EXPECT_EQ(entryValue(c.listed, "Prompt"), "1");
    EXPECT_EQ(credentials(c.listed).user, "erin");
    EXPECT_EQ(selectedRow(), c.listed);
  }
  std::vector<std::string> names = entryNames();
  EXPECT_NE(std::find(names.begin(), names.end(), c.listed), names.end()) << c.listed;
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, PropertiesRename,
    ::testing::Values(
        RenameCase{"NameUnchanged", kSeededVpn, 0, nullptr, "", kSeededVpn},
        RenameCase{"NewName", "Head Office", 0, nullptr, "", "Head Office"},
        RenameCase{"CaseOnly", "TAVO office vpn", 0, nullptr, "", "TAVO office vpn"},
        RenameCase{"UnchangedNameOtherFailureGoesOn", kSeededVpn, ERROR_CANNOT_WRITE_PHONEBOOK, nullptr, "",
                   kSeededVpn},
        RenameCase{"NameExists", "branch", 0,
                   "The new connection name already exists. Please enter a differnet name for this connection.",
                   "Warning", kSeededVpn},
        RenameCase{"NameInvalid", "Head\\Office", 0,
                   "The new connection name is invalid. Please enter a differnet name for this entry.", "Warning",
                   kSeededVpn},
        RenameCase{"OtherFailure", "Head Office", ERROR_CANNOT_WRITE_PHONEBOOK, "RasRenameEntry failed: 624", "Error",
                   kSeededVpn},
        RenameCase{"NameEmpty", "", 0, "Please enter a name for this connection.", "Warning", kSeededVpn}),
    [](const ::testing::TestParamInfo<RenameCase>& info) { return std::string(info.param.label); });

TEST_F(PropertiesXp, ARenameLeavesTheFormerKeyBehind) {
  startToMainWindow();
  openProperties(kSeededVpn);
  click("FormProperties", "bbtnOK");
  ASSERT_EQ(entryValue(kSeededVpn, "Prompt"), "1");
  openProperties(kSeededVpn);
  typeInto("edtName", "Head Office", "FormProperties");
  setChecked("FormProperties", "CheckBoxP", false);
  click("FormProperties", "bbtnOK");
  EXPECT_EQ(entryValue(kSeededVpn, "Prompt"), "1");
  EXPECT_EQ(entryValue("Head Office", "Prompt"), "0");
  EXPECT_EQ(rowCaptions(), (std::vector<std::string>{"Make New Connection", "Head Office"}));
}

TEST_F(PropertiesXp, AFailedReadWritesNoPropertiesButTheSettingsAndCredentials) {
  startToMainWindow();
  openProperties(kSeededVpn);
  typeInto("edtPassword", "new-secret", "FormProperties");
  // The size probe answers, the read of the entry after it fails.
  auto calls = std::make_shared<int>(0);
  win32::faults::onCall("RasGetEntryPropertiesA", [calls] {
    if (++*calls == 2) win32::faults::fail("RasGetEntryPropertiesA", ERROR_CANNOT_LOAD_PHONEBOOK);
  });
  click("FormProperties", "bbtnOK");
  expectBox("RasGetEntryProperty failed: 622", "Error");
  ASSERT_FALSE(shown("FormProperties")) << boxes();
  RASENTRYA e;
  ASSERT_TRUE(readEntry(kSeededVpn, e));
  EXPECT_EQ(e.dwfOptions, 0x3D001730u);  // not a zero-filled record
  EXPECT_STREQ(e.szLocalPhoneNumber, "vpn.tavo.example");
  EXPECT_EQ(entryValue(kSeededVpn, "Prompt"), "1");
  EXPECT_EQ(credentials(kSeededVpn).password, "new-secret");
}

// ---- the default entry ----

TEST_F(PropertiesXp, TheAutoConnectBoxWritesTheDefaultEntry) {
  addVpnEntry("Branch", "branch.example.net");
  const std::string key = "Software\\Tavo\\Tunvia";
  startToMainWindow();
  openProperties("Branch");
  click("FormProperties", "bbtnOK");  // not the default, box unchecked: nothing written
  EXPECT_EQ(value(key, "DefaultEntry"), "(absent)");

  openProperties("Branch");
  setChecked("FormProperties", "CheckBoxDefault", true);
  click("FormProperties", "bbtnOK");
  EXPECT_EQ(value(key, "DefaultEntry"), "Branch");

  openProperties(kSeededVpn);
  EXPECT_FALSE(checked("FormProperties", "CheckBoxDefault"));
  setChecked("FormProperties", "CheckBoxDefault", true);
  click("FormProperties", "bbtnOK");
  EXPECT_EQ(value(key, "DefaultEntry"), kSeededVpn);

  openProperties(kSeededVpn);
  EXPECT_TRUE(checked("FormProperties", "CheckBoxDefault"));
  setChecked("FormProperties", "CheckBoxDefault", false);
  click("FormProperties", "bbtnOK");
  EXPECT_EQ(value(key, "DefaultEntry"), "");

  // Renamed while default: the default follows the new name.
  openProperties("Branch");
  setChecked("FormProperties", "CheckBoxDefault", true);
  click("FormProperties", "bbtnOK");
  openProperties("Branch");
  typeInto("edtName", "Branch Office", "FormProperties");
  click("FormProperties", "bbtnOK");
  EXPECT_EQ(value(key, "DefaultEntry"), "Branch Office");
}

// ---- Cancel and "&Properties" ----

TEST_F(PropertiesXp, PropertiesRunsTheEntryEditorUnderTheNewNameAndCancelRenamesBack) {
  auto edited = std::make_shared<std::vector<std::string>>();
  rasapi::setEntryDialogHandler([edited](const rasapi::EntryDialogRequest& r) -> DWORD {
    edited->push_back(r.create ? "(create)" : r.entryName);
    return 0;
  });
  startToMainWindow();
  openProperties(kSeededVpn);
  typeInto("edtName", "Head Office", "FormProperties");
  typeInto("edtUserName", "frank", "FormProperties");
  typeInto("edtPassword", "franks-secret", "FormProperties");
  click("FormProperties", "bbtnAdv");
  ASSERT_TRUE(ui.openBoxes().empty()) << boxes();
  EXPECT_EQ(*edited, std::vector<std::string>{"Head Office"});
  EXPECT_EQ(entryNames(), (std::vector<std::string>{"Dial-up ISP", "Head Office"}));
  EXPECT_EQ(credentials("Head Office").user, "frank");

  click("FormProperties", "bbtnCancel");
  ASSERT_FALSE(shown("FormProperties"));
  EXPECT_EQ(entryNames(), (std::vector<std::string>{"Dial-up ISP", kSeededVpn}));
  // The credentials stored by "&Properties" stay with the entry, whose name went back.
  EXPECT_EQ(credentials(kSeededVpn).user, "frank");
  EXPECT_EQ(credentials(kSeededVpn).password, "franks-secret");
  EXPECT_FALSE(keyExists(std::string(kEntryKey) + "Head Office"));
  // The name field still holds the new name, so no entry row is chosen.
  EXPECT_EQ(selectedRow(), "Make New Connection");
}

TEST_F(PropertiesXp, PropertiesReloadsTheCredentialsTheEditorStored) {
  rasapi::setEntryDialogHandler([](const rasapi::EntryDialogRequest& r) -> DWORD {
    RASDIALPARAMSA p{};
    p.dwSize = sizeof p;
    win32::putField(p.szEntryName, r.entryName);
    win32::putField(p.szUserName, "grace");
    win32::putField(p.szPassword, "graces-secret");
    return RasSetEntryDialParamsA(nullptr, &p, FALSE);
  });
  startToMainWindow();
  openProperties(kSeededVpn);
  click("FormProperties", "bbtnAdv");
  EXPECT_EQ(fieldOf("FormProperties", "edtUserName"), "grace");
  EXPECT_EQ(fieldOf("FormProperties", "edtPassword"), "graces-secret");
  ui.closeForm(ui.form("FormProperties"));  // the close box: no rename back, nothing written
  EXPECT_FALSE(shown("FormProperties"));
  EXPECT_EQ(entryValue(kSeededVpn, "Prompt"), "(absent)");
}

TEST_F(PropertiesXp, TheCloseBoxDoesNotRenameBack) {
  rasapi::setEntryDialogHandler([](const rasapi::EntryDialogRequest&) -> DWORD { return ERROR_CANCELLED; });
  startToMainWindow();
  openProperties(kSeededVpn);
  typeInto("edtName", "Head Office", "FormProperties");
  click("FormProperties", "bbtnAdv");
  ui.closeForm(ui.form("FormProperties"));
  EXPECT_EQ(entryNames(), (std::vector<std::string>{"Dial-up ISP", "Head Office"}));
  EXPECT_EQ(selectedRow(), "Head Office");
}

TEST_F(PropertiesXp, CancelReportsARenameBackThatFails) {
  rasapi::setEntryDialogHandler([](const rasapi::EntryDialogRequest&) -> DWORD { return ERROR_CANCELLED; });
  startToMainWindow();
  openProperties(kSeededVpn);
  typeInto("edtName", "Head Office", "FormProperties");
  click("FormProperties", "bbtnAdv");
  win32::faults::fail("RasRenameEntryA", ERROR_CANNOT_WRITE_PHONEBOOK);
  click("FormProperties", "bbtnCancel");
  expectBox("RasRenameEntry failed: 624", "Error");
  EXPECT_FALSE(shown("FormProperties"));
  EXPECT_EQ(entryNames(), (std::vector<std::string>{"Dial-up ISP", "Head Office"}));
}

TEST_F(Properties98, TheNewEntryDialogFromTheFirstDialGroupRefillsTheList) {
  startToMainWindow();
  openProperties(kSeededVpn);
  ASSERT_TRUE(checked("FormProperties", "CheckBoxFD"));
  createFirstDialEntry("FormProperties", "Second ISP", "5550199");
  EXPECT_EQ(items("FormProperties", "cbFDialing"),
            (std::vector<std::string>{"Make New Connection", "Dial-up ISP", "Second ISP"}));
  EXPECT_EQ(itemIndex("FormProperties", "cbFDialing"), 2);
  click("FormProperties", "bbtnOK");
  EXPECT_EQ(entryValue(kSeededVpn, "FDName"), "Second ISP");
}

}  // namespace
}  // namespace tunvia_test
