// The first activation's checks on the headless desktop: on Windows 98 and Me the VPN device,
// the dial-up adapter classes and the TCP/IP binding over a table of registry fixtures (which
// warning, how many dial-up classes), the warning forms and their links, and on every version
// the fallback when the Windows user name cannot be read.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "host/hive.h"
#include "host/ras_store.h"
#include "host/root.h"
#include "tunvia_fixture.h"
#include "vpn_dialer/Dial.h"
#include "vpn_dialer/Main.h"
#include "vpn_dialer/Properties.h"
#include "vpn_dialer/Wizard.h"
#include "win32/faults.h"
#include "win32/htmlhelp.h"

namespace tunvia_test {
namespace {

namespace reg = host::reg;
using Machine = std::function<void(reg::Key& lm)>;

reg::Key& classKey(reg::Key& lm, const std::string& sub) {
  return lm.createPath({"System", "CurrentControlSet", "Services", "Class", "Net", sub});
}
reg::Key& adapterKey(reg::Key& lm, const std::string& sub) { return lm.createPath({"Enum", "Root", "Net", sub}); }

struct CheckCase {
  const char* name;
  Machine change;          // applied to the seeded HKEY_LOCAL_MACHINE
  bool removeVpnDevice;    // the RAS device of type "vpn" taken away
  const char* warning;     // the form shown, "" for none
  int classCount;          // DialUpClassCount after the checks (when they got that far)
  const char* key1;
  const char* key2;
};
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

std::vector<CheckCase> checkCases() {
  return {
      {"SeededSetUp", [](reg::Key&) {}, false, "", 2, "Net\\0000", "Net\\0001"},
      {"NoVpnDevice", [](reg::Key&) {}, true, "FormMessage2", 0, "", ""},
      {"NoAdapterClasses",
       [](reg::Key& lm) { lm.findPath({"System", "CurrentControlSet", "Services", "Class"})->removeChild("Net"); },
       false, "FormMessage2", 0, "", ""},
      {"DriverBesideAnother",
       [](reg::Key& lm) {
         for (const char* sub : {"0000", "0001"})
           classKey(lm, sub).set("DeviceVxDs", reg::kSz, reg::szData("pppmac.vxd,vpnmac.vxd"));
       },
       false, "FormMessage2", 0, "", ""},
      {"DriverNotAString",
       [](reg::Key& lm) {
         for (const char* sub : {"0000", "0001"}) classKey(lm, sub).set("DeviceVxDs", reg::kDword, reg::dwordData(1));
       },
       false, "FormMessage2", 0, "", ""},
      {"DriverInOtherCaseWithOneClass",
       [](reg::Key& lm) {
         lm.findPath({"System", "CurrentControlSet", "Services", "Class", "Net"})->removeChild("0001");
         classKey(lm, "0000").set("DeviceVxDs", reg::kSz, reg::szData("PPPMAC.VXD"));
       },
       false, "", 1, "Net\\0000", ""},
      {"TcpIpOnlyOnTheVpnAdapter",
       [](reg::Key& lm) {
         adapterKey(lm, "0000").child("Bindings").removeValue("MSTCP\\0000");
         adapterKey(lm, "0001").child("Bindings").set("MSTCP\\0001", reg::kSz, reg::szData(""));
       },
       false, "FormMessage1", 2, "Net\\0000", "Net\\0001"},
      {"BindingNameInLowerCase",
       [](reg::Key& lm) {
         reg::Key& b = adapterKey(lm, "0000").child("Bindings");
         b.removeValue("MSTCP\\0000");
         b.set("mstcp\\0000", reg::kSz, reg::szData(""));
       },
       false, "FormMessage1", 2, "Net\\0000", "Net\\0001"},
      {"BindingNameHoldsItAnywhere",
       [](reg::Key& lm) {
         reg::Key& b = adapterKey(lm, "0000").child("Bindings");
         b.removeValue("MSTCP\\0000");
         b.set("NETBEUI+MSTCP\\0007", reg::kSz, reg::szData(""));
       },
       false, "", 2, "Net\\0000", "Net\\0001"},
      {"AdapterOfTheSecondOfThreeClasses",
       [](reg::Key& lm) {
         classKey(lm, "0002").set("DeviceVxDs", reg::kSz, reg::szData("pppmac.vxd"));
         adapterKey(lm, "0000").set("Driver", reg::kSz, reg::szData("Net\\0001"));
       },
       false, "FormMessage1", 3, "Net\\0000", "Net\\0002"},
      {"AdapterOfTheThirdOfThreeClasses",
       [](reg::Key& lm) {
         classKey(lm, "0002").set("DeviceVxDs", reg::kSz, reg::szData("pppmac.vxd"));
         adapterKey(lm, "0000").set("Driver", reg::kSz, reg::szData("Net\\0002"));
       },
       false, "", 3, "Net\\0000", "Net\\0002"},
      // Decision of the issue: with one class the empty second key matches no adapter, so an
      // adapter without a Driver does not pass.
      {"AdapterWithoutDriverAndOneClass",
       [](reg::Key& lm) {
         lm.findPath({"System", "CurrentControlSet", "Services", "Class", "Net"})->removeChild("0001");
         adapterKey(lm, "0000").removeValue("Driver");
       },
       false, "FormMessage1", 1, "Net\\0000", ""},
      {"NoRootEnumeratedAdapters", [](reg::Key& lm) { lm.findPath({"Enum", "Root"})->removeChild("Net"); }, false,
       "FormMessage1", 2, "Net\\0000", "Net\\0001"},
  };
}

class FirstChecks : public TunviaTest,
                    public ::testing::WithParamInterface<std::tuple<host::WindowsVersion, CheckCase>> {};

TEST_P(FirstChecks, WarningAndDialUpClasses) {
  const auto& [version, c] = GetParam();
  reseed(version);
  reg::hive(reg::Root::LocalMachine)->modify([&](reg::Key& lm) {
    c.change(lm);
    return true;
  });
  if (c.removeVpnDevice) host::ras::writeDevices(root() / "host.ini", {{"modem", "Standard 56000 bps Modem"}});
  startTunvia();
  if (*c.warning) {
    ASSERT_TRUE(reaches(c.warning));
    EXPECT_FALSE(shown("FormMain") && ui.flag(ui.form("FormMain"), "Enabled")) << "the warning is modal";
    click(c.warning, "btnOK");
    EXPECT_TRUE(ended()) << "the program ends after the warning";
    EXPECT_EQ(app().result().value_or(-1), 0);
  } else {
    ASSERT_TRUE(reaches("FormMain"));
    EXPECT_EQ(rows().size(), 2u) << "the list is built";
  }
  if (!c.removeVpnDevice) {
    EXPECT_EQ(DialUpClassCount, c.classCount);
    EXPECT_EQ(DialUpClassKey1, c.key1);
    EXPECT_EQ(DialUpClassKey2, c.key2);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Registry, FirstChecks,
    ::testing::Combine(::testing::Values(host::WindowsVersion::Win98, host::WindowsVersion::WinMe),
                       ::testing::ValuesIn(checkCases())),
    [](const ::testing::TestParamInfo<std::tuple<host::WindowsVersion, CheckCase>>& p) {
      return std::string(std::get<0>(p.param) == host::WindowsVersion::Win98 ? "Win98_" : "WinMe_") +
             std::get<1>(p.param).name;
    });

TEST_F(TunviaTest, OnWindowsXpOnlyTheUserNameIsChecked) {
  reg::hive(reg::Root::LocalMachine)->modify([](reg::Key&) { return true; });
  host::ras::writeDevices(root() / "host.ini", {{"modem", "Standard 56000 bps Modem"}});
  startToMainWindow();
  EXPECT_EQ(DialUpClassCount, 0);
  EXPECT_TRUE(ui.openBoxes().empty());
  EXPECT_TRUE(FormProperties->edtPassword->Enabled);
  EXPECT_TRUE(FormDial->CheckBoxSP->Enabled);
}

// The links of the warnings open their help topics; the warning stays until "&OK".
TEST_F(TunviaTest, TheWarningLinksOpenTheirTopics) {
  reseed(host::WindowsVersion::Win98);
  host::ras::writeDevices(root() / "host.ini", {{"modem", "Standard 56000 bps Modem"}});
  startTunvia();
  ASSERT_TRUE(reaches("FormMessage2"));
  EXPECT_EQ(caption("FormMessage2", "Label1"),
            "To establish a VPN connection in Windows 98/Me, you must have the Virtual Private Networking and "
            "Dial-Up Networking installed on your system.");
  click("FormMessage2", "LabInstall");
  click("FormMessage2", "LabUninstall");
  EXPECT_TRUE(shown("FormMessage2"));
  std::vector<win32::HelpRequest> log = win32::helpLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].data, "3");
  EXPECT_EQ(log[1].data, "4");
  EXPECT_EQ(log[0].file, "C:\\Program Files\\Tavo\\Tunvia\\Tunvia.chm");
  EXPECT_EQ(log[0].command, HH_HELP_CONTEXT);
  ui.closeForm(ui.form("FormMessage2"));
  EXPECT_TRUE(ended());
}

struct UserNameCase {
  const char* name;
  const char* userName;  // host.ini's user name; null: GetUserNameA fails outright
  bool readable;
};
void PrintTo(const UserNameCase& c, std::ostream* os) { *os << c.name; }

class UserName : public TunviaTest, public ::testing::WithParamInterface<UserNameCase> {};

TEST_P(UserName, AnUnreadableNameMakesEveryDialAskAndOffersNoSavedPassword) {
  const UserNameCase& c = GetParam();
  if (c.userName) host::iniSet("machine", "UserName", c.userName);
  startTunvia([&] {
    if (!c.userName) win32::faults::fail("GetUserNameA", ERROR_NOT_ENOUGH_MEMORY, 1);
  });
  ASSERT_TRUE(reaches("FormMain"));
  // The dialogs are not on screen yet: their controls are read from the forms.
  EXPECT_EQ(FormProperties->edtPassword->Enabled, c.readable);
  EXPECT_EQ(FormProperties->CheckBoxP->Enabled, c.readable);
  EXPECT_EQ(FormWizard->CheckBoxP->Enabled, c.readable);
  EXPECT_EQ(FormDial->CheckBoxSP->Enabled, c.readable);
  if (!c.readable) {
    EXPECT_TRUE(FormProperties->CheckBoxP->Checked);
    EXPECT_TRUE(FormWizard->CheckBoxP->Checked);
    EXPECT_EQ(FormProperties->edtPassword->Color, vcl::clMenu);
    EXPECT_EQ(FormProperties->CheckBoxP->Color, vcl::clMenu);
    EXPECT_EQ(FormWizard->CheckBoxP->Color, vcl::clMenu);
  }
  EXPECT_TRUE(ui.openBoxes().empty()) << "nothing is reported";
}

INSTANTIATE_TEST_SUITE_P(Names, UserName,
                         ::testing::Values(UserNameCase{"Readable", "User", true},
                                           UserNameCase{"ThirtyOneCharacters", "abcdefghijklmnopqrstuvwxyz01234", true},
                                           UserNameCase{"ThirtyTwoCharacters", "abcdefghijklmnopqrstuvwxyz012345", false},
                                           UserNameCase{"CallFails", nullptr, false}),
                         [](const ::testing::TestParamInfo<UserNameCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tunvia_test
