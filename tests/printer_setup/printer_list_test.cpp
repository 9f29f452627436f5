// The local printer list page on the headless desktop: the PC's printers with their ports in
// the spooler's order, the "Remote Port" picture, the preselected printer of the printer page,
// the counter, "Refresh", and "Next >" handing the choice back or leading to the driver help.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/spooler_store.h"
#include "pravon_fixture.h"
#include "vcl/registry.h"
#include "win32/faults.h"
#include "win32/user32.h"

namespace pravon_test {
namespace {

constexpr const char* kList = "PrnForm";
constexpr const char* kHp = "HP LaserJet 4050 Series PCL";
constexpr const char* kLexmark = "Lexmark Optra E312";

std::string printerKey(const std::string& name) { return std::string("\\") + host::spooler::kPrintersKey + "\\" + name; }

// Sets a printer's port text in the spooler's registry, as another program could leave it.
void setPort(const std::string& printer, const std::string& port) {
  vcl::TRegistry reg;
  reg.RootKey = HKEY_LOCAL_MACHINE;
  ASSERT_TRUE(reg.OpenKey(printerKey(printer), false)) << printer;
  reg.WriteString("Port", port);
}

void addPrinterKey(const std::string& name, const std::string& port) {
  vcl::TRegistry reg;
  reg.RootKey = HKEY_LOCAL_MACHINE;
  ASSERT_TRUE(reg.OpenKey(printerKey(name), true));
  reg.WriteString("Name", name);
  reg.WriteString("Port", port);
  reg.WriteString("Printer Driver", "Generic / Text Only");
}

void removePrinterKey(const std::string& name) {
  vcl::TRegistry reg;
  reg.RootKey = HKEY_LOCAL_MACHINE;
  ASSERT_TRUE(reg.DeleteKey(printerKey(name))) << name;
}

class PrinterList : public PravonTest {
 protected:
  // The printer page with the HP printer preselected (the server reports one of its kind).
  void toPrinterPage() {
    startToStartPage();
    click("MainForm", "BtnNext");
    fileServer("127.0.0.20", "HP LaserJet 4050");
    ui.runFor(1000);
    click("ZaviWizard", "BtnNext");
    ASSERT_TRUE(reaches("PrnWizard")) << boxes();
    ASSERT_EQ(chosen(), kHp);
  }
  void openList() {
    click("PrnWizard", "BtnMore");
    ASSERT_TRUE(shown(kList)) << boxes();
  }
  std::string chosen() { return caption("PrnWizard", "LblProduct"); }
  desktop::ElementId listView() { return ui.control(kList, "ListView"); }
  desktop::StringList rows() { return ui.list(listView(), "Rows"); }
  desktop::StringList images() { return ui.list(listView(), "RowImages"); }
  std::int64_t focusedRow() { return ui.integer(listView(), "ItemFocused"); }
  std::int64_t selectedRow() { return ui.integer(listView(), "ItemIndex"); }
  std::string counter() { return caption(kList, "LblPrn"); }
  std::string boxes() {
    std::string out;
    for (const auto& b : ui.openBoxes()) out += " [" + b.caption + ": " + b.text + "]";
    return out;
  }
  void expectSelectMessage() {
    auto box = ui.topBox();
    ASSERT_TRUE(box) << "no message";
    EXPECT_EQ(box->text, "Please select a printer setting.");
    EXPECT_EQ(box->caption, "Information");
    EXPECT_EQ(box->icon, "Information");
    EXPECT_EQ(box->buttons, "OK");
    ui.answerBox(IDOK);
    EXPECT_TRUE(shown(kList)) << "the page stays";
  }
};

TEST_F(PrinterList, PrintersAndPortsInSpoolerOrderWithTheRemotePortPicture) {
  toPrinterPage();
  setPort(kLexmark, "Remote Port");
  addPrinterKey("Epson LQ-300", "LPT1:,Remote Port");
  addPrinterKey("Canon BJC-80", "remote port");
  openList();
  EXPECT_EQ(rows(), (desktop::StringList{std::string("\t") + kHp + "\tLPT1:", std::string("\t") + kLexmark + "\tRemote Port",
                                         "\tEpson LQ-300\tLPT1:,Remote Port", "\tCanon BJC-80\tremote port"}));
  EXPECT_EQ(images(), (desktop::StringList{"0", "1", "0", "0"})) << "only exactly \"Remote Port\" has the second picture";
  EXPECT_EQ(counter(), "4");
  // The printer page's choice is preselected, and "Next >" takes it without a click.
  EXPECT_EQ(focusedRow(), 0);
  EXPECT_EQ(selectedRow(), 0);
  EXPECT_EQ(ui.text(ui.form(kList), "ActiveControl"), "ListView");
  EXPECT_FALSE(ui.flag(ui.control(kList, "RbNoPrn"), "Checked"));
  click(kList, "Button1");
  EXPECT_FALSE(shown(kList));
  EXPECT_EQ(chosen(), kHp);
}

TEST_F(PrinterList, AClickedRowBecomesThePrinterPagesChoice) {
  toPrinterPage();
  openList();
  ui.select(listView(), 1);
  click(kList, "Button1");
  EXPECT_FALSE(shown(kList));
  EXPECT_TRUE(shown("PrnWizard"));
  EXPECT_EQ(chosen(), kLexmark);
  // The next visit preselects the new choice.
  openList();
  EXPECT_EQ(focusedRow(), 1);
  click(kList, "BtnBack");
  EXPECT_EQ(chosen(), kLexmark) << "< Back leaves the choice as it was";
}

TEST_F(PrinterList, AChoiceNotInTheListPreselectsNothingAndNextAsks) {
  toPrinterPage();
  removePrinterKey(kHp);
  openList();
  EXPECT_EQ(rows(), desktop::StringList{std::string("\t") + kLexmark + "\tLPT1:"});
  EXPECT_EQ(focusedRow(), -1);
  EXPECT_EQ(selectedRow(), -1);
  click(kList, "Button1");
  expectSelectMessage();
  EXPECT_EQ(chosen(), kHp);
}

TEST_F(PrinterList, TheTickedBoxLeadsToTheDriverHelpAndWinsOverTheRow) {
  toPrinterPage();
  openList();
  ui.select(listView(), 1);
  ui.check(ui.control(kList, "RbNoPrn"), true);
  click(kList, "Button1");
  ASSERT_TRUE(shown("FormHelpInstPrn"));
  EXPECT_TRUE(shown(kList)) << "the list stays open below";
  click("FormHelpInstPrn", "BtnBack");
  EXPECT_TRUE(shown(kList));
  EXPECT_EQ(chosen(), kHp) << "the printer page's choice is unchanged";

  // Coming again unticks the box, rebuilds the list and counts from "0".
  click(kList, "BtnBack");
  removePrinterKey(kLexmark);
  openList();
  EXPECT_FALSE(ui.flag(ui.control(kList, "RbNoPrn"), "Checked"));
  EXPECT_EQ(rows().size(), 1u);
  EXPECT_EQ(counter(), "1");
}

TEST_F(PrinterList, RefreshShowsThePortsAsTheyAreNow) {
  toPrinterPage();
  openList();
  ASSERT_EQ(images(), (desktop::StringList{"0", "0"}));
  setPort(kLexmark, "Remote Port");
  addPrinterKey("Epson LQ-300", "COM1:");
  click(kList, "BtnRefresh");
  EXPECT_EQ(images(), (desktop::StringList{"0", "1", "0"}));
  EXPECT_EQ(counter(), "3");
  EXPECT_EQ(focusedRow(), 0) << "the printer page's choice again";
}

TEST_F(PrinterList, NoPrinterLeftGivesAnEmptyListAndNoNotice) {
  toPrinterPage();
  openList();
  removePrinterKey(kHp);
  removePrinterKey(kLexmark);
  click(kList, "BtnRefresh");
  EXPECT_TRUE(ui.openBoxes().empty()) << boxes();
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ(counter(), "0");
  click(kList, "Button1");
  expectSelectMessage();
  ui.check(ui.control(kList, "RbNoPrn"), true);
  click(kList, "Button1");
  EXPECT_TRUE(shown("FormHelpInstPrn")) << "the ticked box needs no row";
}

// Either call of the two-call enumeration failing: the notice, an empty list, and "Refresh"
// tries again.
struct EnumFailure {
  const char* name;
  int failingCall;  // 1: the size query, 2: the read
  DWORD code;
};

void PrintTo(const EnumFailure& c, std::ostream* os) { *os << c.name; }

class PrinterListFailure : public PrinterList, public ::testing::WithParamInterface<EnumFailure> {};

TEST_P(PrinterListFailure, IsNoticedAndRefreshTriesAgain) {
  const EnumFailure& c = GetParam();
  toPrinterPage();
  openList();
  ASSERT_EQ(counter(), "2");
  int calls = 0;
  win32::faults::onCall("EnumPrintersA", [&calls, c] {
    if (++calls == c.failingCall) win32::faults::fail("EnumPrintersA", c.code);
  });
  click(kList, "BtnRefresh");
  auto box = ui.topBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, "EnumPrinters Failed!!");
  EXPECT_EQ(box->caption, "Tavo PRN WIZARD");
  ui.answerBox(IDOK);
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ(counter(), "0");
  win32::faults::clear();
  click(kList, "BtnRefresh");
  EXPECT_TRUE(ui.openBoxes().empty()) << boxes();
  EXPECT_EQ(counter(), "2");
}

INSTANTIATE_TEST_SUITE_P(Calls, PrinterListFailure,
                         ::testing::Values(EnumFailure{"SizeQuery", 1, ERROR_ACCESS_DENIED},
                                           EnumFailure{"Read", 2, ERROR_NOT_ENOUGH_MEMORY}),
                         [](const ::testing::TestParamInfo<EnumFailure>& i) { return std::string(i.param.name); });

TEST_F(PrinterList, CancelEndsTheProgram) {
  toPrinterPage();
  openList();
  click(kList, "Button2");
  EXPECT_TRUE(wizardEnded());
  EXPECT_EQ(app().result(), 0);
}

}  // namespace
}  // namespace pravon_test
