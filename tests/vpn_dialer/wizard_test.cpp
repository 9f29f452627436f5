// The new-connection wizard driven as a user drives it: the proposal, the pages and their
// checks on both Windows families, Finish with the entry, its credentials and settings, and
// "&Connect Now".
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/launcher.h"
#include "host/ras_store.h"
#include "win32/faults.h"
#include "win32/htmlhelp.h"
#include "wizard_steps.h"

namespace tunvia_test {
namespace {

constexpr const char* kNameEmpty = "Please enter a name for this connection.";
constexpr const char* kExists =
    "The new connection name already exists. Please enter a differnet name for this connection.";
// The default seed's phone book.
const std::vector<std::string> kSeeded = {"Dial-up ISP", "Tavo Office VPN"};
constexpr const char* kHostEmpty = "The Host name or IP address cannot be NULL. Please fill in the blank field.";

using WizardTest = WizardSteps;

TEST_F(WizardTest, OpensOnTheNamePageWithTheProposalAndTheFieldsReset) {
  addVpnEntry("Virtual Private Connection", "a.example.net");
  addVpnEntry("virtual private connection 1", "b.example.net");
  startToMainWindow();
  openWizard();
  // Names that differ only in the case of a to z are one name to the phone book.
  EXPECT_EQ(fieldOf("FormWizard", "edtName"), "Virtual Private Connection 2");
  EXPECT_EQ(page(), 1);
  EXPECT_TRUE(checked("FormWizard", "CheckBoxP"));
  EXPECT_FALSE(checked("FormWizard", "CheckBoxFD"));
  EXPECT_FALSE(enabled("FormWizard", "cbFDialing"));
  EXPECT_FALSE(enabled("FormWizard", "bbtnAdvA"));

  reachPage(3);
  typeInto("edtUserName", "alice");
  typeInto("edtPassword", "secret");
  setChecked("FormWizard", "CheckBoxP", false);
  click("FormWizard", "BitBtn3");  // Cancel: nothing stored
  ASSERT_FALSE(shown("FormWizard"));
  EXPECT_EQ(entryNames().size(), 4u);  // the seed's two and the two above

  openWizard();
  EXPECT_EQ(page(), 1);
  EXPECT_EQ(fieldOf("FormWizard", "edtName"), "Virtual Private Connection 2");
  EXPECT_EQ(fieldOf("FormWizard", "edtVPN"), "");
  EXPECT_EQ(fieldOf("FormWizard", "edtUserName"), "");
  EXPECT_EQ(fieldOf("FormWizard", "edtPassword"), "");
  EXPECT_TRUE(checked("FormWizard", "CheckBoxP"));
}

// ---- the page flow ----

enum class Act { Next, Back, Enter };

struct FlowCase {
  const char* label;
  bool win9x;
  int from;
  const char* name;  // typed on page 1 before the act (null: the valid default)
  const char* host;  // typed on page 2 before the act (null: the valid default)
  Act act;
  int to;               // the page shown afterwards
  const char* warning;  // the box it raised, or null
};

void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.label; }

class WizardFlow : public WizardSteps, public ::testing::WithParamInterface<FlowCase> {
 protected:
  host::WindowsVersion version() const override {
    return GetParam().win9x ? host::WindowsVersion::Win98 : host::WindowsVersion::WinXP;
  }
};

TEST_P(WizardFlow, GoesToItsPageOrWarns) {
  const FlowCase& c = GetParam();
  startToMainWindow();
  openWizard();
  reachPage(c.from);
  if (c.name) typeInto("edtName", c.name);
  if (c.host) typeInto("edtVPN", c.host);
  switch (c.act) {
    case Act::Next: next(); break;
    case Act::Back: click("FormWizard", "BitBtn1"); break;
    case Act::Enter: ui.key(ui.form("FormWizard"), VK_RETURN); break;
  }
  if (c.warning) {
    auto box = ui.topBox();
    ASSERT_TRUE(box) << "no warning";
    EXPECT_EQ(box->text, c.warning);
    EXPECT_EQ(box->icon, "Warning");
    EXPECT_EQ(box->caption, "Error");  // no caption of its own
    EXPECT_EQ(box->owner, handleOf("FormWizard"));
    ui.answerBox(IDOK);
  }
  EXPECT_TRUE(ui.openBoxes().empty()) << boxes();
  EXPECT_EQ(page(), c.to);
  EXPECT_EQ(enabled("FormWizard", "BitBtn1"), c.to != 1);
  EXPECT_EQ(visible("FormWizard", "BitBtn2"), c.to != 5);
  EXPECT_EQ(visible("FormWizard", "BitBtn4"), c.to == 5);
}

INSTANTIATE_TEST_SUITE_P(
    BothFamilies, WizardFlow,
    ::testing::Values(
        FlowCase{"Page1NextXp", false, 1, nullptr, nullptr, Act::Next, 2, nullptr},
        FlowCase{"Page1NameEmpty", false, 1, "", nullptr, Act::Next, 1, kNameEmpty},
        FlowCase{"Page1BlanksAreAName", false, 1, "   ", nullptr, Act::Next, 2, nullptr},
        FlowCase{"Page1NameTaken", false, 1, "Dial-up ISP", nullptr, Act::Next, 1, kExists},
        FlowCase{"Page1NameTakenInOtherCase98", true, 1, "DIAL-UP isp", nullptr, Act::Next, 1, kExists},
        FlowCase{"Page1Enter98", true, 1, nullptr, nullptr, Act::Enter, 2, nullptr},
        FlowCase{"Page1EnterNameTaken", false, 1, "dial-up ISP", nullptr, Act::Enter, 1, kExists},
        FlowCase{"Page2HostEmpty", false, 2, nullptr, "", Act::Next, 2, kHostEmpty},
        FlowCase{"Page2EnterHostEmpty98", true, 2, nullptr, "", Act::Enter, 2, kHostEmpty},
        FlowCase{"Page2Back", false, 2, nullptr, nullptr, Act::Back, 1, nullptr},
        FlowCase{"Page3NextXp", false, 3, nullptr, nullptr, Act::Next, 5, nullptr},
        FlowCase{"Page3Next98", true, 3, nullptr, nullptr, Act::Next, 4, nullptr},
        FlowCase{"Page3EnterXp", false, 3, nullptr, nullptr, Act::Enter, 5, nullptr},
        FlowCase{"Page3Back98", true, 3, nullptr, nullptr, Act::Back, 2, nullptr},
        FlowCase{"Page4Next98", true, 4, nullptr, nullptr, Act::Next, 5, nullptr},
        FlowCase{"Page4Enter98", true, 4, nullptr, nullptr, Act::Enter, 5, nullptr},
        FlowCase{"Page4Back98", true, 4, nullptr, nullptr, Act::Back, 3, nullptr},
        FlowCase{"Page5BackXp", false, 5, nullptr, nullptr, Act::Back, 3, nullptr},
        FlowCase{"Page5Back98", true, 5, nullptr, nullptr, Act::Back, 4, nullptr}),
    [](const ::testing::TestParamInfo<FlowCase>& info) { return std::string(info.param.label); });

TEST_F(WizardTest, EscClosesAndAltLettersFocusThePageFields) {
  startToMainWindow();
  openWizard();
  const auto wizard = ui.form("FormWizard");
  ui.key(wizard, 'A', false, false, true);
  EXPECT_EQ(ui.text(wizard, "ActiveControl"), "edtName");
  typeInto("edtName", "Office VPN");
  next();
  click("FormWizard", "bbtnHelp");  // the focus leaves the page's field
  ui.key(wizard, 'H', false, false, true);
  EXPECT_EQ(ui.text(wizard, "ActiveControl"), "edtVPN");
  typeInto("edtVPN", "vpn.example.net");
  next();
  ui.key(wizard, 'A', false, false, true);
  EXPECT_EQ(ui.text(wizard, "ActiveControl"), "edtPassword");
  ui.key(wizard, 'U', false, false, true);
  EXPECT_EQ(ui.text(wizard, "ActiveControl"), "edtUserName");
  ui.key(wizard, VK_ESCAPE);
  EXPECT_FALSE(shown("FormWizard"));
  EXPECT_EQ(entryNames(), kSeeded);
}

}  // namespace
}  // namespace tunvia_test

namespace tunvia_test {
namespace {

// ---- Finish ----

struct FinishCase {
  const char* label;
  bool win9x;
  bool prompt;  // "Pro&mpt for name and password before dialing"
  DWORD options;
};

void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.label; }

class WizardFinish : public WizardSteps, public ::testing::WithParamInterface<FinishCase> {
 protected:
  host::WindowsVersion version() const override {
    return GetParam().win9x ? host::WindowsVersion::Win98 : host::WindowsVersion::WinXP;
  }
};

TEST_P(WizardFinish, WritesTheEntryItsCredentialsAndSettings) {
  const FinishCase& c = GetParam();
  addVpnEntry("Branch", "branch.example.net");
  setCredentials("Branch", "bob", "bobs-secret");
  startToMainWindow();
  openWizard();
  reachPage(3, "Office VPN", "vpn.example.net");
  typeInto("edtUserName", "alice");
  typeInto("edtPassword", "alices-secret");
  setChecked("FormWizard", "CheckBoxP", c.prompt);
  next();
  if (c.win9x) {
    ASSERT_EQ(page(), 4);
    EXPECT_EQ(items("FormWizard", "cbFDialing"), (std::vector<std::string>{"Make New Connection", "Dial-up ISP"}));
    EXPECT_EQ(itemIndex("FormWizard", "cbFDialing"), 1);  // the last item
    setChecked("FormWizard", "CheckBoxFD", true);
    next();
  }
  ASSERT_EQ(page(), 5);
  setChecked("FormWizard", "CheckBoxC", false);
  click("FormWizard", "BitBtn4");
  ASSERT_TRUE(ui.openBoxes().empty()) << boxes();
  EXPECT_FALSE(shown("FormWizard"));

  RASENTRYA e;
  ASSERT_TRUE(readEntry("Office VPN", e));
  EXPECT_EQ(e.dwfOptions, c.options);
  EXPECT_STREQ(e.szLocalPhoneNumber, "vpn.example.net");
  EXPECT_STREQ(e.szDeviceType, "vpn");
  EXPECT_STREQ(e.szDeviceName, "Microsoft VPN Adapter");
  EXPECT_EQ(e.dwFrameSize, 7u);
  EXPECT_EQ(e.dwfNetProtocols, RASNP_Ip);
  EXPECT_EQ(e.dwFramingProtocol, RASFP_Ppp);
  EXPECT_EQ(e.dwCountryID, 0u);
  EXPECT_STREQ(e.szScript, "");

  // Listed and selected; the credentials went to the new entry and nowhere else.
  EXPECT_EQ(selectedRow(), "Office VPN");
  EXPECT_EQ(credentials("Office VPN").user, "alice");
  EXPECT_EQ(credentials("Office VPN").password, "alices-secret");
  EXPECT_EQ(credentials("Branch").user, "bob");
  EXPECT_EQ(credentials("Branch").password, "bobs-secret");

  if (c.win9x) {
    EXPECT_EQ(entryValue("Office VPN", "Prompt"), c.prompt ? "1" : "0");
    EXPECT_EQ(entryValue("Office VPN", "FirstDial"), "1");
    EXPECT_EQ(entryValue("Office VPN", "FDName"), "Dial-up ISP");
  } else {
    EXPECT_FALSE(keyExists("Software\\Tavo\\Tunvia\\Office VPN"));
  }
  EXPECT_EQ(value("Software\\Tavo\\Tunvia", "DefaultEntry"), "(absent)");
}

INSTANTIATE_TEST_SUITE_P(FamiliesAndPrompt, WizardFinish,
                         ::testing::Values(FinishCase{"XpPrompt", false, true, 0x3D001730u},
                                           FinishCase{"XpNoPrompt", false, false, 0x3C001730u},
                                           FinishCase{"Win98Prompt", true, true, 0x3D001730u},
                                           FinishCase{"Win98NoPrompt", true, false, 0x3D001730u}),
                         [](const ::testing::TestParamInfo<FinishCase>& info) { return std::string(info.param.label); });

class Wizard98 : public WizardSteps {
 protected:
  host::WindowsVersion version() const override { return host::WindowsVersion::Win98; }
};

TEST_F(Wizard98, MakeNewConnectionChosenWritesNoFirstDialEntry) {
  startToMainWindow();
  openWizard();
  reachPage(4);
  setChecked("FormWizard", "CheckBoxFD", true);
  EXPECT_TRUE(enabled("FormWizard", "cbFDialing"));
  EXPECT_TRUE(enabled("FormWizard", "bbtnAdvA"));
  rasapi::setEntryDialogHandler([](const rasapi::EntryDialogRequest&) -> DWORD { return ERROR_CANCELLED; });
  ui.select(ui.control("FormWizard", "cbFDialing"), 0);  // the new-entry dialog, cancelled
  EXPECT_EQ(itemIndex("FormWizard", "cbFDialing"), 0);
  next();
  click("FormWizard", "BitBtn4");
  EXPECT_EQ(entryValue("Office VPN", "FirstDial"), "0");
  EXPECT_EQ(entryValue("Office VPN", "FDName"), "");
  EXPECT_EQ(entryValue("Office VPN", "Prompt"), "1");
}

TEST_F(Wizard98, TheSystemsNewEntryDialogAddsAFirstDialEntry) {
  startToMainWindow();
  openWizard();
  reachPage(4);
  setChecked("FormWizard", "CheckBoxFD", true);
  createFirstDialEntry("FormWizard", "Second ISP", "5550123");
  EXPECT_EQ(page(), 4);  // closing the system's dialog does not restart the wizard
  EXPECT_EQ(items("FormWizard", "cbFDialing"),
            (std::vector<std::string>{"Make New Connection", "Dial-up ISP", "Second ISP"}));
  EXPECT_EQ(itemIndex("FormWizard", "cbFDialing"), 2);

  // "P&roperties" on a dial-up entry opens the entry editor for it.
  auto edited = std::make_shared<std::string>();
  rasapi::setEntryDialogHandler([edited](const rasapi::EntryDialogRequest& r) -> DWORD {
    *edited = r.create ? "(create)" : r.entryName;
    return 0;
  });
  ui.select(ui.control("FormWizard", "cbFDialing"), 1);
  click("FormWizard", "bbtnAdvA");
  EXPECT_EQ(*edited, "Dial-up ISP");
  next();
  click("FormWizard", "BitBtn4");
  EXPECT_EQ(entryValue("Office VPN", "FDName"), "Dial-up ISP");
}

TEST_F(WizardTest, FinishNeverReplacesAnEntryOfTheSameNameInOtherCase) {
  addVpnEntry("Office VPN", "old.example.net");
  setCredentials("Office VPN", "carol", "carols-secret");
  startToMainWindow();
  openWizard();
  // Page 1 lets a name pass that the table does not hold; the entry appears behind its back.
  reachPage(3, "Home VPN", "new.example.net");
  ASSERT_EQ(RasRenameEntryA(nullptr, "Office VPN", "HOME vpn"), 0u);
  next();
  click("FormWizard", "BitBtn4");
  expectBox(kExists, "Warning");
  EXPECT_EQ(page(), 1);
  EXPECT_TRUE(shown("FormWizard"));
  RASENTRYA e;
  ASSERT_TRUE(readEntry("HOME vpn", e));
  EXPECT_STREQ(e.szLocalPhoneNumber, "old.example.net");
  EXPECT_EQ(credentials("HOME vpn").user, "carol");
  EXPECT_EQ(entryNames(), (std::vector<std::string>{"Dial-up ISP", "Tavo Office VPN", "HOME vpn"}));
}

TEST_F(Wizard98, AFailingWriteStaysOnTheLastPageAndStoresNothing) {
  setCredentials("Dial-up ISP", "dave", "daves-secret");
  startToMainWindow();
  openWizard();
  reachPage(3);
  typeInto("edtUserName", "alice");
  typeInto("edtPassword", "alices-secret");
  next();
  next();
  win32::faults::fail("RasSetEntryPropertiesA", ERROR_CANNOT_WRITE_PHONEBOOK);
  click("FormWizard", "BitBtn4");
  auto box = ui.topBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, "RasSetEntryProperties failed: 624 ");
  EXPECT_EQ(box->icon, "Error");
  EXPECT_EQ(box->owner, handleOf("FormWizard"));
  ui.answerBox(IDOK);
  EXPECT_EQ(page(), 5);
  EXPECT_TRUE(shown("FormWizard"));
  EXPECT_EQ(entryNames(), kSeeded);
  EXPECT_FALSE(keyExists("Software\\Tavo\\Tunvia\\Office VPN"));
  EXPECT_EQ(credentials("Dial-up ISP").user, "dave");
  EXPECT_EQ(credentials("Dial-up ISP").password, "daves-secret");

  // The same Finish again goes through.
  click("FormWizard", "BitBtn4");
  EXPECT_FALSE(shown("FormWizard"));
  EXPECT_EQ(credentials("Office VPN").user, "alice");
}

TEST_F(WizardTest, WithoutAVpnDeviceFinishWarnsAndWritesNothing) {
  host::ras::writeDevices(root() / "host.ini", {{"modem", "Standard 56000 bps Modem"}});
  startToMainWindow();
  openWizard();
  reachPage(5);
  click("FormWizard", "BitBtn4");
  auto box = ui.topBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, "No VPN device is installed on this computer, so the connection cannot be created.");
  EXPECT_EQ(box->icon, "Warning");
  EXPECT_EQ(box->owner, handleOf("FormWizard"));
  ui.answerBox(IDOK);
  EXPECT_EQ(page(), 5);
  EXPECT_EQ(entryNames(), kSeeded);
}

TEST_F(WizardTest, LongCredentialsAreCutTo256Characters) {
  startToMainWindow();
  openWizard();
  reachPage(3);
  typeInto("edtUserName", std::string(300, 'u'));
  typeInto("edtPassword", std::string(400, 'p'));
  next();
  click("FormWizard", "BitBtn4");
  EXPECT_EQ(credentials("Office VPN").user, std::string(256, 'u'));
  EXPECT_EQ(credentials("Office VPN").password, std::string(256, 'p'));
}

}  // namespace
}  // namespace tunvia_test

namespace tunvia_test {
namespace {

// "&Help" and F1 of both dialogs open their topics: 7 the wizard, 6 the entry properties.
TEST_F(WizardTest, HelpOfTheWizardAndThePropertiesDialog) {
  startToMainWindow();
  openWizard();
  click("FormWizard", "bbtnHelp");
  ui.key(ui.form("FormWizard"), VK_F1);
  click("FormWizard", "BitBtn3");
  openProperties("Tavo Office VPN");
  click("FormProperties", "bbtnHelp");
  ui.key(ui.form("FormProperties"), VK_F1);
  click("FormProperties", "bbtnCancel");
  std::vector<std::string> contexts;
  for (const win32::HelpRequest& r : win32::helpLog()) {
    EXPECT_EQ(r.command, HH_HELP_CONTEXT);
    EXPECT_EQ(r.file, "C:\\Program Files\\Tavo\\Tunvia\\Tunvia.chm");
    contexts.push_back(r.data);
  }
  EXPECT_EQ(contexts, (std::vector<std::string>{"7", "7", "6", "6"}));
}

}  // namespace
}  // namespace tunvia_test
