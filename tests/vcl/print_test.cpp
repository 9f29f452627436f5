// Printing reports: the printer list, jobs on the simulated spooler, the print-setup dialog and
// every way a print can fail.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "host/drive.h"
#include "host/files.h"
#include "host/hive.h"
#include "pdf_text.h"
#include "report_fixture.h"
#include "ui_thread.h"
#include "vcl/printdialogs.h"
#include "vcl/printers.h"
#include "win32/beyond_windows.h"
#include "win32/faults.h"
#include "win32/kernel32.h"
#include "win32/user32.h"
#include "win32/winspool.h"

namespace reporttest {
namespace {

using namespace vcl;
using simhost::testing::UiThread;

const char* const kHp = "HP LaserJet 4050 Series PCL";
const char* const kLexmark = "Lexmark Optra E312";

LPSTR S(const char* s) { return const_cast<LPSTR>(s); }

// Installs the print-sharing monitor, registers `server` and moves `printer` to "Remote Port",
// as the wizard leaves the PC before it prints the test page.
void moveToRemotePort(const char* printer, const std::string& server, bool nt) {
  host::drive::Resolved r = host::drive::resolve(host::drive::systemDirectory() + "\\" + (nt ? "zavimon.dll" : "lanmon.dll"));
  ASSERT_TRUE(r.ok());
  std::filesystem::create_directories(r.host.parent_path());
  std::ofstream(r.host) << "SIMHOST-MODULE 1\n";
  MONITOR_INFO_2A mi{S(winspool::kSharingMonitor), S(nt ? "Windows NT x86" : "Windows 4.0"),
                     S(nt ? "zavimon.dll" : "lanmon.dll")};
  ASSERT_TRUE(AddMonitorA(nullptr, 2, reinterpret_cast<LPBYTE>(&mi))) << GetLastError();
  host::reg::hive(host::reg::Root::LocalMachine)->modify([&](host::reg::Key& k) {
    k.createPath(host::reg::splitPath(std::string("System\\CurrentControlSet\\Control\\Print\\Monitors\\") +
                                      winspool::kSharingMonitor))
        .set("Server Address", host::reg::kSz, host::reg::szData(server));
    return true;
  });
  HANDLE h = nullptr;
  PRINTER_DEFAULTSA admin{nullptr, nullptr, PRINTER_ACCESS_ADMINISTER};
  ASSERT_TRUE(OpenPrinterA(S(printer), &h, nt ? &admin : nullptr));
  winspool::PrinterHandle owner(h);
  DWORD need = 0;
  GetPrinterA(h, 2, nullptr, 0, &need);
  std::vector<BYTE> buf(need);
  ASSERT_TRUE(GetPrinterA(h, 2, buf.data(), need, &need));
  auto* p = reinterpret_cast<PRINTER_INFO_2A*>(buf.data());
  p->pPortName = S(winspool::kRemotePort);
  p->pSecurityDescriptor = nullptr;
  ASSERT_TRUE(SetPrinterA(h, 2, buf.data(), 0)) << GetLastError();
}

int indexOf(const TPrinter& p, const std::string& entry) { return p.Printers->IndexOf(AnsiString(entry)); }

// ---- the printer list ----

TEST_F(ReportTest, PrinterListOnTheNtFamilyNamesEachPrinterOnce) {
  moveToRemotePort(kHp, "192.168.1.20", true);
  TPrinter p;
  EXPECT_EQ(p.Printers->ToVector(), (std::vector<AnsiString>{kHp, kLexmark}));
  EXPECT_EQ(p.DeviceName(1), kLexmark);
  EXPECT_EQ(p.PortName(0), "Remote Port");
  EXPECT_EQ(p.PrinterIndex, 0) << "nothing chosen reads as the default printer";
  p.PrinterIndex = 1;
  EXPECT_EQ(p.PrinterIndex, 1);
  EXPECT_THROW(p.PrinterIndex = 2, EPrinter);
  EXPECT_THROW(p.PrinterIndex = -2, EPrinter);
  ASSERT_TRUE(SetDefaultPrinterA(kLexmark));
  p.PrinterIndex = -1;
  EXPECT_EQ(p.PrinterIndex, 1);
  EXPECT_EQ(p.DeviceName(-1), kLexmark);
}

class Win98ReportTest : public ReportTest {
 protected:
  host::WindowsVersion version() const override { return host::WindowsVersion::Win98; }
};

TEST_F(Win98ReportTest, PrinterListOnWindows9xNamesPrinterAndPort) {
  moveToRemotePort(kHp, "192.168.1.20", false);
  TPrinter p;
  EXPECT_EQ(p.Printers->ToVector(),
            (std::vector<AnsiString>{std::string(kHp) + " on Remote Port", std::string(kLexmark) + " on LPT1:"}));
  EXPECT_EQ(p.DeviceName(0), kHp);
  EXPECT_EQ(p.PortName(0), "Remote Port");
}

TEST_F(Win98ReportTest, PrintingToTheRemotePortEntryMakesAJobForThatPrinter) {
  moveToRemotePort(kHp, "192.168.1.20", false);
  FormPtr f = loadForm(kSmallReport);
  auto* rep = f->Find<TQuickRep>("QuickRep1");
  TPrinter p;
  rep->PrinterSettings->PrinterIndex = indexOf(p, std::string(kHp) + " on Remote Port");
  ASSERT_TRUE(rep->Print()) << rep->LastPrintError().str();
  auto jobs = winspool::jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].printer, kHp);
  EXPECT_EQ(jobs[0].port, "Remote Port");
  EXPECT_EQ(jobs[0].serverAddress, "192.168.1.20");
}

// ---- print jobs ----

TEST_F(ReportTest, PrintMakesOneRawJobWithThePdfOnTheChosenPrinter) {
  moveToRemotePort(kHp, "192.168.1.20", true);
  FormPtr f = loadForm(kSmallReport);
  auto* rep = f->Find<TQuickRep>("QuickRep1");
  rep->PrinterSettings->PrinterIndex = 0;
  ASSERT_TRUE(rep->Print()) << rep->LastPrintError().str();
  EXPECT_EQ(rep->LastPrintError(), "");
  EXPECT_EQ(winspool::openHandleCount(), 0);

  auto jobs = winspool::jobs();
  ASSERT_EQ(jobs.size(), 1u);
  const winspool::Job& job = jobs[0];
  EXPECT_EQ(job.id, rep->LastJobId());
  EXPECT_EQ(job.printer, kHp);
  EXPECT_EQ(job.port, "Remote Port");
  EXPECT_EQ(job.serverAddress, "192.168.1.20");
  EXPECT_EQ(job.document, "Small Report");
  EXPECT_EQ(job.datatype, "RAW");
  EXPECT_EQ(job.status, "complete");
  EXPECT_EQ(job.pages, 1u);
  std::string data = host::readFile(job.dataFile);
  EXPECT_EQ(job.bytes, data.size());
  ASSERT_EQ(data.compare(0, 5, "%PDF-"), 0);
  EXPECT_NE(data.find("%%EOF"), std::string::npos) << "the whole PDF reached the spooler";
  REPORT_PDF_TEXT(text, data);
  EXPECT_EQ(missingInOrder(text, {"Page header", "Detail line one", "Footer line"}), "");
}

TEST_F(ReportTest, PrinterIndexMinusOnePrintsOnTheDefaultPrinterOnALocalPort) {
  ASSERT_TRUE(SetDefaultPrinterA(kLexmark));
  FormPtr f = loadForm(kSmallReport);
  auto* rep = f->Find<TQuickRep>("QuickRep1");
  ASSERT_EQ(rep->PrinterSettings->PrinterIndex, -1);
  ASSERT_TRUE(rep->Print()) << rep->LastPrintError().str();
  auto jobs = winspool::jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].printer, kLexmark);
  EXPECT_EQ(jobs[0].port, "LPT1:");
  EXPECT_EQ(jobs[0].serverAddress, "");
}

TEST_F(ReportTest, ALargeReportIsWrittenInSeveralChunks) {
  std::string dfm = kSmallReport;
  std::string extra;
  // Fifty bands, each with a label, make a PDF of many pages and well over one chunk.
  for (int i = 0; i < 200; ++i)
    extra += "    object S" + std::to_string(i) + ": TQRBand\n      Top = " + std::to_string(1000 + i * 40) +
             "\n      Height = 40\n      BandType = rbSummary\n      object L" + std::to_string(i) +
             ": TQRLabel\n        Caption = 'Line " + std::to_string(i) + "'\n      end\n    end\n";
  dfm.insert(dfm.rfind("  end\nend"), extra);
  FormPtr f = loadForm(dfm);
  auto* rep = f->Find<TQuickRep>("QuickRep1");
  rep->PrinterSettings->Copies = 20;
  std::string pdf = rep->RenderPdf();
  ASSERT_GT(pdf.size(), 64u * 1024u);
  int writes = win32::faults::calls("WritePrinter");
  ASSERT_TRUE(rep->Print()) << rep->LastPrintError().str();
  EXPECT_GT(win32::faults::calls("WritePrinter") - writes, 1);
  auto jobs = winspool::jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(host::readFile(jobs[0].dataFile).size(), jobs[0].bytes);
  EXPECT_GT(jobs[0].bytes, 64u * 1024u);
}

struct FailCase {
  const char* call;
  DWORD code;
  bool jobMayExist;  // the job was started before the failure
};
// Names the case in gtest's messages.
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.call; }

class PrintFailureTest : public ReportTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(PrintFailureTest, IsReportedWithTheCallAndCodeAndClosesThePrinter) {
  FormPtr f = loadForm(kSmallReport);
  auto* rep = f->Find<TQuickRep>("QuickRep1");
  win32::faults::fail(GetParam().call, GetParam().code);
  EXPECT_FALSE(rep->Print());
  std::string why = rep->LastPrintError().str();
  EXPECT_NE(why.find(GetParam().call), std::string::npos) << why;
  EXPECT_NE(why.find(std::to_string(GetParam().code)), std::string::npos) << why;
  EXPECT_NE(why.find(kHp), std::string::npos) << why;
  EXPECT_EQ(rep->LastJobId(), 0u);
  EXPECT_EQ(winspool::openHandleCount(), 0);
  if (!GetParam().jobMayExist) {
    EXPECT_TRUE(winspool::jobs().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Calls, PrintFailureTest,
                         ::testing::Values(FailCase{"OpenPrinterA", ERROR_INVALID_PRINTER_NAME, false},
                                           FailCase{"StartDocPrinterA", ERROR_ACCESS_DENIED, false},
                                           FailCase{"StartPagePrinter", ERROR_NOT_ENOUGH_MEMORY, true},
                                           FailCase{"WritePrinter", ERROR_WRITE_FAULT, true},
                                           FailCase{"EndPagePrinter", ERROR_WRITE_FAULT, true},
                                           FailCase{"EndDocPrinter", ERROR_WRITE_FAULT, true}),
                         [](const ::testing::TestParamInfo<FailCase>& i) { return std::string(i.param.call); });

TEST_F(ReportTest, AChosenPrinterThatNoLongerExistsIsReported) {
  FormPtr f = loadForm(kSmallReport);
  auto* rep = f->Find<TQuickRep>("QuickRep1");
  rep->PrinterSettings->PrinterIndex = 5;
  EXPECT_FALSE(rep->Print());
  EXPECT_EQ(rep->LastPrintError(), "Printer selected is not valid");
  win32::faults::fail("GetDefaultPrinterA", ERROR_FILE_NOT_FOUND, -1);
  rep->PrinterSettings->PrinterIndex = -1;
  EXPECT_FALSE(rep->Print());
  EXPECT_EQ(rep->LastPrintError(), "There is no default printer currently selected");
  EXPECT_TRUE(winspool::jobs().empty());
}

TEST_F(ReportTest, APrintAfterAFailureSucceedsAndClearsTheError) {
  FormPtr f = loadForm(kSmallReport);
  auto* rep = f->Find<TQuickRep>("QuickRep1");
  win32::faults::fail("OpenPrinterA", ERROR_INVALID_PRINTER_NAME);
  EXPECT_FALSE(rep->Print());
  EXPECT_TRUE(rep->Print()) << rep->LastPrintError().str();
  EXPECT_EQ(rep->LastPrintError(), "");
  EXPECT_EQ(winspool::jobs().size(), 1u);
}

// ---- the print-setup dialog ----

// Runs the report's print setup on a UI thread, then prints when asked; the test drives the
// dialog through the desktop.
struct SetupRun {
  std::atomic<int> result{-1};  // -1 still open, 0 cancelled, 1 OK
  std::atomic<int> index{-9};
  std::atomic<bool> printed{false};
  UiThread thread;
  void start(bool printAfter) {
    thread.start([this, printAfter] {
      {
        FormPtr f = loadForm(kSmallReport);
        auto* rep = f->Find<TQuickRep>("QuickRep1");
        bool ok = rep->PrinterSetup();
        index = rep->PrinterSettings->PrinterIndex;
        result = ok ? 1 : 0;
        if (printAfter) printed = rep->Print();
      }
      ResetApplicationForTesting();
      return 0;
    });
  }
};

TEST_F(ReportTest, PrintSetupListsThePrintersWithTheDefaultChosen) {
  SetupRun run;
  run.start(false);
  auto dlg = waitForForm("Print Setup");
  EXPECT_TRUE(ui.flag(dlg, "Visible"));
  auto combo = ui.control(dlg, "PrinterCombo");
  EXPECT_EQ(ui.list(combo), (desktop::StringList{kHp, kLexmark}));
  EXPECT_EQ(ui.integer(combo, "ItemIndex"), 0);
  EXPECT_EQ(ui.text(ui.control(dlg, "LblWhere")), "LPT1:");
  EXPECT_EQ(run.result, -1);
  ui.click(ui.control(dlg, "CancelBtn"));
  ASSERT_TRUE(run.thread.join());
  EXPECT_EQ(run.thread.failure(), "");
}

TEST_F(ReportTest, PrintSetupOkChoosesThePrinterThatThenPrints) {
  SetupRun run;
  run.start(true);
  waitForForm("Print Setup");
  auto combo = ui.control("Print Setup", "PrinterCombo");
  ui.select(combo, 1);
  ui.click(ui.control("Print Setup", "OKBtn"));
  ASSERT_TRUE(run.thread.join());
  EXPECT_EQ(run.thread.failure(), "");
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(run.index, 1);
  EXPECT_TRUE(run.printed);
  auto jobs = winspool::jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].printer, kLexmark);
}

struct CancelCase {
  const char* how;
};
// Names the case in gtest's messages.
void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.how; }

class PrintSetupCancelTest : public ReportTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(PrintSetupCancelTest, LeavesTheIndexAndPrintsNothing) {
  SetupRun run;
  run.start(false);
  auto dlg = waitForForm("Print Setup");
  ui.select(ui.control(dlg, "PrinterCombo"), 1);
  std::string how = GetParam().how;
  if (how == "button") ui.click(ui.control(dlg, "CancelBtn"));
  else if (how == "escape") ui.key(ui.control(dlg, "PrinterCombo"), VK_ESCAPE);
  else ui.closeForm(dlg);
  ASSERT_TRUE(run.thread.join());
  EXPECT_EQ(run.thread.failure(), "");
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.index, -1);
  EXPECT_TRUE(winspool::jobs().empty());
  EXPECT_EQ(winspool::openHandleCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, PrintSetupCancelTest,
                         ::testing::Values(CancelCase{"button"}, CancelCase{"escape"}, CancelCase{"closebox"}),
                         [](const ::testing::TestParamInfo<CancelCase>& i) { return std::string(i.param.how); });

TEST_F(ReportTest, PrinterSetupDialogComponentSetsTheApplicationsPrinter) {
  std::atomic<int> ok{-1};
  UiThread t([&] {
    SetPrinter(nullptr);
    TPrinterSetupDialog dlg(nullptr);
    ok = dlg.Execute() ? 1 : 0;
    int index = Printer()->PrinterIndex;
    SetPrinter(nullptr);
    ResetApplicationForTesting();
    return index;
  });
  waitForForm("Print Setup");
  ui.select(ui.control("Print Setup", "PrinterCombo"), 1);
  ui.click(ui.control("Print Setup", "OKBtn"));
  ASSERT_TRUE(t.join());
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(t.result(), 1);
}

}  // namespace
}  // namespace reporttest
