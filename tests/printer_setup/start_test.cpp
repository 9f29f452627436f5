// Pravon's start-up and start page, run in-process on the headless desktop: the forms, the
// uninstall panel with the driver version and server address, and the page rules ("< Back",
// every "Cancel" ending the program).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/launcher.h"
#include "pravon_fixture.h"
#include "printer_setup/discovery_net.h"
#include "printer_setup/portmon.h"
#include "vcl/forms.h"
#include "vcl/registry.h"
#include "win32/faults.h"
#include "win32/advapi32.h"
#include "win32/user32.h"
#include "win32/winsock.h"
#include "win32/winspool.h"

namespace pravon_test {
namespace {

namespace fs = std::filesystem;

// Puts a port-monitor file into the system directory of the simulated PC.
void writeSystemModule(const fs::path& root, bool nt, const std::string& stem, const std::string& exportLine) {
  fs::path dir = root / "c" / "WINDOWS" / (nt ? "system32" : "SYSTEM");
  fs::create_directories(dir);
  std::ofstream out(dir / (stem + ".dll"));
  out << "SIMHOST-MODULE 1\nname " << stem << "\nversion 1.0.0.22\n" << exportLine;
}

// Registers the monitor with the spooler, as an earlier run of the wizard would have.
void registerMonitor(bool nt) {
  MONITOR_INFO_2A info{};
  info.pName = const_cast<LPSTR>(MONITOR_NAME);
  info.pEnvironment = const_cast<LPSTR>(nt ? "Windows NT x86" : "Windows 4.0");
  info.pDLLName = const_cast<LPSTR>(nt ? "zavimon.dll" : "lanmon.dll");
  ASSERT_TRUE(AddMonitorA(nullptr, 2, reinterpret_cast<LPBYTE>(&info))) << "AddMonitorA " << GetLastError();
}

void storeServerAddress(const std::string& address) {
  vcl::TRegistry reg;
  reg.RootKey = HKEY_LOCAL_MACHINE;
  ASSERT_TRUE(reg.OpenKey(MONITOR_KEY, true));
  reg.WriteString(SERVER_ADDRESS_VALUE, address);
}

class StartTest : public PravonTest {
 protected:
  void reseedAs(host::WindowsVersion v) {
    reseed(v);
    host::iniSet("winsock", "RedirectSends", "127.0.0.1");
    setAdapters({{"127.0.0.1", "255.0.0.0"}});
  }
};

TEST_F(StartTest, CreatesTheSixteenFormsInOrderAndShowsOnlyTheStartPage) {
  startToStartPage();
  std::vector<std::string> names;
  for (vcl::TCustomForm* f : vcl::Application->Forms()) names.push_back(f->GetName().str());
  const std::vector<std::string> expected = {
      "MainForm",       "ZaviWizard",      "PrnForm",    "PrnWizard",         "EndForm",          "QRepPage",
      "FormNoPrn",      "FormHelpInstPrn", "BrowZaviForm", "FormServerIP",    "FormAskPrn",       "FormHelpWizAddPrn",
      "FormHelpCDAddPrn", "FormHelpNetError", "FormHelpLex", "FormHelpLex98"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(vcl::Application->MainForm, vcl::Application->Forms().front());
  EXPECT_EQ(ui.visibleForms(), std::vector<desktop::ElementId>{ui.form("MainForm")});
  EXPECT_EQ(ui.text(ui.form("MainForm")), "Printer Sharing Server Setup Wizard Version 1.22");
  EXPECT_EQ(vcl::Application->GetTitle().str(), "Tavo PRN WIZARD");
  EXPECT_NE(FindWindowA("TApplication", "Tavo PRN WIZARD"), nullptr);
  EXPECT_FALSE(ui.canInput(ui.control("MainForm", "BtnBack"))) << "\"< Back\" of the start page is disabled";
}

struct PanelCase {
  const char* name;
  host::WindowsVersion version;
  bool monitor;              // registered with the spooler
  std::string zavimonExport;  // contents after the header of system\zavimon.dll ("" = no file)
  std::string lanmonExport;   // the same for lanmon.dll
  std::string address;        // "Server Address" ("" = no value)
  bool panel;
  std::string version_text;
  std::string ip;
};
// Names the case in gtest's messages.
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

class StartPanel : public StartTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(StartPanel, FollowsTheMonitorAndShowsVersionAndAddress) {
  const PanelCase& c = GetParam();
  const bool nt = c.version == host::WindowsVersion::WinXP || c.version == host::WindowsVersion::Win2000;
  if (c.version != host::WindowsVersion::WinXP) reseedAs(c.version);
  if (!c.zavimonExport.empty()) writeSystemModule(root(), nt, "zavimon", c.zavimonExport);
  if (!c.lanmonExport.empty()) writeSystemModule(root(), nt, "lanmon", c.lanmonExport);
  if (c.monitor) registerMonitor(nt);
  if (!c.address.empty()) storeServerAddress(c.address);

  startToStartPage();
  EXPECT_EQ(visible("MainForm", "PanelUninstall"), c.panel);
  EXPECT_EQ(caption("MainForm", "lblVer"), c.version_text);
  EXPECT_EQ(caption("MainForm", "lblIP"), c.ip);
}

const std::string kVer = "export LanGetVersion returns 0x00010016\n";
INSTANTIATE_TEST_SUITE_P(
    Cases, StartPanel,
    ::testing::Values(
        PanelCase{"NoMonitor", host::WindowsVersion::WinXP, false, "", "", "", false, "0", ""},
        PanelCase{"NoMonitorButFileAndAddress", host::WindowsVersion::WinXP, false, kVer, "", "10.0.0.1", false,
                  "65558", "10.0.0.1"},
        PanelCase{"InstalledNT", host::WindowsVersion::WinXP, true, kVer, "", "192.168.1.20", true, "65558",
                  "192.168.1.20"},
        PanelCase{"FileWithoutExport", host::WindowsVersion::WinXP, true, "export Other returns 5\n", "", "", true,
                  "0", ""},
        PanelCase{"NTReadsZavimonNotLanmon", host::WindowsVersion::WinXP, true, "export Other returns 1\n", kVer, "",
                  true, "0", ""},
        PanelCase{"UnsignedVersion", host::WindowsVersion::WinXP, true, "export LanGetVersion returns 0xFFFFFFFF\n",
                  "", "", true, "4294967295", ""},
        PanelCase{"OlderFamilyReadsLanmon", host::WindowsVersion::Win98, true, kVer,
                  "export LanGetVersion returns 7\n", "1.2.3.4", true, "7", "1.2.3.4"}),
    [](const ::testing::TestParamInfo<PanelCase>& i) { return std::string(i.param.name); });

TEST_F(StartTest, BackFromTheSearchPageRefreshesTheStartPage) {
  writeSystemModule(root(), true, "zavimon", kVer);
  startToStartPage();
  EXPECT_FALSE(visible("MainForm", "PanelUninstall"));
  click("MainForm", "BtnNext");
  ASSERT_TRUE(shown("ZaviWizard"));
  registerMonitor(true);  // as the search page's install step does
  storeServerAddress("192.168.1.20");
  click("ZaviWizard", "BtnBack");
  EXPECT_FALSE(shown("ZaviWizard"));
  EXPECT_TRUE(visible("MainForm", "PanelUninstall"));
  EXPECT_EQ(caption("MainForm", "lblVer"), "65558");
  EXPECT_EQ(caption("MainForm", "lblIP"), "192.168.1.20");
}

// Each route ends with a "Cancel" (or "Done") that must end the whole program, however deep.
struct Route {
  const char* name;
  std::vector<std::pair<const char*, const char*>> clicks;  // form, control
};
// Names the case in gtest's messages.
void PrintTo(const Route& c, std::ostream* os) { *os << c.name; }

class EndsTheProgram : public StartTest, public ::testing::WithParamInterface<Route> {};

TEST_P(EndsTheProgram, FromAnyPage) {
  startToStartPage();
  for (const auto& [form, control] : GetParam().clicks) {
    ASSERT_TRUE(shown(form)) << form << " is not shown before clicking " << control;
    click(form, control);
  }
  ASSERT_TRUE(wizardEnded()) << "the program is still running";
  EXPECT_FALSE(app().exitedProcess());
  EXPECT_EQ(app().result(), 0);
  EXPECT_EQ(app().failure(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Routes, EndsTheProgram,
    ::testing::Values(
        Route{"StartPageCancel", {{"MainForm", "Button1"}}},
        Route{"SearchPageCancel", {{"MainForm", "BtnNext"}, {"ZaviWizard", "Button1"}}},
        Route{"HelpCancel", {{"MainForm", "SpeedButton1"}, {"FormHelpInstPrn", "Button1"}}},
        Route{"AddPrinterHelpCancel",
              {{"MainForm", "SpeedButton1"},
               {"FormHelpInstPrn", "RbWiz"},
               {"FormHelpInstPrn", "BtnNext"},
               {"FormHelpWizAddPrn", "Button1"}}},
        Route{"CdHelpCancel",
              {{"MainForm", "SpeedButton1"},
               {"FormHelpInstPrn", "RbCD"},
               {"FormHelpInstPrn", "BtnNext"},
               {"FormHelpCDAddPrn", "Button1"}}}),
    [](const ::testing::TestParamInfo<Route>& i) { return std::string(i.param.name); });

// "Cancel" deep in the wizard: the printer page, the Lexmark hints and the end page behind
// them, on both Windows families. The program ends, not only the page.
struct DeepCancel {
  const char* name;
  host::WindowsVersion version;
  const char* page;  // the page whose "Cancel" is clicked
  const char* cancel;
};
// Names the case in gtest's messages.
void PrintTo(const DeepCancel& c, std::ostream* os) { *os << c.name; }

class DeepCancelEndsTheProgram : public StartTest, public ::testing::WithParamInterface<DeepCancel> {};

TEST_P(DeepCancelEndsTheProgram, OnTheRoadThroughTheLexmarkHints) {
  const DeepCancel& c = GetParam();
  const bool nt = c.version != host::WindowsVersion::Win98;
  if (!nt) reseedAs(c.version);
  startToStartPage();
  click("MainForm", "BtnNext");
  fileServer("127.0.0.20", "Lexmark Optra E312");
  ui.runFor(1000);
  ASSERT_TRUE(enabled("ZaviWizard", "BtnNext"));
  // Each page on the way, and the click that leads on from it.
  const std::vector<std::pair<const char*, const char*>> road = {
      {"ZaviWizard", "BtnNext"}, {"PrnWizard", "BtnNext"}, {"FormHelpLex", "BtnNext"},
      {"FormHelpLex98", "BtnNext"}, {"EndForm", nullptr}};
  for (const auto& [page, next] : road) {
    if (std::string(page) == "FormHelpLex98" && nt) continue;
    if (std::string(page) != "ZaviWizard") {
      ASSERT_TRUE(reaches(page)) << page;
    }
    if (std::string(page) == c.page) break;
    ASSERT_TRUE(next) << c.page << " is not on the road";
    click(page, next);
    if (std::string(page) == "PrnWizard") {
      EXPECT_EQ(ui.waitForBox().caption, "Information");  // the port switch asks first
      ui.answerBox(IDYES);
    }
  }
  click(c.page, c.cancel);
  ASSERT_TRUE(wizardEnded()) << "the program is still running";
  EXPECT_EQ(app().result(), 0);
  EXPECT_EQ(app().failure(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Pages, DeepCancelEndsTheProgram,
    ::testing::Values(DeepCancel{"PrinterPage", host::WindowsVersion::WinXP, "PrnWizard", "Button1"},
                      DeepCancel{"LexmarkHint", host::WindowsVersion::WinXP, "FormHelpLex", "Button1"},
                      DeepCancel{"EndPageXP", host::WindowsVersion::WinXP, "EndForm", "Button3"},
                      DeepCancel{"LexmarkHint98", host::WindowsVersion::Win98, "FormHelpLex98", "Button1"},
                      DeepCancel{"EndPage98", host::WindowsVersion::Win98, "EndForm", "Button3"}),
    [](const ::testing::TestParamInfo<DeepCancel>& i) { return std::string(i.param.name); });

// "Server Address" stored as a number: the registry error of the start page's arrival shows in
// the exception box, and then the start page, with no address; the program ends as usual.
TEST_F(StartTest, AnAddressStoredAsANumberShowsTheBoxThenTheStartPage) {
  {
    vcl::TRegistry reg;
    reg.RootKey = HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(reg.OpenKey(MONITOR_KEY, true));
    reg.WriteInteger(SERVER_ADDRESS_VALUE, 7);
  }
  startWizard();
  auto box = ui.topBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, "Invalid data type for 'Server Address'");
  EXPECT_EQ(box->caption, "Tavo PRN WIZARD");
  ui.answerBox(IDOK);
  ASSERT_TRUE(reaches("MainForm")) << "no window after the box";
  EXPECT_EQ(caption("MainForm", "lblIP"), "");
  EXPECT_TRUE(ui.openBoxes().empty());
  click("MainForm", "Button1");
  EXPECT_TRUE(wizardEnded());
}

// The receive thread's wake-up datagram cannot arrive (here no datagram leaves at all): the
// exit closes the socket, which ends the thread's wait, so "Cancel" still ends the program.
TEST_F(StartTest, CancelEndsTheProgramWhenTheReceiveThreadIsNeverWoken) {
  startToStartPage();
  win32::faults::fail("sendto", WSAENETDOWN, -1);
  click("MainForm", "Button1");
  const bool ended = wizardEnded();
  if (!ended) {
    win32::faults::clear();
    stopRecvThread();  // let the program go before reporting
  }
  EXPECT_TRUE(ended) << "the exit waits for the receive thread";
}

TEST_F(StartTest, BackReturnsToTheOpeningPageWithItsChoice) {
  startToStartPage();
  click("MainForm", "SpeedButton1");
  EXPECT_FALSE(enabled("FormHelpInstPrn", "BtnNext"));
  click("FormHelpInstPrn", "RbWiz");
  EXPECT_TRUE(visible("FormHelpInstPrn", "PanelWiz"));
  EXPECT_FALSE(visible("FormHelpInstPrn", "PanelCD"));
  click("FormHelpInstPrn", "BtnNext");
  ASSERT_TRUE(shown("FormHelpWizAddPrn"));
  click("FormHelpWizAddPrn", "BtnBack");
  EXPECT_FALSE(shown("FormHelpWizAddPrn"));
  ASSERT_TRUE(shown("FormHelpInstPrn"));
  EXPECT_TRUE(visible("FormHelpInstPrn", "PanelWiz")) << "the page below stayed open and kept its choice";
  click("FormHelpInstPrn", "BtnBack");
  EXPECT_FALSE(shown("FormHelpInstPrn"));
  // A new arrival starts without a choice.
  click("MainForm", "SpeedButton1");
  EXPECT_FALSE(enabled("FormHelpInstPrn", "BtnNext"));
  EXPECT_FALSE(visible("FormHelpInstPrn", "PanelWiz"));
  EXPECT_FALSE(ui.flag(ui.control("FormHelpInstPrn", "RbWiz"), "Checked"));
}

// A failed socket set-up is reported once and the wizard runs on without discovery.
struct SetUpFailure {
  const char* name;
  const char* call;
  DWORD code;
  const char* text;
};
// Names the case in gtest's messages.
void PrintTo(const SetUpFailure& c, std::ostream* os) { *os << c.name; }

class DiscoverySetUp : public StartTest, public ::testing::WithParamInterface<SetUpFailure> {};

TEST_P(DiscoverySetUp, FailureIsReportedAndThePagesRunWithoutDiscovery) {
  const SetUpFailure& c = GetParam();
  win32::faults::fail(c.call, c.code);
  startWizard();
  auto box = ui.topBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, c.text);
  EXPECT_EQ(box->caption, "Error");
  EXPECT_EQ(box->buttons, "OK");
  EXPECT_EQ(box->icon, "");
  EXPECT_TRUE(ui.visibleForms().empty()) << "the report comes before any page";
  ui.answerBox(IDOK);
  ASSERT_TRUE(shown("MainForm"));
  click("MainForm", "BtnNext");
  ui.runFor(1000);
  EXPECT_TRUE(visible("ZaviWizard", "PanelNotFound"));
  EXPECT_TRUE(ui.openBoxes().empty()) << "failed sends are not reported";
  click("ZaviWizard", "Button1");
  ASSERT_TRUE(wizardEnded()) << "no receive thread holds the program up";
  EXPECT_EQ(app().result(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, DiscoverySetUp,
    ::testing::Values(SetUpFailure{"Startup", "WSAStartup", 10091, "WSAStartup failed!!\n"},
                      SetUpFailure{"Socket", "socket", 10024, "INVALID_SOCKET!!\n"},
                      SetUpFailure{"Broadcast", "setsockopt", 10042, "setsockopt error!!\n"},
                      SetUpFailure{"Bind", "bind", 10048, "Bind failed!!\n"}),
    [](const ::testing::TestParamInfo<SetUpFailure>& i) { return std::string(i.param.name); });

// The add-printer wizard of the simulated PC, replaced for one test.
class AddPrinterWizard {
 public:
  explicit AddPrinterWizard(std::uint32_t result)
      : saved_(host::rundllEntry("shell32.dll", "SHHelpShortcuts_RunDLL")) {
    host::registerRundllEntry("shell32.dll", "SHHelpShortcuts_RunDLL", [this, result](const std::string& args) {
      started.push_back(args);
      return result;
    });
  }
  ~AddPrinterWizard() {
    if (saved_)
      host::registerRundllEntry("shell32.dll", "SHHelpShortcuts_RunDLL", saved_);
    else
      host::unregisterRundllEntry("shell32.dll", "SHHelpShortcuts_RunDLL");
  }
  std::vector<std::string> started;

 private:
  host::RundllEntry saved_;
};

class HelpDone : public StartTest {
 protected:
  void openAddPrinterHelp(const char* radio, const char* page) {
    startToStartPage();
    click("MainForm", "SpeedButton1");
    click("FormHelpInstPrn", radio);
    click("FormHelpInstPrn", "BtnNext");
    ASSERT_TRUE(shown(page));
  }
};

TEST_F(HelpDone, AddPrinterWizardStartsAndTheWizardEnds) {
  AddPrinterWizard wizard(0);
  openAddPrinterHelp("RbWiz", "FormHelpWizAddPrn");
  click("FormHelpWizAddPrn", "BtnNext");
  ASSERT_TRUE(wizardEnded());
  EXPECT_EQ(app().result(), 0);
  EXPECT_EQ(wizard.started, std::vector<std::string>{"AddPrinter"});
}

TEST_F(HelpDone, FailedStartIsReportedAndTheWizardEndsAllTheSame) {
  AddPrinterWizard wizard(2);
  openAddPrinterHelp("RbWiz", "FormHelpWizAddPrn");
  click("FormHelpWizAddPrn", "BtnNext");
  auto box = ui.topBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, "Could not create process!");
  EXPECT_EQ(box->caption, "Error");
  EXPECT_EQ(box->icon, "Error");
  EXPECT_EQ(box->buttons, "OK");
  ui.answerBox(IDOK);
  ASSERT_TRUE(wizardEnded());
  EXPECT_EQ(app().result(), 0);
}

TEST_F(HelpDone, CdNoticeThenTheWizardEnds) {
  openAddPrinterHelp("RbCD", "FormHelpCDAddPrn");
  click("FormHelpCDAddPrn", "BtnNext");
  auto box = ui.topBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, "Please Insert the Installation CD of your printer.");
  EXPECT_EQ(box->caption, "Information");
  EXPECT_EQ(box->icon, "Information");
  ui.answerBox(IDOK);
  ASSERT_TRUE(wizardEnded());
  EXPECT_EQ(app().result(), 0);
}

}  // namespace
}  // namespace pravon_test
