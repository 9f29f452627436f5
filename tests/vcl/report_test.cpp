// Report layout, the PDF a report renders to, and the test-page report form.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "child_process.h"
#include "pdf_text.h"
#include "report_fixture.h"
#include "vcl/graphics.h"
#include "vcl/report.h"
#include "vcl/resources.h"

namespace reporttest {
namespace {

using namespace vcl;
using simhost::testing::mapsFile;

std::vector<std::string> bandNames(const std::vector<QRPlacedBand>& layout, int page = -1) {
  std::vector<std::string> out;
  for (const QRPlacedBand& b : layout)
    if (page < 0 || b.page == page) out.push_back(b.band->GetName().str());
  return out;
}

double mmToPx(double mm) { return mm / 25.4 * 96.0; }

TEST_F(ReportTest, BandsPrintInTypeOrderWhateverTheirDesignOrder) {
  FormPtr f = loadForm(kSmallReport);
  auto* rep = f->Find<TQuickRep>("QuickRep1");
  ASSERT_NE(rep, nullptr);
  int pages = 0;
  auto layout = rep->Layout(&pages);
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(bandNames(layout),
            (std::vector<std::string>{"Header", "Title", "ColHead", "Detail", "Summary", "Footer"}));
  // Bands stack from the top margin; the footer sits on the bottom margin.
  EXPECT_NEAR(layout[0].top, mmToPx(10), 1e-6);
  EXPECT_NEAR(layout[1].top, mmToPx(10) + 30, 1e-6);
  EXPECT_NEAR(layout.back().top, mmToPx(297 - 10) - 30, 1e-6);
}

struct OptionCase {
  const char* options;
  std::vector<std::string> bands;
};
// Names the case in gtest's messages.
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.options; }

class ReportOptionsTest : public ReportTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(ReportOptionsTest, FirstPageHeaderAndLastPageFooterDecideTheOnePageReport) {
  std::string dfm = kSmallReport;
  dfm.insert(dfm.find("    ReportTitle"), std::string("    Options = ") + GetParam().options + "\n");
  FormPtr f = loadForm(dfm);
  EXPECT_EQ(bandNames(f->Find<TQuickRep>("QuickRep1")->Layout()), GetParam().bands);
}

INSTANTIATE_TEST_SUITE_P(
    Options, ReportOptionsTest,
    ::testing::Values(
        OptionCase{"[FirstPageHeader, LastPageFooter]", {"Header", "Title", "ColHead", "Detail", "Summary", "Footer"}},
        OptionCase{"[FirstPageHeader]", {"Header", "Title", "ColHead", "Detail", "Summary"}},
        OptionCase{"[LastPageFooter]", {"Title", "ColHead", "Detail", "Summary", "Footer"}},
        OptionCase{"[]", {"Title", "ColHead", "Detail", "Summary"}}));

TEST_F(ReportTest, ABandThatDoesNotFitStartsAPageWithHeadersAgainAndNoTitle) {
  // Four summaries of 300 pixels: A4 less the margins and the footer holds the first two
  // after the title, the rest flow onto page two.
  std::string dfm = kSmallReport;
  std::string extra;
  for (int i = 1; i <= 4; ++i)
    extra += "    object Tall" + std::to_string(i) + ": TQRBand\n      Top = " + std::to_string(300 + i * 310) +
             "\n      Height = 300\n      BandType = rbSummary\n    end\n";
  dfm.insert(dfm.rfind("  end\nend"), extra);
  FormPtr f = loadForm(dfm);
  int pages = 0;
  auto layout = f->Find<TQuickRep>("QuickRep1")->Layout(&pages);
  EXPECT_EQ(pages, 2);
  EXPECT_EQ(bandNames(layout, 0), (std::vector<std::string>{"Header", "Title", "ColHead", "Detail", "Summary",
                                                            "Tall1", "Tall2", "Footer"}));
  EXPECT_EQ(bandNames(layout, 1), (std::vector<std::string>{"Header", "ColHead", "Tall3", "Tall4", "Footer"}));
}

TEST_F(ReportTest, DetailPrintsOnceForAnEmptyDataSetOnlyWithPrintIfEmpty) {
  for (bool printIfEmpty : {true, false}) {
    std::string dfm = kSmallReport;
    dfm.insert(dfm.find("  object QuickRep1"), "  object Table1: TTable\n  end\n");
    dfm.insert(dfm.find("    ReportTitle"), std::string("    DataSet = Table1\n    PrintIfEmpty = ") +
                                                 (printIfEmpty ? "True" : "False") + "\n");
    FormPtr f = loadForm(dfm);
    auto names = bandNames(f->Find<TQuickRep>("QuickRep1")->Layout());
    EXPECT_EQ(std::count(names.begin(), names.end(), "Detail"), printIfEmpty ? 1 : 0) << printIfEmpty;
  }
}

TEST_F(ReportTest, PaperSizeOrientationAndUnitsGiveThePage) {
  FormPtr f = loadForm(kSmallReport);
  auto* rep = f->Find<TQuickRep>("QuickRep1");
  EXPECT_NEAR(rep->PageWidthPx(), mmToPx(210), 1e-6);
  EXPECT_NEAR(rep->PageHeightPx(), mmToPx(297), 1e-6);
  rep->Page->Orientation = poLandscape;
  rep->Page->PaperSize = TQRPaperSize::Letter;
  EXPECT_NEAR(rep->PageWidthPx(), 11 * 96.0, 1e-6);
  EXPECT_NEAR(rep->PageHeightPx(), 8.5 * 96.0, 1e-6);
  rep->Units = TQRUnit::Inches;
  EXPECT_NEAR(rep->MarginPx(1), 96.0, 1e-6);
}

struct BadReport {
  const char* what;
  const char* from;
  const char* to;
  const char* message;
};
// Names the case in gtest's messages.
void PrintTo(const BadReport& c, std::ostream* os) { *os << c.what; }

class BadReportTest : public ReportTest, public ::testing::WithParamInterface<BadReport> {};

TEST_P(BadReportTest, IsALoadErrorNamingTheLine) {
  std::string dfm = kSmallReport;
  std::size_t at = dfm.find(GetParam().from);
  ASSERT_NE(at, std::string::npos);
  dfm.replace(at, std::strlen(GetParam().from), GetParam().to);
  try {
    loadForm(dfm, "bad.dfm");
    FAIL() << "loaded";
  } catch (const EFormError& e) {
    EXPECT_NE(e.Message().Pos("bad.dfm:"), 0) << e.Message().str();
    EXPECT_NE(e.Message().Pos(GetParam().message), 0) << e.Message().str();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadReportTest,
    ::testing::Values(BadReport{"band type", "BandType = rbTitle", "BandType = rbNothing", "rbNothing"},
                      BadReport{"paper", "Page.PaperSize = A4", "Page.PaperSize = A9", "A9"},
                      BadReport{"margin", "Page.TopMargin = 10", "Page.TopMargin = -1", "negative"},
                      BadReport{"data set", "ReportTitle = 'Small Report'", "DataSet = Header", "not a data set"},
                      BadReport{"missing picture", "Caption = 'Footer line'", "Caption = 'x'\n      end\n      object I: TQRImage\n        Picture.File = 'no_such.bmp'",
                                "no_such.bmp"},
                      BadReport{"unknown property", "Caption = 'Summary line'", "Caption = 'x'\n        Bogus = 1", "Bogus"}),
    [](const ::testing::TestParamInfo<BadReport>& i) {
      std::string n = i.param.what;
      for (char& c : n)
        if (c == ' ') c = '_';
      return n;
    });

TEST_F(ReportTest, APictureWhosePixelsAreDamagedFailsTheRenderingNamingIt) {
  // A sound GIF screen whose frame is cut: the form loads, the picture fails where it prints.
  const vcl::EmbeddedFile* good = vcl::FindEmbeddedFile("pictures/server.gif");
  ASSERT_NE(good, nullptr);
  static const std::vector<unsigned char> cut(good->data, good->data + good->size / 2);
  static const vcl::EmbeddedFile table[] = {{"pictures/t_report_cut.gif", cut.data(), cut.size()}};
  vcl::RegisterEmbeddedFiles(table, 1);
  std::string dfm = kSmallReport;
  const std::string from = "Caption = 'Footer line'";
  std::size_t at = dfm.find(from);
  ASSERT_NE(at, std::string::npos);
  dfm.replace(at, from.size(), "Caption = 'x'\n      end\n      object I: TQRImage\n        Picture.File = 't_report_cut.gif'");
  FormPtr f = loadForm(dfm);
  try {
    f->Find<TQuickRep>("QuickRep1")->RenderPdf();
    FAIL() << "rendered a damaged picture";
  } catch (const EReportError& e) {
    EXPECT_EQ(e.Message().Pos("Picture 't_report_cut.gif': "), 1) << e.Message().str();
  }
}

TEST_F(ReportTest, PdfHoldsEveryLabelInPrintingOrder) {
  FormPtr f = loadForm(kSmallReport);
  std::string pdf = f->Find<TQuickRep>("QuickRep1")->RenderPdf();
  ASSERT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
  REPORT_PDF_TEXT(text, pdf);
  EXPECT_EQ(missingInOrder(text, {"Page header", "Report title Caf\xC3\xA9", "Column heading", "Detail line one",
                                  "Detail line two", "Summary line", "Footer line"}),
            "");
}

TEST_F(ReportTest, CairoIsLoadedWhenTheFirstReportIsRendered) {
  FormPtr f = loadForm(kSmallReport);
  // Run alone (as ctest runs it), nothing has rendered yet: a loaded form does not load cairo.
  if (::testing::UnitTest::GetInstance()->test_to_run_count() == 1) {
    EXPECT_FALSE(mapsFile("libcairo.so"));
  }
  EXPECT_EQ(f->Find<TQuickRep>("QuickRep1")->RenderPdf().compare(0, 5, "%PDF-"), 0);
  EXPECT_TRUE(mapsFile("libcairo.so"));
}

TEST_F(ReportTest, PdfHasOnePagePerCopy) {
  FormPtr f = loadForm(kSmallReport);
  auto* rep = f->Find<TQuickRep>("QuickRep1");
  rep->PrinterSettings->Copies = 3;
  std::string pdf = rep->RenderPdf();
  REPORT_PDF_TEXT(text, pdf);
  // pdftotext ends each page with a form feed.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 3);
  EXPECT_EQ(missingInOrder(text, {"Footer line", "Page header", "Footer line", "Page header", "Footer line"}), "");
}

TEST_F(ReportTest, DisabledLabelsAndBandsStayOffThePaper) {
  FormPtr f = loadForm(kSmallReport);
  auto* rep = f->Find<TQuickRep>("QuickRep1");
  f->Find<TQRLabel>("LblDetail1")->Enabled = false;
  f->Find<TQRBand>("Summary")->Enabled = false;
  REPORT_PDF_TEXT(text, rep->RenderPdf());
  EXPECT_EQ(text.find("Detail line one"), std::string::npos);
  EXPECT_EQ(text.find("Summary line"), std::string::npos);
  EXPECT_EQ(missingInOrder(text, {"Detail line two", "Footer line"}), "");
}

// ---- the test page ----

TEST_F(ReportTest, TestPageFormLoadsAndPrintsEveryLineInOrderOnOneA4Page) {
  FormPtr f = loadEmbeddedForm("QPage.dfm");
  auto* rep = f->Find<TQuickRep>("QuickRep");
  ASSERT_NE(rep, nullptr);
  EXPECT_EQ(rep->ReportTitle, "Test Page");
  EXPECT_EQ(rep->DataSet, f->Find<TDataSet>("Table1"));
  EXPECT_TRUE(rep->PrintIfEmpty);
  EXPECT_EQ(rep->Page->PaperSize, TQRPaperSize::A4);
  EXPECT_EQ(rep->Page->Orientation, poPortrait);
  EXPECT_EQ(rep->Page->TopMargin, 10);
  EXPECT_EQ(rep->Page->LeftMargin, 10);
  EXPECT_EQ(rep->PrinterSettings->Copies, 1);
  EXPECT_TRUE(rep->Options.Contains(FirstPageHeader) && rep->Options.Contains(LastPageFooter));
  ASSERT_NE(f->Find<TQRImage>("QRImage1")->Picture->Graphic(), nullptr);
  ASSERT_NE(f->Find<TQRImage>("QRImage2")->Picture->Graphic(), nullptr);

  int pages = 0;
  EXPECT_EQ(bandNames(rep->Layout(&pages)),
            (std::vector<std::string>{"PageHeaderBand1", "TitleBand1", "ColumnHeaderBand1", "DetailBand1",
                                      "SummaryBand1", "PageFooterBand1"}));
  EXPECT_EQ(pages, 1);

  // The program fills the value labels before printing.
  f->Find<TQRLabel>("QRLblIP")->Caption = "192.168.1.20";
  f->Find<TQRLabel>("QRLblPrn")->Caption = "HP LaserJet 4050 Series PCL";
  f->Find<TQRLabel>("QRLblName")->Caption = "TESTPC";
  f->Find<TQRLabel>("LblWizVer")->Caption = "1000";
  f->Find<TQRLabel>("LblDrvVer")->Caption = "4294967295";
  std::string pdf = rep->RenderPdf();
  REPORT_PDF_TEXT(text, pdf);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1);
  EXPECT_EQ(missingInOrder(text, {"Printer Sharing Test Page", "Congratulations !",
                                  "If you can read this message, you have correctly installed the printer sharing driver",
                                  "and the configurations are appropriate. ",
                                  "The information below describes your printer sharing server setting and printer setting.",
                                  "Server IP Adderss:", "192.168.1.20", "Printer:", "HP LaserJet 4050 Series PCL",
                                  "Computer Name:", "TESTPC", "Wizard Version:", "1000", "Driver Version:",
                                  "4294967295", "This is the end of the printer test page"}),
            "");
  EXPECT_EQ(text.find("Computer_Name"), std::string::npos);
}

TEST_F(ReportTest, TheReportIsNeverPartOfTheWindowOnTheDesktop) {
  FormPtr f = loadEmbeddedForm("QPage.dfm");
  f->Show();
  ASSERT_TRUE(ui.waitIdle());
  auto form = ui.form("QRepPage");
  for (const char* name : {"QuickRep", "TitleBand1", "QRLabel1", "QRImage1", "QRLblIP"})
    EXPECT_FALSE(ui.findControl(form, name)) << name;
  EXPECT_EQ(f->ControlCount(), 0);
  EXPECT_EQ(f->Find<TQuickRep>("QuickRep")->Form(), f.get());
}

}  // namespace
}  // namespace reporttest
