// The end page's logic: the default printer per Windows family, the test page's printer entry
// and its texts.
#include <gtest/gtest.h>

#include "logic_fixture.h"
#include "printer_setup/endpage.h"
#include "vcl/classes.h"
#include "win32/beyond_windows.h"
#include "win32/faults.h"
#include "win32/modules.h"
#include "win32/modules_host.h"

namespace pravon_logic {
namespace {

using host::WindowsVersion;

constexpr const char* kLexmark = "Lexmark Optra E312";

class DefaultPrinter : public LogicTest, public ::testing::WithParamInterface<WindowsVersion> {
 protected:
  void SetUp() override { startPc(GetParam()); }
};

TEST_P(DefaultPrinter, BecomesTheDefaultTheFamilysWay) {
  ASSERT_EQ(winspool::defaultPrinter(), "HP LaserJet 4050 Series PCL");
  MakeDefaultPrinter(kLexmark);
  EXPECT_EQ(winspool::defaultPrinter(), kLexmark);
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(winspool::openHandleCount(), 0);
  EXPECT_EQ(win32::loadedModuleCount(), 0);
  if (nt()) {
    // Through winspool.drv's ordinal 202, no printer opened.
    EXPECT_EQ(win32::faults::calls("SetDefaultPrinterA"), 1);
    EXPECT_EQ(win32::faults::calls("OpenPrinterA"), 0);
  } else {
    EXPECT_EQ(win32::faults::calls("SetDefaultPrinterA"), 0);
    EXPECT_EQ(win32::faults::calls("SetPrinterA"), 1);
    EXPECT_EQ(win32::faults::calls("ClosePrinter"), 1);
  }
}

// Cases that belong to one family run on that family only.
class DefaultPrinterOlderFamily : public DefaultPrinter {};
class DefaultPrinterNtFamily : public DefaultPrinter {};

TEST_P(DefaultPrinterOlderFamily, FailuresAreReportedAndChangeNothing) {
  ASSERT_FALSE(nt());
  struct Row {
    const char* function;
    int failOnCall;
    const char* notice;
  } rows[] = {
      {"OpenPrinterA", 1, "OpenPrinter Failed!"},
      {"GetPrinterA", 1, "EnumPrinters Failed!!"},
      {"GetPrinterA", 2, "GetPrinter Falied!!"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.function << " call " << r.failOnCall);
    win32::faults::clear();
    prompts.shown.clear();
    int seen = 0;
    std::string function = r.function;
    int failOn = r.failOnCall;
    win32::faults::onCall(function, [&seen, function, failOn] {
      if (++seen == failOn) win32::faults::fail(function, ERROR_ACCESS_DENIED);
    });
    MakeDefaultPrinter(kLexmark);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{r.notice});
    EXPECT_EQ(winspool::defaultPrinter(), "HP LaserJet 4050 Series PCL");
    EXPECT_EQ(winspool::openHandleCount(), 0);
  }
}

TEST_P(DefaultPrinterNtFamily, PassesEvenAnEmptyName) {
  ASSERT_TRUE(nt());
  MakeDefaultPrinter("");
  EXPECT_EQ(win32::faults::calls("SetDefaultPrinterA"), 1);
  EXPECT_TRUE(prompts.shown.empty());
}

// The older family adds the default flag to what the printer has: its other attribute bits
// stay as they were.
TEST_P(DefaultPrinterOlderFamily, KeepsThePrintersOtherAttributes) {
  const DWORD others = PRINTER_ATTRIBUTE_QUEUED | PRINTER_ATTRIBUTE_SHARED | PRINTER_ATTRIBUTE_LOCAL |
                       PRINTER_ATTRIBUTE_HIDDEN;
  {
    std::string name = kLexmark;
    HANDLE h = nullptr;
    PRINTER_DEFAULTSA admin{nullptr, nullptr, PRINTER_ACCESS_ADMINISTER};
    ASSERT_TRUE(OpenPrinterA(name.data(), &h, &admin)) << GetLastError();
    winspool::PrinterHandle printer(h);
    SpoolerBuffer read = SpoolerRead([&](LPBYTE buffer, DWORD size, LPDWORD needed) {
      return GetPrinterA(printer.get(), 5, buffer, size, needed);
    });
    ASSERT_EQ(read.status, SpoolerBuffer::Read);
    reinterpret_cast<PRINTER_INFO_5A*>(read.data.data())->Attributes = others;
    ASSERT_TRUE(SetPrinterA(printer.get(), 5, read.data.data(), 0)) << GetLastError();
  }
  auto attributesOf = [](const std::string& name) -> DWORD {
    for (const winspool::Printer& p : winspool::printers())
      if (p.name == name) return p.attributes;
    return 0xFFFFFFFFu;
  };
  ASSERT_EQ(attributesOf(kLexmark), others);
  MakeDefaultPrinter(kLexmark);
  EXPECT_EQ(winspool::defaultPrinter(), kLexmark);
  EXPECT_EQ(attributesOf(kLexmark), others | PRINTER_ATTRIBUTE_DEFAULT);
  EXPECT_TRUE(prompts.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(BothFamilies, DefaultPrinter, ::testing::Values(WindowsVersion::WinXP, WindowsVersion::Win98),
                         [](const auto& info) { return std::string(familyName(info.param)); });
INSTANTIATE_TEST_SUITE_P(OlderFamily, DefaultPrinterOlderFamily, ::testing::Values(WindowsVersion::Win98),
                         [](const auto& info) { return std::string(familyName(info.param)); });
INSTANTIATE_TEST_SUITE_P(NtFamily, DefaultPrinterNtFamily, ::testing::Values(WindowsVersion::WinXP),
                         [](const auto& info) { return std::string(familyName(info.param)); });

TEST(TestPagePrinter, EntryPerFamily) {
  vcl::TStringList nt;
  nt.Add("HP LaserJet 4050 Series PCL");
  nt.Add("Lexmark Optra E312");
  EXPECT_EQ(TestPagePrinterIndex(nt, "Lexmark Optra E312", true), 1);
  EXPECT_EQ(TestPagePrinterIndex(nt, "lexmark optra e312", true), -1);  // case counts

  vcl::TStringList old;
  old.Add("HP LaserJet 4050 Series PCL on LPT1:");
  old.Add("Lexmark Optra E312 on LPT1:");
  old.Add("HP LaserJet 4050 Series PCL on Remote Port");
  EXPECT_EQ(TestPagePrinterIndex(old, "HP LaserJet 4050 Series PCL", false), 2);
  EXPECT_EQ(TestPagePrinterIndex(old, "Lexmark Optra E312", false), -1);  // not on the remote port
  EXPECT_EQ(TestPagePrinterIndex(old, "HP LaserJet 4050 Series PCL", true), -1);
}

// The values written into the test page's value labels (the page's own texts are checked where
// it is printed, in the main-road test).
TEST(TestPageValues, EachValueLabelAsPrinted) {
  TestPageValues v = MakeTestPageValues("192.168.1.20", "HP LaserJet 4050 Series PCL", "OFFICE-PC", 0xFFFFFFFFu);
  EXPECT_EQ(v.QRLblIP, "192.168.1.20");
  EXPECT_EQ(v.QRLblPrn, "HP LaserJet 4050 Series PCL");
  EXPECT_EQ(v.QRLblName, "OFFICE-PC");
  EXPECT_EQ(v.LblWizVer, "1000");
  EXPECT_EQ(v.LblDrvVer, "4294967295");
  EXPECT_EQ(MakeTestPageValues("", "", "", 0).LblDrvVer, "0");
}

TEST(EndPageColour, NavyInsideRedOutside) {
  EXPECT_EQ(ServerAddressColour(1), 0x800000);
  EXPECT_EQ(ServerAddressColour(0), 0x0000FF);
}

class ComputerName : public LogicTest {
 protected:
  void SetUp() override { startPc(WindowsVersion::WinXP); }
};

TEST_F(ComputerName, ReadOrEmpty) {
  EXPECT_FALSE(TestPageComputerName().IsEmpty());
  EXPECT_LE(TestPageComputerName().Length(), 15);
  win32::faults::fail("GetComputerNameA", ERROR_ACCESS_DENIED);
  EXPECT_EQ(TestPageComputerName(), "");
}

}  // namespace
}  // namespace pravon_logic
