// The add-printer wizard: started through rundll32 it opens beside the program, which goes on
// at once; OK adds the printer to the spooler, every refusal leaves the wizard open.
#include <fstream>

#include "host/drive.h"
#include "host/launcher.h"
#include "sysdlg_fixture.h"
#include "win32/winspool.h"

namespace sysdlgtest {
namespace {

constexpr const char* kWizard = "AddPrinterWizard";

std::vector<std::string> printerNames() {
  std::vector<std::string> out;
  for (const auto& p : winspool::printers()) out.push_back(p.name);
  return out;
}

const winspool::Printer* findPrinter(const std::vector<winspool::Printer>& list, const std::string& name) {
  for (const auto& p : list)
    if (p.name == name) return &p;
  return nullptr;
}

int indexOf(const std::vector<std::string>& list, const std::string& s) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == s) return static_cast<int>(i);
  return -1;
}

class AddPrinterTest : public SysDialogsTest {
 protected:
  // Starts the program and the wizard from it.
  void openWizard() {
    startProgram();
    clickHost("BtnStart");
    ASSERT_GT(calls_.winExec.load(), 31u) << "WinExec reports a started program";
    ASSERT_TRUE(visible(kWizard));
  }
  desktop::ElementId ctl(const char* name) { return ui.control(kWizard, name); }
  void chooseDriver(const std::string& driver) { ui.select(ctl("CbDriver"), indexOf(sysprograms::AddPrinterDrivers(), driver)); }
  void choosePort(const std::string& port) { ui.select(ctl("CbPort"), indexOf(ui.list(ctl("CbPort")), port)); }
};

TEST_F(AddPrinterTest, StartsBesideTheProgramAndOkAddsThePrinter) {
  openWizard();
  EXPECT_EQ(ui.text(ui.form(kWizard)), "Add Printer");
  EXPECT_TRUE(ui.canInput(ui.control("HostForm", "BtnStart"))) << "the starting program goes on";
  EXPECT_EQ(host::processLog().back().commandLine, kAddPrinterCommand);
  EXPECT_EQ(host::processLog().back().result, "ok");

  EXPECT_EQ(ui.list(ctl("CbDriver")), sysprograms::AddPrinterDrivers());
  EXPECT_EQ(ui.list(ctl("CbPort")), winspool::ports());
  EXPECT_EQ(ui.text(ctl("CbPort"), "Text"), "LPT1:");
  // The seed has the first driver's printer already: the proposal is a copy.
  EXPECT_EQ(ui.text(ctl("EdName"), "Text"), "HP LaserJet 4050 Series PCL (Copy 2)");

  chooseDriver("Canon BJC-6000");
  EXPECT_EQ(ui.text(ctl("EdName"), "Text"), "Canon BJC-6000") << "the proposal follows the driver";
  choosePort("FILE:");
  ui.click(ctl("BtnOK"));

  EXPECT_FALSE(visible(kWizard));
  EXPECT_TRUE(ui.openBoxes().empty());
  auto list = winspool::printers();
  const winspool::Printer* added = findPrinter(list, "Canon BJC-6000");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->driver, "Canon BJC-6000");
  EXPECT_EQ(added->port, "FILE:");
  EXPECT_EQ(sysprograms::OpenAddPrinterWizards(), 0) << "the wizard is gone, not only hidden";
  EXPECT_TRUE(endProgram());
}

TEST_F(AddPrinterTest, ATypedNameStaysWhenTheDriverChanges) {
  openWizard();
  ui.typeText(ctl("EdName"), "Office printer");
  chooseDriver("Epson Stylus Color 880");
  EXPECT_EQ(ui.text(ctl("EdName"), "Text"), "Office printer");
  ui.click(ctl("BtnOK"));
  auto list = winspool::printers();
  const winspool::Printer* added = findPrinter(list, "Office printer");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->driver, "Epson Stylus Color 880");
  EXPECT_EQ(added->port, "LPT1:");
}

// Every way out but OK leaves the spooler as it was.
TEST_F(AddPrinterTest, EveryWayOutButOkAddsNothing) {
  struct Case {
    const char* how;
    std::function<void()> leave;
  };
  const Case cases[] = {
      {"Cancel", [this] { ui.click(ctl("BtnCancel")); }},
      {"Esc", [this] { ui.key(ctl("EdName"), VK_ESCAPE); }},
      {"close box", [this] { ui.closeForm(ui.form(kWizard)); }},
  };
  startProgram();
  const std::vector<std::string> before = printerNames();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    clickHost("BtnStart");
    ASSERT_TRUE(visible(kWizard));
    ui.typeText(ctl("EdName"), "Never added");
    c.leave();
    EXPECT_FALSE(visible(kWizard));
    EXPECT_EQ(sysprograms::OpenAddPrinterWizards(), 0);
    EXPECT_EQ(printerNames(), before);
  }
}

TEST_F(AddPrinterTest, EachStartOpensAWizardOfItsOwn) {
  startProgram();
  clickHost("BtnStart");
  clickHost("BtnStart");
  EXPECT_EQ(sysprograms::OpenAddPrinterWizards(), 2);
  EXPECT_EQ(ui.visibleForms().size(), 3u);
}

TEST_F(AddPrinterTest, RefusedNamesAreReportedAndTheWizardStays) {
  struct Case {
    const char* name;
    DWORD error;
  };
  const Case cases[] = {
      {"Lexmark Optra E312", ERROR_PRINTER_ALREADY_EXISTS},
      {"lexmark optra e312", ERROR_PRINTER_ALREADY_EXISTS},  // names compare without case
      {"", ERROR_INVALID_PRINTER_NAME},
      {"Left,Right", ERROR_INVALID_PRINTER_NAME},
      {"Back\\slash", ERROR_INVALID_PRINTER_NAME},
  };
  openWizard();
  const std::vector<std::string> before = printerNames();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.typeText(ctl("EdName"), c.name);
    ui.click(ctl("BtnOK"));
    auto box = ui.topBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, "Add Printer");
    EXPECT_EQ(box->icon, "Error");
    EXPECT_EQ(box->text, sysprograms::AddPrinterErrorText(c.error, c.name, "LPT1:"));
    ui.answerBox(IDOK);
    EXPECT_TRUE(visible(kWizard));
    EXPECT_EQ(ui.text(ui.form(kWizard), "ActiveControl"), "EdName") << "the name takes the focus";
    EXPECT_EQ(printerNames(), before);
  }
  ui.typeText(ctl("EdName"), "Lexmark Optra E312 upstairs");
  ui.click(ctl("BtnOK"));
  EXPECT_FALSE(visible(kWizard));
  EXPECT_EQ(printerNames().size(), before.size() + 1);
}

TEST_F(AddPrinterTest, APortThatWentAwayIsRefused) {
  // The print-sharing monitor brings "Remote Port"; it goes while the wizard is open.
  host::drive::Resolved dll = host::drive::resolve(host::drive::systemDirectory() + "\\zavimon.dll");
  ASSERT_TRUE(dll.ok());
  std::filesystem::create_directories(dll.host.parent_path());
  std::ofstream(dll.host) << "SIMHOST-MODULE 1\n";
  MONITOR_INFO_2A mi{const_cast<LPSTR>(winspool::kSharingMonitor), const_cast<LPSTR>("Windows NT x86"),
                     const_cast<LPSTR>("zavimon.dll")};
  ASSERT_TRUE(AddMonitorA(nullptr, 2, reinterpret_cast<LPBYTE>(&mi)));
  openWizard();
  ASSERT_GE(indexOf(ui.list(ctl("CbPort")), winspool::kRemotePort), 0);
  ASSERT_TRUE(DeleteMonitorA(nullptr, const_cast<LPSTR>("Windows NT x86"), const_cast<LPSTR>(winspool::kSharingMonitor)));
  const std::vector<std::string> before = printerNames();

  choosePort(winspool::kRemotePort);
  ui.typeText(ctl("EdName"), "Shared printer");
  ui.click(ctl("BtnOK"));
  auto box = ui.topBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, "The port \"Remote Port\" does not exist. Choose another port.");
  ui.answerBox(IDOK);
  EXPECT_TRUE(visible(kWizard));
  EXPECT_EQ(ui.text(ui.form(kWizard), "ActiveControl"), "CbPort");
  EXPECT_EQ(printerNames(), before);

  choosePort("LPT1:");
  ui.click(ctl("BtnOK"));
  EXPECT_FALSE(visible(kWizard));
  EXPECT_NE(findPrinter(winspool::printers(), "Shared printer"), nullptr);
}

TEST_F(AddPrinterTest, TheWizardOutlivesTheProgramThatStartedIt) {
  openWizard();
  ui.closeForm(ui.form("HostForm"));  // the program ends: its loop is over
  EXPECT_TRUE(calls_.runReturned.load()) << "the program's own loop ends as ever";
  EXPECT_TRUE(program_->running()) << "the wizard's loop runs on";
  EXPECT_FALSE(visible("HostForm")) << "the program's windows went with it";
  ASSERT_TRUE(visible(kWizard));
  ui.typeText(ctl("EdName"), "After the program");
  ui.click(ctl("BtnOK"));
  EXPECT_TRUE(program_->join()) << "the last wizard closed, the process ends";
  EXPECT_NE(findPrinter(winspool::printers(), "After the program"), nullptr);
}

TEST_F(AddPrinterTest, AProgramThatEndsRightAfterTheStartLeavesTheWizardUp) {
  startProgram();
  clickHost("BtnHandOver");
  EXPECT_EQ(calls_.winExec.load(), 33u);
  EXPECT_FALSE(visible("HostForm"));
  ASSERT_TRUE(visible(kWizard)) << "the wizard shows once the starter is gone";
  chooseDriver("HP DeskJet 970C");
  ui.click(ctl("BtnOK"));
  EXPECT_TRUE(program_->join());
  EXPECT_NE(findPrinter(winspool::printers(), "HP DeskJet 970C"), nullptr);
}

TEST_F(AddPrinterTest, QuitEndsAWizardLeftBehind) {
  openWizard();
  ui.closeForm(ui.form("HostForm"));
  ASSERT_TRUE(visible(kWizard));
  program_->quit();
  EXPECT_TRUE(program_->join());
  EXPECT_EQ(winspool::printers().size(), 2u);
}

TEST_F(AddPrinterTest, TheEntrysOtherCommandsOpenNothing) {
  startProgram();
  EXPECT_GT(WinExec("rundll32.exe shell32.dll,SHHelpShortcuts_RunDLL PrintersFolder", SW_SHOWNORMAL), 31u);
  EXPECT_TRUE(ui.waitIdle());
  EXPECT_EQ(sysprograms::OpenAddPrinterWizards(), 0);
  EXPECT_TRUE(endProgram());
}

// Needs the spooler only: a fresh root with the seed's two printers.
class AddPrinterNames : public simhost::testing::SimHostTest {};

TEST_F(AddPrinterNames, ProposalsSkipTakenNamesWithoutRegardToCase) {
  EXPECT_EQ(sysprograms::ProposePrinterName("Canon BJC-6000"), "Canon BJC-6000");
  EXPECT_EQ(sysprograms::ProposePrinterName("Lexmark Optra E312"), "Lexmark Optra E312 (Copy 2)");
  ASSERT_EQ(winspool::addPrinter("lexmark optra e312 (copy 2)", "Lexmark Optra E312", "LPT1:"), 0u);
  EXPECT_EQ(sysprograms::ProposePrinterName("Lexmark Optra E312"), "Lexmark Optra E312 (Copy 3)");
}

}  // namespace
}  // namespace sysdlgtest
