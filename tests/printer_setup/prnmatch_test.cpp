// Printer matching (maker word, model number, the page that follows and the preselection) and
// the switch of the chosen printer to "Remote Port" on the spooler.
#include <gtest/gtest.h>

#include "logic_fixture.h"
#include "printer_setup/prnmatch.h"
#include "win32/faults.h"

namespace pravon_logic {
namespace {

using host::WindowsVersion;

TEST(ModelNumber, FirstRunOfTwoOrMoreDigitsReadBackwards) {
  struct Row {
    const char* text;
    DWORD number;
  } rows[] = {
      {"Lexmark Z34", 43},       {"Lexmark Z340 Series", 43}, {"HP Laser 1100", 11},
      {"80", 8},                 {"x034", 430},               {"HP Laser 4L", 0},
      {"HP Laser 1100 (copy 2)", 11}, {"1 2 3 45", 54},       {"", 0},
      {"no digits", 0},          {"\xB2\xB3 99", 99},         {"HEWLETT-PACKARD Jet 840C", 48},
      // 4294967296 (2^32) of a ten-digit run "6927694924" read backwards wraps to 0.
      {"6927694924", 0},
  };
  for (const Row& r : rows) EXPECT_EQ(ModelNumber(r.text), r.number) << r.text;
}

TEST(ModelNumber, FindModelComparesTheNumbers) {
  EXPECT_EQ(FindModel("Lexmark Z340 Series", "Lexmark Z34"), 0);
  EXPECT_EQ(FindModel("Lexmark Z21", "Lexmark Z12"), 1);
  EXPECT_EQ(FindModel("no digits", "Model 7"), 0);  // both 0: the same model
  EXPECT_EQ(FindModel(nullptr, "Lexmark Z34"), 0);
  EXPECT_EQ(FindModel("Lexmark Z34", nullptr), 0);
}

TEST(MakerWord, FirstBlankSeparatedWordUpperCased) {
  EXPECT_EQ(MakerWord("  hp LaserJet"), "HP");
  EXPECT_EQ(MakerWord("HEWLETT-PACKARD Jet 840C"), "HEWLETT-PACKARD");
  EXPECT_EQ(MakerWord("caf\xe9 printer"), "CAF\xe9");  // only a to z are folded
  EXPECT_EQ(MakerWord("tab\tword next"), "TAB\tWORD");  // only the blank separates
  EXPECT_EQ(MakerWord("   "), "");
  EXPECT_EQ(MakerWord(""), "");
  std::string longName(300, 'a');
  EXPECT_EQ(MakerWord(longName.c_str()).size(), 255u);
  char text[] = "mixed Case 1";
  StrUpper(text);
  EXPECT_STREQ(text, "MIXED CASE 1");
}

TEST(MakerWord, MakerMatchRules) {
  EXPECT_TRUE(MakerMatch("HP Jet 840C", "HEWLETT-PACKARD Jet 840C"));
  EXPECT_TRUE(MakerMatch("Lex Z34", "Lexmark Z34"));  // the local word inside the server's
  EXPECT_FALSE(MakerMatch("Lexmark Z34", "Lex Z34"));
  EXPECT_TRUE(MakerMatch("lexmark z34", "LEXMARK Z34"));
  EXPECT_FALSE(MakerMatch("HP x", "HP"));    // two characters are not a server printer
  EXPECT_TRUE(MakerMatch("HP x", "HP "));    // three are
  EXPECT_FALSE(MakerMatch("HP x", "   "));   // no word
  EXPECT_FALSE(MakerMatch("", "HP LaserJet"));
}

// ---- the page after the monitor step and the preselection ----

struct MatchCase {
  const char* name;
  const char* server;
  std::vector<std::string> printers;
  PrinterPage page;
  const char* preselected;  // what the printer page shows (also after picking by hand)
};

const MatchCase kMatchCases[] = {
    {"FirstModelMatchWins", "HP Laser 1100", {"HP Laser 4L", "HP Laser 1100 (copy 2)"}, PrinterPage::PrnWizard,
     "HP Laser 1100 (copy 2)"},
    {"HewlettIsHp", "HEWLETT-PACKARD Jet 840C", {"Canon X", "HP Jet 840C"}, PrinterPage::PrnWizard, "HP Jet 840C"},
    {"TrailingZeroSameModel", "Lexmark Z34", {"Lexmark Z340 Series"}, PrinterPage::PrnWizard, "Lexmark Z340 Series"},
    {"SwappedDigitsDiffer", "Lexmark Z12", {"Lexmark Z21"}, PrinterPage::FormAskPrn, "Lexmark Z21"},
    {"EmptyServerText", "", {"HP LaserJet 4050 Series PCL", "Lexmark Optra E312"}, PrinterPage::FormAskPrn,
     "HP LaserJet 4050 Series PCL"},
    {"TwoCharacterServerText", "HP", {"Canon X", "HP LaserJet"}, PrinterPage::FormAskPrn, "Canon X"},
    {"BlanksOnly", "    ", {"HP LaserJet"}, PrinterPage::FormAskPrn, "HP LaserJet"},
    {"MakerOnlyLastOneIsPreselected", "HP LaserJet 2100", {"HP DeskJet 970", "Canon X", "HP LaserJet 4050"},
     PrinterPage::FormAskPrn, "HP LaserJet 4050"},
    {"ModelMatchStopsTheScan", "Lexmark Optra E312",
     {"Lexmark Optra E312", "Lexmark Optra E312 (copy)"}, PrinterPage::PrnWizard, "Lexmark Optra E312"},
    {"SeededPcAgainstHp4050", "HP LaserJet 4050", {"HP LaserJet 4050 Series PCL", "Lexmark Optra E312"},
     PrinterPage::PrnWizard, "HP LaserJet 4050 Series PCL"},
    {"OtherMakerSameNumber", "Canon 4050", {"HP LaserJet 4050 Series PCL"}, PrinterPage::FormAskPrn,
     "HP LaserJet 4050 Series PCL"},
};

void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

class Matching : public ::testing::TestWithParam<MatchCase> {};

TEST_P(Matching, PageAndPreselection) {
  const MatchCase& c = GetParam();
  EXPECT_EQ(MatchingPage(c.printers, c.server), c.page);
  EXPECT_EQ(PreselectPrinter(c.printers, c.server, ""), c.preselected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Matching, ::testing::ValuesIn(kMatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MatchingNoPrinter, PreselectionKeepsWhatTheLabelHad) {
  EXPECT_EQ(PreselectPrinter({}, "HP LaserJet 4050", "kept"), "kept");
  EXPECT_EQ(MatchingPage({}, "HP LaserJet 4050"), PrinterPage::FormAskPrn);
}

TEST(LexmarkHint, CaseSensitiveMakers) {
  EXPECT_TRUE(NeedsLexmarkHint("Lexmark Z34"));
  EXPECT_TRUE(NeedsLexmarkHint("COMPAQ Jet 900"));
  EXPECT_TRUE(NeedsLexmarkHint("My LEXMARK"));
  EXPECT_TRUE(NeedsLexmarkHint("Compaq IJ"));
  EXPECT_FALSE(NeedsLexmarkHint("LexMark Z34"));
  EXPECT_FALSE(NeedsLexmarkHint("HP LaserJet 4050 Series PCL"));
}

// ---- the port switch on the spooler ----

constexpr const char* kHp = "HP LaserJet 4050 Series PCL";

class PortSwitchTest : public LogicTest, public ::testing::WithParamInterface<WindowsVersion> {
 protected:
  void SetUp() override {
    startPc(GetParam());
    ASSERT_TRUE(InstallPortMonitor());
    win32::faults::clear();
    prompts.shown.clear();
  }
  PortSwitch run(const char* printer = kHp) {
    busy.clear();
    PortSwitch result = SwitchToRemotePort(printer, [&](bool on) { busy.push_back(on); });
    EXPECT_EQ(winspool::openHandleCount(), 0);
    EXPECT_EQ(win32::faults::calls("ClosePrinter"), opens());
    return result;
  }
  // Successful opens: every call but those made to fail.
  int opens() const { return win32::faults::calls("OpenPrinterA") - failedOpens; }
  std::vector<bool> busy;
  int failedOpens = 0;
};

TEST_P(PortSwitchTest, AsksThenSwitchesWithTheFamilysAccess) {
  prompts.answers = {IDYES};
  EXPECT_EQ(run(), PortSwitch::Switched);
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].text, "Change HP LaserJet 4050 Series PCL port setting \n from \"LPT1:\" to \"Remote Port\" ?");
  EXPECT_EQ(prompts.shown[0].caption, "Information");
  EXPECT_EQ(prompts.shown[0].flags, 0x44u);
  EXPECT_EQ(portOf(kHp), REMOTE_PORT);
  EXPECT_EQ(portOf("Lexmark Optra E312"), "LPT1:");
  EXPECT_EQ(busy, (std::vector<bool>{true, false}));
  // The NT family reopens the printer for administration.
  EXPECT_EQ(win32::faults::calls("OpenPrinterA"), nt() ? 2 : 1);
}

TEST_P(PortSwitchTest, DeclinedChangesNothing) {
  prompts.answers = {IDNO};
  EXPECT_EQ(run(), PortSwitch::Declined);
  EXPECT_EQ(portOf(kHp), "LPT1:");
  EXPECT_TRUE(busy.empty());
  EXPECT_EQ(win32::faults::calls("SetPrinterA"), 0);
}

TEST_P(PortSwitchTest, PrinterAlreadyOnRemotePortIsWrittenAgainWithoutAQuestion) {
  prompts.answers = {IDYES};
  ASSERT_EQ(run(), PortSwitch::Switched);
  prompts.shown.clear();
  win32::faults::clear();
  EXPECT_EQ(run(), PortSwitch::Switched);
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(win32::faults::calls("SetPrinterA"), 1);
}

TEST_P(PortSwitchTest, PortListWithRemotePortIsNotRemotePort) {
  prompts.answers = {IDYES};
  ASSERT_EQ(winspool::addPrinter("Both Ports", "Both Ports", "Remote Port,LPT1:"), 0u);
  EXPECT_EQ(run("Both Ports"), PortSwitch::Switched);
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(portOf("Both Ports"), REMOTE_PORT);
}

struct SwitchFault {
  const char* name;
  const char* function;
  int failOnCall;  // which call of `function` fails (1 = the first)
  const char* notice;
  bool asked;      // the question came before the failure
};

const SwitchFault kSwitchFaults[] = {
    {"OpenFails", "OpenPrinterA", 1, "GetPrinter Failed!!", false},
    {"SizeQueryFails", "GetPrinterA", 1, "GetPrinter Failed!!", false},
    {"ReadFails", "GetPrinterA", 2, "GetPrinter Falied!!", false},
    {"WriteFails", "SetPrinterA", 1, "SetPrinter Failed!!", true},
    {"AdministratorReopenFails", "OpenPrinterA", 2, "OpenPrinter Failed!", true},  // NT family only
};

class PortSwitchFaults : public PortSwitchTest {};

TEST_P(PortSwitchFaults, EveryFailureIsReportedAndLeavesThePort) {
  for (const SwitchFault& f : kSwitchFaults) {
    if (!nt() && std::string(f.name) == "AdministratorReopenFails") continue;
    SCOPED_TRACE(f.name);
    win32::faults::clear();
    prompts.shown.clear();
    prompts.answers = {IDYES};
    int seen = 0;
    std::string function = f.function;
    int failOn = f.failOnCall;
    win32::faults::onCall(function, [&seen, function, failOn] {
      if (++seen == failOn) win32::faults::fail(function, ERROR_ACCESS_DENIED);
    });
    failedOpens = function == "OpenPrinterA" ? 1 : 0;
    EXPECT_EQ(run(), PortSwitch::Failed);
    std::vector<std::string> expected;
    if (f.asked) expected.push_back("Change HP LaserJet 4050 Series PCL port setting \n from \"LPT1:\" to \"Remote Port\" ?");
    expected.push_back(f.notice);
    EXPECT_EQ(prompts.texts(), expected);
    EXPECT_TRUE(prompts.shown.back().notice);
    EXPECT_EQ(portOf(kHp), "LPT1:");
    // The notice comes after the page is usable again.
    EXPECT_EQ(busy, f.asked ? (std::vector<bool>{true, false}) : std::vector<bool>{});
  }
}

TEST_P(PortSwitchFaults, WithoutTheMonitorThereIsNoRemotePortToWrite) {
  HiddenUninstall();
  prompts.shown.clear();
  win32::faults::clear();
  prompts.answers = {IDYES};
  EXPECT_EQ(run(), PortSwitch::Failed);
  EXPECT_EQ(prompts.texts().back(), "SetPrinter Failed!!");
  EXPECT_EQ(portOf(kHp), "LPT1:");
}

TEST_P(PortSwitchFaults, UnknownPrinter) {
  failedOpens = 1;
  EXPECT_EQ(run("No Such Printer"), PortSwitch::Failed);
  EXPECT_EQ(prompts.texts(), std::vector<std::string>{"GetPrinter Failed!!"});
}

INSTANTIATE_TEST_SUITE_P(BothFamilies, PortSwitchTest, ::testing::Values(WindowsVersion::WinXP, WindowsVersion::Win98),
                         [](const auto& info) { return std::string(familyName(info.param)); });
INSTANTIATE_TEST_SUITE_P(BothFamilies, PortSwitchFaults, ::testing::Values(WindowsVersion::WinXP, WindowsVersion::Win98),
                         [](const auto& info) { return std::string(familyName(info.param)); });

// ---- the printer list ----

class LocalPrinterList : public LogicTest {
 protected:
  void SetUp() override { startPc(WindowsVersion::WinXP); }
};

TEST_F(LocalPrinterList, SpoolersOrderAndFailure) {
  LocalPrinters list = EnumLocalPrinters();
  ASSERT_EQ(list.status, LocalPrinters::Listed);
  EXPECT_EQ(list.names(), (std::vector<std::string>{kHp, "Lexmark Optra E312"}));
  win32::faults::fail("EnumPrintersA", ERROR_ACCESS_DENIED);
  EXPECT_EQ(EnumLocalPrinters().status, LocalPrinters::Failed);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

}  // namespace
}  // namespace pravon_logic
