// The wizard's main road on the headless desktop, from the start page to "Done", on a Windows
// XP and a Windows 98 PC: the monitor installed, the server address stored, the matching
// printer switched to "Remote Port", the test page spooled and the printer made the default.
// Also the roads that end elsewhere: no printer, a failed port switch, the uninstall.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "pravon_fixture.h"
#include "pdf_text.h"
#include "printer_setup/Zaviwiz.h"
#include "printer_setup/endpage.h"
#include "printer_setup/portmon.h"
#include "vcl/controls.h"
#include "vcl/registry.h"
#include "win32/faults.h"
#include "win32/user32.h"
#include "win32/winspool.h"

namespace pravon_test {
namespace {

constexpr const char* kServer = "127.0.0.20";
constexpr const char* kHp = "HP LaserJet 4050 Series PCL";
constexpr const char* kLexmark = "Lexmark Optra E312";

std::string portOf(const std::string& printer) {
  for (const winspool::Printer& p : winspool::printers()) {
    if (p.name == printer) return p.port;
  }
  return "(no such printer)";
}

bool monitorRegistered() {
  for (const winspool::Monitor& m : winspool::monitors()) {
    if (m.name == MONITOR_NAME) return true;
  }
  return false;
}

std::string storedServer() {
  vcl::TRegistry reg(KEY_READ);
  reg.RootKey = HKEY_LOCAL_MACHINE;
  if (!reg.OpenKeyReadOnly(MONITOR_KEY)) return "(no key)";
  return reg.ReadString(SERVER_ADDRESS_VALUE).str();
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class MainRoad : public PravonTest, public ::testing::WithParamInterface<host::WindowsVersion> {
 protected:
  host::WindowsVersion version() const override { return GetParam(); }
  bool nt() const { return GetParam() != host::WindowsVersion::Win98; }

  // Start page, search page with one server shown.
  void toServerShown(const std::string& printerText) {
    startToStartPage();
    ASSERT_FALSE(visible("MainForm", "PanelUninstall"));
    click("MainForm", "BtnNext");
    ASSERT_TRUE(reaches("ZaviWizard"));
    fileServer(kServer, printerText);
    ui.runFor(1000);
    ASSERT_EQ(caption("ZaviWizard", "LblIP"), kServer);
    ASSERT_TRUE(enabled("ZaviWizard", "BtnNext"));
  }
  // Answers the box that is up now, checking its text (and, when given, its caption, buttons
  // and icon).
  void answer(const std::string& text, int result, const char* caption = nullptr, const char* buttons = nullptr,
              const char* icon = nullptr) {
    std::optional<desktop::testing::BoxInfo> box;
    try {
      box = ui.waitForBox();
    } catch (const std::exception&) {
    }
    ASSERT_TRUE(box.has_value()) << "no box up; expected: " << text << forms();
    EXPECT_EQ(box->text, text);
    if (caption) {
      EXPECT_EQ(box->caption, caption) << text;
    }
    if (buttons) {
      EXPECT_EQ(box->buttons, buttons) << text;
    }
    if (icon) {
      EXPECT_EQ(box->icon, icon) << text;
    }
    ui.answerBox(result);
  }
  std::string forms() {
    std::string out = " forms:";
    for (auto id : ui.visibleForms()) out += " " + ui.text(id, "Name");
    return out;
  }
  std::string boxes() {
    std::string out;
    for (const auto& b : ui.openBoxes()) out += " [" + b.caption + ": " + b.text + "]";
    return out;
  }
};

TEST_P(MainRoad, FromStartPageToDoneThroughTheLexmarkHints) {
  toServerShown("Lexmark Optra E312");
  click("ZaviWizard", "BtnNext");
  ASSERT_TRUE(reaches("PrnWizard")) << boxes();
  EXPECT_TRUE(monitorRegistered());
  EXPECT_EQ(storedServer(), kServer);
  EXPECT_EQ(caption("PrnWizard", "LblProduct"), kLexmark);

  click("PrnWizard", "BtnNext");
  answer("Change Lexmark Optra E312 port setting \n from \"LPT1:\" to \"Remote Port\" ?", IDYES, "Information",
         "YesNo", "Information");
  EXPECT_EQ(portOf(kLexmark), "Remote Port");
  EXPECT_EQ(portOf(kHp), "LPT1:");
  ASSERT_TRUE(reaches("FormHelpLex")) << boxes();
  click("FormHelpLex", "BtnNext");
  if (!nt()) {
    ASSERT_TRUE(reaches("FormHelpLex98"));
    click("FormHelpLex98", "BtnNext");
  }
  ASSERT_TRUE(reaches("EndForm")) << boxes();
  EXPECT_EQ(caption("EndForm", "LblIP"), kServer);
  EXPECT_EQ(caption("EndForm", "LblPrn"), kLexmark);
  EXPECT_EQ(ui.integer(ui.control("EndForm", "LblIP"), "Font.Color"), vcl::clNavy);
  EXPECT_TRUE(ui.flag(ui.control("EndForm", "CB_Default"), "Checked"));

  click("EndForm", "SpeedButton2");
  answer("Test page printed", IDOK, "Information", "OK", "Information");
  std::vector<winspool::Job> jobs = winspool::jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].printer, kLexmark);
  EXPECT_EQ(jobs[0].port, "Remote Port");
  EXPECT_EQ(jobs[0].serverAddress, kServer);
  const std::string pdf = readFile(jobs[0].dataFile);
  EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
  // The page as printed, in order: its fixed texts with this run's values (a fresh install:
  // driver version 0).
  const std::vector<std::string> texts = {
      "Printer Sharing Test Page",
      "Congratulations !",
      "If you can read this message, you have correctly installed the printer sharing driver",
      "and the configurations are appropriate. ",
      "The information below describes your printer sharing server setting and printer setting.",
      "Server IP Adderss:",
      kServer,
      "Printer:",
      kLexmark,
      "Computer Name:",
      TestPageComputerName().str(),
      "Wizard Version:",
      "1000",
      "Driver Version:",
      "0",
      "This is the end of the printer test page",
  };
  if (auto text = reporttest::pdfText(pdf)) {
    EXPECT_EQ(reporttest::missingInOrder(*text, texts), "") << *text;
  }

  ASSERT_EQ(winspool::defaultPrinter(), kHp);
  click("EndForm", "Button1");
  EXPECT_TRUE(wizardEnded()) << boxes();
  EXPECT_EQ(winspool::defaultPrinter(), kLexmark);
  EXPECT_TRUE(monitorRegistered());
  EXPECT_EQ(storedServer(), kServer);
  EXPECT_EQ(portOf(kLexmark), "Remote Port");
  EXPECT_EQ(winspool::openHandleCount(), 0);
}

TEST_P(MainRoad, MatchingPrinterStraightToTheEndPageAndDefaultLeftAlone) {
  toServerShown("HP LaserJet 4050");
  click("ZaviWizard", "BtnNext");
  ASSERT_TRUE(reaches("PrnWizard")) << boxes();
  EXPECT_EQ(caption("PrnWizard", "LblProduct"), kHp);
  click("PrnWizard", "BtnNext");
  answer("Change HP LaserJet 4050 Series PCL port setting \n from \"LPT1:\" to \"Remote Port\" ?", IDYES);
  ASSERT_TRUE(reaches("EndForm")) << boxes() << forms() << " port: " << portOf(kHp);
  EXPECT_FALSE(shown("FormHelpLex"));

  // Back to the printer page and on again: the printer is on the remote port already, and the
  // box unticked before going back is ticked again.
  ui.check(ui.control("EndForm", "CB_Default"), false);
  click("EndForm", "Button2");
  ASSERT_TRUE(reaches("PrnWizard"));
  click("PrnWizard", "BtnNext");
  EXPECT_TRUE(ui.openBoxes().empty()) << boxes();
  ASSERT_TRUE(reaches("EndForm"));
  EXPECT_TRUE(ui.flag(ui.control("EndForm", "CB_Default"), "Checked"));

  ui.check(ui.control("EndForm", "CB_Default"), false);
  click("EndForm", "Button1");
  EXPECT_TRUE(wizardEnded());
  EXPECT_EQ(winspool::defaultPrinter(), kHp);
  EXPECT_EQ(portOf(kHp), "Remote Port");
}

TEST_P(MainRoad, FailedPortSwitchIsReportedAndThePageStays) {
  toServerShown("HP LaserJet 4050");
  click("ZaviWizard", "BtnNext");
  ASSERT_TRUE(reaches("PrnWizard"));
  win32::faults::fail("SetPrinterA", ERROR_ACCESS_DENIED);
  click("PrnWizard", "BtnNext");
  answer("Change HP LaserJet 4050 Series PCL port setting \n from \"LPT1:\" to \"Remote Port\" ?", IDYES);
  answer("SetPrinter Failed!!", IDOK, "Tavo PRN WIZARD", "OK", "");
  EXPECT_TRUE(shown("PrnWizard"));
  EXPECT_FALSE(shown("EndForm"));
  EXPECT_TRUE(enabled("PrnWizard", "BtnNext"));
  EXPECT_TRUE(enabled("PrnWizard", "BtnBack"));
  EXPECT_EQ(portOf(kHp), "LPT1:");
  EXPECT_EQ(winspool::openHandleCount(), 0);
}

TEST_P(MainRoad, EndPageColoursTheAddressByTheSubnetOnEveryArrival) {
  setAdapters({{"192.168.1.5", "255.255.255.0"}});
  startToStartPage();
  click("MainForm", "BtnNext");
  ASSERT_TRUE(reaches("ZaviWizard"));
  fileServer("192.168.1.20", "HP LaserJet 4050");
  ui.runFor(1000);
  click("ZaviWizard", "BtnNext");
  ASSERT_TRUE(reaches("PrnWizard")) << boxes();
  click("PrnWizard", "BtnNext");
  answer("Change HP LaserJet 4050 Series PCL port setting \n from \"LPT1:\" to \"Remote Port\" ?", IDYES);
  ASSERT_TRUE(reaches("EndForm")) << boxes();
  EXPECT_EQ(caption("EndForm", "LblIP"), "192.168.1.20");
  EXPECT_EQ(ui.integer(ui.control("EndForm", "LblIP"), "Font.Color"), vcl::clNavy);

  // The PC moves to another network; the next arrival shows the same address in red.
  click("EndForm", "Button2");
  setAdapters({{"10.0.0.5", "255.0.0.0"}});
  click("PrnWizard", "BtnNext");
  ASSERT_TRUE(reaches("EndForm")) << boxes();
  EXPECT_TRUE(ui.openBoxes().empty()) << boxes();
  EXPECT_EQ(caption("EndForm", "LblIP"), "192.168.1.20");
  EXPECT_EQ(ui.integer(ui.control("EndForm", "LblIP"), "Font.Color"), vcl::clRed);
  EXPECT_EQ(caption("EndForm", "LblPrn"), kHp);
  EXPECT_TRUE(ui.flag(ui.control("EndForm", "CB_Default"), "Checked"));
}

TEST_P(MainRoad, KeptServerAddressStillLeadsToThePrinterPage) {
  {
    vcl::TRegistry reg;
    reg.RootKey = HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(reg.OpenKey(MONITOR_KEY, true));
    reg.WriteString(SERVER_ADDRESS_VALUE, "10.0.0.1");
  }
  toServerShown("HP LaserJet 4050");
  click("ZaviWizard", "BtnNext");
  answer(std::string("Change the server from \"10.0.0.1\" \nto the new IP address \"") + kServer + "\" ?", IDNO,
         "Information", "YesNo", "Information");
  ASSERT_TRUE(reaches("PrnWizard")) << boxes();
  EXPECT_EQ(storedServer(), "10.0.0.1");
  click("PrnWizard", "BtnNext");
  answer("Change HP LaserJet 4050 Series PCL port setting \n from \"LPT1:\" to \"Remote Port\" ?", IDYES);
  ASSERT_TRUE(reaches("EndForm")) << boxes();
  // The end page shows the address the monitor uses, outside the PC's subnet here.
  EXPECT_EQ(caption("EndForm", "LblIP"), "10.0.0.1");
  EXPECT_EQ(ui.integer(ui.control("EndForm", "LblIP"), "Font.Color"), vcl::clRed);
}

TEST_P(MainRoad, ServerAddressThatCannotBeWrittenStopsOnTheServerPage) {
  toServerShown("HP LaserJet 4050");
  win32::faults::onCall("AddMonitorA", [] { win32::faults::fail("RegSetValueExA", ERROR_ACCESS_DENIED, -1); });
  click("ZaviWizard", "BtnNext");
  answer("Failed to set data for 'Server Address'", IDOK);
  EXPECT_TRUE(ui.openBoxes().empty()) << boxes();
  EXPECT_TRUE(shown("ZaviWizard"));
  EXPECT_FALSE(shown("PrnWizard"));
  EXPECT_FALSE(shown("FormAskPrn"));
  EXPECT_TRUE(monitorRegistered());
  EXPECT_EQ(storedServer(), "");
  EXPECT_FALSE(ZaviWizard->Timer1->Enabled);
}

TEST_P(MainRoad, AskPageWantsAChoiceAndForgetsItOnEveryShow) {
  toServerShown("");
  click("ZaviWizard", "BtnNext");
  ASSERT_TRUE(reaches("FormAskPrn")) << boxes();
  // A key press brings the focus to the first choice without choosing it: "Next >" is
  // enabled, but does nothing.
  ui.key(ui.control("FormAskPrn", "RbInst"), VK_SHIFT);
  ASSERT_EQ(ui.text(ui.form("FormAskPrn"), "ActiveControl"), "RbInst");
  EXPECT_FALSE(ui.flag(ui.control("FormAskPrn", "RbInst"), "Checked"));
  EXPECT_TRUE(enabled("FormAskPrn", "BtnNext"));
  EXPECT_TRUE(visible("FormAskPrn", "PanelInst"));
  EXPECT_FALSE(visible("FormAskPrn", "PanelPick"));
  click("FormAskPrn", "BtnNext");
  EXPECT_TRUE(ui.openBoxes().empty()) << boxes();
  EXPECT_FALSE(shown("FormHelpInstPrn"));
  EXPECT_FALSE(shown("PrnWizard"));
  EXPECT_TRUE(ui.canInput(ui.control("FormAskPrn", "BtnNext")));

  click("FormAskPrn", "RbPick");
  EXPECT_TRUE(visible("FormAskPrn", "PanelPick"));
  EXPECT_FALSE(visible("FormAskPrn", "PanelInst"));
  click("FormAskPrn", "Button2");
  ASSERT_TRUE(reaches("ZaviWizard"));

  // Shown again: nothing chosen, nothing shown, and the same choice can be made again.
  click("ZaviWizard", "BtnNext");
  ASSERT_TRUE(reaches("FormAskPrn")) << boxes();
  EXPECT_FALSE(enabled("FormAskPrn", "BtnNext"));
  EXPECT_FALSE(ui.flag(ui.control("FormAskPrn", "RbPick"), "Checked"));
  EXPECT_FALSE(ui.flag(ui.control("FormAskPrn", "RbInst"), "Checked"));
  EXPECT_FALSE(visible("FormAskPrn", "PanelPick"));
  EXPECT_FALSE(visible("FormAskPrn", "PanelInst"));
  click("FormAskPrn", "RbPick");
  EXPECT_TRUE(enabled("FormAskPrn", "BtnNext"));
  EXPECT_TRUE(visible("FormAskPrn", "PanelPick"));
}

TEST_P(MainRoad, PickingByHandLastsUntilTheNextServerPageStep) {
  toServerShown("");
  click("ZaviWizard", "BtnNext");
  ASSERT_TRUE(reaches("FormAskPrn")) << boxes();
  click("FormAskPrn", "RbPick");
  click("FormAskPrn", "BtnNext");
  ASSERT_TRUE(reaches("PrnForm"));
  click("PrnForm", "BtnBack");
  click("PrnWizard", "BtnBack");
  click("FormAskPrn", "Button2");
  click("ZaviWizard", "BtnBack");
  ASSERT_TRUE(reaches("MainForm"));

  // A matching server this time: the printer page comes up without the printer list.
  click("MainForm", "BtnNext");
  ASSERT_TRUE(reaches("ZaviWizard"));
  fileServer(kServer, "HP LaserJet 4050");
  ui.runFor(1000);
  click("ZaviWizard", "BtnNext");
  ASSERT_TRUE(reaches("PrnWizard")) << boxes();
  EXPECT_FALSE(shown("PrnForm"));
  EXPECT_TRUE(ui.canInput(ui.control("PrnWizard", "BtnNext")));
  EXPECT_EQ(caption("PrnWizard", "LblProduct"), kHp);
}

// "Cancel" on the printer page, the ask page and the end page ends the wizard; no default
// printer is set and nothing is printed.
TEST_P(MainRoad, CancelOnThePrinterPageEndsTheWizard) {
  toServerShown("HP LaserJet 4050");
  click("ZaviWizard", "BtnNext");
  ASSERT_TRUE(reaches("PrnWizard")) << boxes();
  click("PrnWizard", "Button1");
  EXPECT_TRUE(wizardEnded()) << boxes();
  EXPECT_EQ(portOf(kHp), "LPT1:");
}

TEST_P(MainRoad, CancelOnTheAskPageEndsTheWizard) {
  toServerShown("");
  click("ZaviWizard", "BtnNext");
  ASSERT_TRUE(reaches("FormAskPrn")) << boxes();
  click("FormAskPrn", "Button3");
  EXPECT_TRUE(wizardEnded()) << boxes();
}

TEST_P(MainRoad, CancelOnTheEndPageEndsTheWizardWithoutADefault) {
  toServerShown("HP LaserJet 4050");
  click("ZaviWizard", "BtnNext");
  ASSERT_TRUE(reaches("PrnWizard")) << boxes();
  click("PrnWizard", "BtnNext");
  answer("Change HP LaserJet 4050 Series PCL port setting \n from \"LPT1:\" to \"Remote Port\" ?", IDYES);
  ASSERT_TRUE(reaches("EndForm")) << boxes();
  ASSERT_TRUE(SetDefaultPrinterA(kLexmark));
  click("EndForm", "Button3");
  EXPECT_TRUE(wizardEnded()) << boxes();
  EXPECT_EQ(winspool::defaultPrinter(), kLexmark);
  EXPECT_TRUE(winspool::jobs().empty());
  EXPECT_EQ(portOf(kHp), "Remote Port");
  EXPECT_EQ(winspool::openHandleCount(), 0);
}

TEST_P(MainRoad, UnmatchedServerPrinterAsksWhatToDo) {
  toServerShown("");
  click("ZaviWizard", "BtnNext");
  ASSERT_TRUE(reaches("FormAskPrn")) << boxes();
  EXPECT_EQ(caption("FormAskPrn", "LblPrn"), "your printer");
  EXPECT_FALSE(enabled("FormAskPrn", "BtnNext"));
  click("FormAskPrn", "Button2");
  EXPECT_TRUE(shown("ZaviWizard"));
  EXPECT_FALSE(ZaviWizard->Timer1->Enabled);
}

TEST_P(MainRoad, NoLocalPrinterShowsTheHintAndThePrinterPageEndsUnused) {
  {
    vcl::TRegistry reg;
    reg.RootKey = HKEY_LOCAL_MACHINE;
    for (const char* name : {kHp, kLexmark})
      ASSERT_TRUE(reg.DeleteKey(std::string("\\System\\CurrentControlSet\\Control\\Print\\Printers\\") + name));
  }
  toServerShown("HP LaserJet 4050");
  click("ZaviWizard", "BtnNext");
  ASSERT_TRUE(reaches("FormNoPrn")) << boxes();
  EXPECT_FALSE(enabled("FormNoPrn", "BtnBack"));
  // The hint page has no way back; when it closes, the printer page ends with it.
  ui.closeForm(ui.form("FormNoPrn"));
  ASSERT_TRUE(reaches("ZaviWizard"));
  EXPECT_FALSE(shown("FormNoPrn"));
  EXPECT_FALSE(shown("PrnWizard"));
  EXPECT_TRUE(ui.canInput(ui.control("ZaviWizard", "BtnNext")));
}

TEST_P(MainRoad, StartPageUninstallRemovesTheMonitorAndEnds) {
  toServerShown("HP LaserJet 4050");
  click("ZaviWizard", "BtnNext");
  click("PrnWizard", "BtnNext");
  answer("Change HP LaserJet 4050 Series PCL port setting \n from \"LPT1:\" to \"Remote Port\" ?", IDYES);
  ASSERT_TRUE(reaches("EndForm"));
  click("EndForm", "Button2");
  click("PrnWizard", "BtnBack");
  click("ZaviWizard", "BtnBack");
  ASSERT_TRUE(reaches("MainForm"));
  ASSERT_TRUE(visible("MainForm", "PanelUninstall"));
  EXPECT_EQ(caption("MainForm", "lblIP"), kServer);

  click("MainForm", "Button2");
  answer("You have some printers using the printer sharing server!\nDo you want to remove this remote port ?", IDYES,
         "Information", "YesNo", "Information");
  answer("The Printer Sharing Drvier\nunistall successfully.", IDOK, "Information", "OK", "Information");
  EXPECT_TRUE(wizardEnded());
  EXPECT_FALSE(monitorRegistered());
  EXPECT_EQ(portOf(kHp), "LPT1:");
}

TEST_P(MainRoad, TestPageWithoutItsPrinterInTheListAsksAndCancelPrintsNothing) {
  toServerShown("HP LaserJet 4050");
  click("ZaviWizard", "BtnNext");
  click("PrnWizard", "BtnNext");
  answer("Change HP LaserJet 4050 Series PCL port setting \n from \"LPT1:\" to \"Remote Port\" ?", IDYES);
  ASSERT_TRUE(reaches("EndForm"));
  {
    // The chosen printer goes away behind the wizard's back.
    vcl::TRegistry reg;
    reg.RootKey = HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(reg.DeleteKey(std::string("\\System\\CurrentControlSet\\Control\\Print\\Printers\\") + kHp));
  }
  click("EndForm", "SpeedButton2");
  ASSERT_TRUE(reaches("Print Setup"));
  click("Print Setup", "CancelBtn");
  EXPECT_TRUE(ui.openBoxes().empty()) << boxes();
  EXPECT_TRUE(winspool::jobs().empty());
  EXPECT_TRUE(shown("EndForm"));

  // Picked by hand: printed there.
  click("EndForm", "SpeedButton2");
  ASSERT_TRUE(reaches("Print Setup"));
  ui.select(ui.control("Print Setup", "PrinterCombo"), 0);
  click("Print Setup", "OKBtn");
  answer("Test page printed", IDOK);
  ASSERT_EQ(winspool::jobs().size(), 1u);
  EXPECT_EQ(winspool::jobs()[0].printer, kLexmark);
}

TEST_P(MainRoad, FailedTestPageIsReportedNotPrinted) {
  toServerShown("HP LaserJet 4050");
  click("ZaviWizard", "BtnNext");
  click("PrnWizard", "BtnNext");
  answer("Change HP LaserJet 4050 Series PCL port setting \n from \"LPT1:\" to \"Remote Port\" ?", IDYES);
  ASSERT_TRUE(reaches("EndForm"));
  win32::faults::fail("StartDocPrinterA", ERROR_ACCESS_DENIED);
  click("EndForm", "SpeedButton2");
  auto box = ui.waitForBox();
  EXPECT_EQ(box.text.rfind("Failed to print the test page !\n", 0), 0u) << box.text;
  EXPECT_EQ(box.caption, "Tavo PRN WIZARD");
  ui.answerBox(IDOK);
  EXPECT_TRUE(ui.openBoxes().empty()) << boxes();
  EXPECT_TRUE(winspool::jobs().empty());
  EXPECT_TRUE(shown("EndForm"));
}

// The matching cases on the pages: which page follows the server page, what the printer page
// preselects, and the road through "pick a printer" when nothing matches.
struct PageCase {
  const char* name;
  const char* server;
  std::vector<std::string> printers;  // empty: the seeded two
  bool asks;                          // FormAskPrn comes first
  const char* preselected;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class MatchingPages : public PravonTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(MatchingPages, PageAndPreselection) {
  const PageCase& c = GetParam();
  if (!c.printers.empty()) {
    vcl::TRegistry reg;
    reg.RootKey = HKEY_LOCAL_MACHINE;
    for (const char* name : {kHp, kLexmark})
      ASSERT_TRUE(reg.DeleteKey(std::string("\\System\\CurrentControlSet\\Control\\Print\\Printers\\") + name));
    for (const std::string& name : c.printers) ASSERT_EQ(winspool::addPrinter(name, name, "LPT1:"), 0u) << name;
  }
  startToStartPage();
  click("MainForm", "BtnNext");
  fileServer(kServer, c.server);
  ui.runFor(1000);
  click("ZaviWizard", "BtnNext");
  if (!c.asks) {
    ASSERT_TRUE(shown("PrnWizard"));
    EXPECT_FALSE(shown("FormAskPrn"));
    EXPECT_EQ(caption("PrnWizard", "LblProduct"), c.preselected);
    return;
  }
  ASSERT_TRUE(shown("FormAskPrn"));
  EXPECT_FALSE(shown("PrnWizard"));
  EXPECT_EQ(caption("FormAskPrn", "LblPrn"), *c.server ? c.server : "your printer");
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    click("FormAskPrn", "RbPick");
    EXPECT_TRUE(visible("FormAskPrn", "PanelPick"));
    click("FormAskPrn", "BtnNext");
    // The printer list comes up at once, every time, before the printer page can be used.
    ASSERT_TRUE(shown("PrnForm"));
    EXPECT_EQ(caption("PrnWizard", "LblProduct"), c.preselected);
    click("PrnForm", "BtnBack");
    EXPECT_TRUE(ui.canInput(ui.control("PrnWizard", "BtnNext")));
    click("PrnWizard", "BtnBack");
    ASSERT_TRUE(shown("FormAskPrn"));
  }
}

const PageCase kPageCases[] = {
    {"FirstModelMatch", "HP Laser 1100", {"HP Laser 4L", "HP Laser 1100 (copy 2)"}, false, "HP Laser 1100 (copy 2)"},
    {"HewlettPackard", "HEWLETT-PACKARD Jet 840C", {"Canon X", "HP Jet 840C"}, false, "HP Jet 840C"},
    {"SeededHp", "HP LaserJet 4050", {}, false, kHp},
    {"MakerOnlyLastMakerMatch", "HP LaserJet 2100", {"HP DeskJet 970", "Canon X", "HP LaserJet 4050"}, true,
     "HP LaserJet 4050"},
    {"EmptyServerTextFirstPrinter", "", {}, true, kHp},
    {"BlanksOnly", "   ", {}, true, kHp},
    {"SwappedDigits", "Lexmark Z12", {"Lexmark Z21"}, true, "Lexmark Z21"},
};

INSTANTIATE_TEST_SUITE_P(Cases, MatchingPages, ::testing::ValuesIn(kPageCases),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(BothFamilies, MainRoad,
                         ::testing::Values(host::WindowsVersion::WinXP, host::WindowsVersion::Win98),
                         [](const auto& info) {
                           return std::string(info.param == host::WindowsVersion::Win98 ? "Win98" : "WinXP");
                         });

}  // namespace
}  // namespace pravon_test
