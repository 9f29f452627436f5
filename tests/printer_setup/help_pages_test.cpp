// The help and hint pages on the headless desktop: where each of their buttons leads on either
// Windows family (the next page, the page below, or the end of the program), and the start of
// the simulated PC's add-printer wizard from "Done".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/launcher.h"
#include "host/spooler_store.h"
#include "pravon_fixture.h"
#include "vcl/registry.h"
#include "win32/user32.h"

namespace pravon_test {
namespace {

// How a case reaches its help page.
enum class Arrival {
  NoPrinter,      // the printer page finds no local printer: FormNoPrn
  DriverHelp,     // the start page's "help": FormHelpInstPrn
  AddPrinterWiz,  // the driver help, "Install by the add printer wizard": FormHelpWizAddPrn
  CdHelp,         // the driver help, "Install by the CD ...": FormHelpCDAddPrn
  NetError,       // the search page's "warning": FormHelpNetError
  LexmarkHint,    // the port switch of a Lexmark printer: FormHelpLex
};

struct HelpRoute {
  const char* name;
  host::WindowsVersion version;
  Arrival arrival;
  std::vector<std::pair<const char*, const char*>> clicks;  // form, control, from the help page on
  const char* leadsTo;  // the page in front afterwards; nullptr: the program has ended
};

void PrintTo(const HelpRoute& c, std::ostream* os) { *os << c.name; }

class HelpRouting : public PravonTest, public ::testing::WithParamInterface<HelpRoute> {
 protected:
  host::WindowsVersion version() const override { return GetParam().version; }

  void removeEveryPrinter() {
    vcl::TRegistry reg;
    reg.RootKey = HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(reg.DeleteKey(std::string("\\") + host::spooler::kPrintersKey));
  }
  void toSearchPageWith(const char* server, const char* printer) {
    startToStartPage();
    click("MainForm", "BtnNext");
    fileServer(server, printer);
    ui.runFor(1000);
    ASSERT_EQ(caption("ZaviWizard", "LblIP"), server);
  }
  void arrive(Arrival a) {
    switch (a) {
      case Arrival::NoPrinter:
        removeEveryPrinter();
        toSearchPageWith("127.0.0.20", "HP LaserJet 4050");
        click("ZaviWizard", "BtnNext");
        ASSERT_TRUE(reaches("FormNoPrn")) << boxes();
        EXPECT_FALSE(ui.canInput(ui.control("FormNoPrn", "BtnBack"))) << "only Next > or Cancel leave it";
        return;
      case Arrival::DriverHelp:
      case Arrival::AddPrinterWiz:
      case Arrival::CdHelp:
        startToStartPage();
        click("MainForm", "SpeedButton1");
        ASSERT_TRUE(shown("FormHelpInstPrn"));
        EXPECT_FALSE(enabled("FormHelpInstPrn", "BtnNext"));
        if (a == Arrival::DriverHelp) return;
        click("FormHelpInstPrn", a == Arrival::CdHelp ? "RbCD" : "RbWiz");
        click("FormHelpInstPrn", "BtnNext");
        ASSERT_TRUE(shown(a == Arrival::CdHelp ? "FormHelpCDAddPrn" : "FormHelpWizAddPrn"));
        return;
      case Arrival::NetError:
        setAdapters({{"192.168.1.10", "255.255.255.0"}});
        toSearchPageWith("10.0.0.5", "HP LaserJet 4050");
        click("ZaviWizard", "SB_ERROR");
        ASSERT_TRUE(shown("FormHelpNetError"));
        return;
      case Arrival::LexmarkHint:
        toSearchPageWith("127.0.0.20", "Lexmark Optra E312");
        click("ZaviWizard", "BtnNext");
        ASSERT_TRUE(reaches("PrnWizard")) << boxes();
        click("PrnWizard", "BtnNext");
        ui.answerBox(IDYES);  // the port switch asks first
        ASSERT_TRUE(reaches("FormHelpLex")) << boxes();
        return;
    }
  }
  // The last visible page in creation order is not necessarily the front one: the front one is
  // the only visible page that takes input.
  std::string frontPage() {
    for (auto id : ui.visibleForms()) {
      if (ui.flag(id, "Enabled")) return ui.text(id, "Name");
    }
    return "";
  }
  std::string boxes() {
    std::string out;
    for (const auto& b : ui.openBoxes()) out += " [" + b.caption + ": " + b.text + "]";
    return out;
  }
};

TEST_P(HelpRouting, LeadsToTheNextPageOrEndsTheProgram) {
  const HelpRoute& c = GetParam();
  arrive(c.arrival);
  if (HasFatalFailure()) return;
  for (const auto& [form, control] : c.clicks) {
    ASSERT_TRUE(shown(form)) << form << " is not shown before clicking " << control;
    click(form, control);
    // The notice of the CD page comes before its end.
    if (auto box = ui.topBox(); box && box->text == "Please Insert the Installation CD of your printer.") ui.answerBox(IDOK);
  }
  if (!c.leadsTo) {
    ASSERT_TRUE(wizardEnded()) << "the program is still running;" << boxes();
    EXPECT_EQ(app().result(), 0);
    EXPECT_EQ(app().failure(), "");
    return;
  }
  ASSERT_TRUE(reaches(c.leadsTo)) << boxes();
  EXPECT_EQ(frontPage(), c.leadsTo);
  EXPECT_TRUE(ui.openBoxes().empty()) << boxes();
}

using V = host::WindowsVersion;

INSTANTIATE_TEST_SUITE_P(
    Routes, HelpRouting,
    ::testing::Values(
        HelpRoute{"NoPrinterNext", V::WinXP, Arrival::NoPrinter, {{"FormNoPrn", "BtnNext"}}, "FormHelpInstPrn"},
        HelpRoute{"NoPrinterNext98", V::Win98, Arrival::NoPrinter, {{"FormNoPrn", "BtnNext"}}, "FormHelpInstPrn"},
        HelpRoute{"NoPrinterCancel", V::WinXP, Arrival::NoPrinter, {{"FormNoPrn", "Button2"}}, nullptr},
        // Back from the driver help behind the no-printer hint: the hint, then the printer
        // page ends unused and the search page is in front.
        HelpRoute{"NoPrinterDriverHelpBack", V::WinXP, Arrival::NoPrinter,
                  {{"FormNoPrn", "BtnNext"}, {"FormHelpInstPrn", "BtnBack"}}, "FormNoPrn"},
        HelpRoute{"DriverHelpWizard", V::WinXP, Arrival::DriverHelp,
                  {{"FormHelpInstPrn", "RbWiz"}, {"FormHelpInstPrn", "BtnNext"}}, "FormHelpWizAddPrn"},
        HelpRoute{"DriverHelpCd", V::Win98, Arrival::DriverHelp,
                  {{"FormHelpInstPrn", "RbCD"}, {"FormHelpInstPrn", "BtnNext"}}, "FormHelpCDAddPrn"},
        HelpRoute{"DriverHelpBack", V::WinXP, Arrival::DriverHelp, {{"FormHelpInstPrn", "BtnBack"}}, "MainForm"},
        HelpRoute{"AddPrinterWizardBack", V::WinXP, Arrival::AddPrinterWiz, {{"FormHelpWizAddPrn", "BtnBack"}},
                  "FormHelpInstPrn"},
        HelpRoute{"AddPrinterWizardDone98", V::Win98, Arrival::AddPrinterWiz, {{"FormHelpWizAddPrn", "BtnNext"}}, nullptr},
        HelpRoute{"CdBack", V::WinXP, Arrival::CdHelp, {{"FormHelpCDAddPrn", "BtnBack"}}, "FormHelpInstPrn"},
        HelpRoute{"CdDone", V::WinXP, Arrival::CdHelp, {{"FormHelpCDAddPrn", "BtnNext"}}, nullptr},
        HelpRoute{"NetErrorDone", V::WinXP, Arrival::NetError, {{"FormHelpNetError", "BtnNext"}}, nullptr},
        HelpRoute{"NetErrorCancel", V::Win98, Arrival::NetError, {{"FormHelpNetError", "Button1"}}, nullptr},
        HelpRoute{"NetErrorBack", V::WinXP, Arrival::NetError, {{"FormHelpNetError", "BtnBack"}}, "ZaviWizard"},
        HelpRoute{"LexmarkNextNt", V::WinXP, Arrival::LexmarkHint, {{"FormHelpLex", "BtnNext"}}, "EndForm"},
        HelpRoute{"LexmarkNextOlder", V::Win98, Arrival::LexmarkHint, {{"FormHelpLex", "BtnNext"}}, "FormHelpLex98"},
        HelpRoute{"Lexmark98Next", V::Win98, Arrival::LexmarkHint,
                  {{"FormHelpLex", "BtnNext"}, {"FormHelpLex98", "BtnNext"}}, "EndForm"},
        HelpRoute{"Lexmark98Back", V::Win98, Arrival::LexmarkHint,
                  {{"FormHelpLex", "BtnNext"}, {"FormHelpLex98", "BtnBack"}}, "FormHelpLex"},
        HelpRoute{"LexmarkBack", V::WinXP, Arrival::LexmarkHint, {{"FormHelpLex", "BtnBack"}}, "PrnWizard"}),
    [](const ::testing::TestParamInfo<HelpRoute>& i) { return std::string(i.param.name); });

// "Done" with the simulated PC's own add-printer wizard: the command goes through the
// launcher, and the setup wizard ends while the add-printer wizard stays open.
class AddPrinterDone : public PravonTest {};

TEST_F(AddPrinterDone, StartsTheSystemsAddPrinterWizardAndEnds) {
  startToStartPage();
  click("MainForm", "SpeedButton1");
  click("FormHelpInstPrn", "RbWiz");
  click("FormHelpInstPrn", "BtnNext");
  const std::size_t before = host::processLog().size();
  click("FormHelpWizAddPrn", "BtnNext");
  ASSERT_TRUE(wizardEnded());
  EXPECT_EQ(app().result(), 0);
  const auto log = host::processLog();
  ASSERT_EQ(log.size(), before + 1);
  EXPECT_EQ(log.back().commandLine, "rundll32.exe shell32.dll,SHHelpShortcuts_RunDLL AddPrinter");
  EXPECT_EQ(log.back().result, "ok");
  EXPECT_TRUE(ui.openBoxes().empty());
}

// The search page goes on ticking below the network help; its ticks focus its own "Next >"
// without taking the activation or the focus from the help page on top.
class NetErrorTicks : public PravonTest {};

TEST_F(NetErrorTicks, ATickBelowTheHelpPageLeavesTheFocusOnIt) {
  setAdapters({{"192.168.1.10", "255.255.255.0"}});
  startToStartPage();
  click("MainForm", "BtnNext");
  fileServer("10.0.0.5", "");
  ui.runFor(1000);
  click("ZaviWizard", "SB_ERROR");
  ASSERT_TRUE(shown("FormHelpNetError"));
  ASSERT_TRUE(ui.flag(ui.form("FormHelpNetError"), "Active"));
  const std::string focused = ui.text(ui.form("FormHelpNetError"), "ActiveControl");
  ASSERT_EQ(focused, "BtnNext");
  fileServer("10.0.0.6", "Epson LQ-300");
  ui.runFor(1000);
  EXPECT_EQ(caption("ZaviWizard", "LblIP"), "10.0.0.6");
  EXPECT_TRUE(ui.flag(ui.form("FormHelpNetError"), "Active"));
  EXPECT_FALSE(ui.flag(ui.form("ZaviWizard"), "Active"));
  EXPECT_EQ(ui.text(ui.form("FormHelpNetError"), "ActiveControl"), focused);
  // Enter goes to the help page's focused "Done", which ends the program.
  ui.key(ui.form("FormHelpNetError"), VK_RETURN);
  EXPECT_TRUE(wizardEnded());
}

}  // namespace
}  // namespace pravon_test
