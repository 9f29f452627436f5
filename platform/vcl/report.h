// Report components: a report (TQuickRep) made of bands (title, page header, column header,
// detail, summary, page footer) that hold printable labels, images and shapes, placed on a
// page of a given paper size and margins. The report is rendered to a PDF with cairo and
// handed to the spooler as one print job on the chosen printer.
//
// The components load from a form resource like any other, but they are never shown: the
// report attaches to no window and publishes nothing to the desktop. Positions and sizes of
// bands and printables are design pixels (96 to the inch, as the form designer lays them
// out); the page margins are in the report's Units (millimetres by default).
//
// Printing: PrinterSettings->PrinterIndex picks an entry of the class library's printer list
// (Printer()->Printers; -1 is the default printer), PrinterSetup() lets the user pick one,
// Print() renders and spools and tells whether the job reached the spooler.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vcl/controls.h"
#include "vcl/form_loader.h"
#include "vcl/graphics.h"
#include "vcl/printers.h"

namespace vcl {

class EReportError : public Exception { using Exception::Exception; };
class EDatabaseError : public Exception { using Exception::Exception; };

// ---- data sets ----

// A data set stand-in: the report asks only whether it is open and how many records it has.
// No database exists here, so a data set can never be opened and holds no records.
class TDataSet : public TComponent {
  VCL_SELF(TDataSet);

 public:
  explicit TDataSet(TComponent* AOwner) : TComponent(AOwner) {}
  AnsiString ClassName() const override { return "TDataSet"; }
  bool GetActive() const { return false; }
  // Opening fails: there is no database engine behind the data set.
  void SetActive(bool v);
  int GetRecordCount() const { return 0; }
  VCL_PROPERTY(Active, GetActive, SetActive);
  VCL_READONLY(RecordCount, GetRecordCount);
  bool IsEmpty() const { return true; }
  void Open() { SetActive(true); }
  void Close() {}
  bool ReadProperty(const dfm::Property& p, FormLoader& ld) override;
};

class TTable : public TDataSet {
 public:
  explicit TTable(TComponent* AOwner) : TDataSet(AOwner) {}
  AnsiString ClassName() const override { return "TTable"; }
  static const char* StaticClassName() { return "TTable"; }
  AnsiString DatabaseName;
  AnsiString TableName;
  bool ReadProperty(const dfm::Property& p, FormLoader& ld) override;
};

// ---- report settings ----

enum TQRBandType { rbTitle, rbPageHeader, rbDetail, rbPageFooter, rbSummary, rbGroupHeader, rbGroupFooter,
                   rbSubDetail, rbColumnHeader, rbOverlay, rbChild };
enum class TQRPaperSize { Default, Letter, Legal, Executive, A3, A4, A5, B5, Custom };
enum class TQRUnit { MM, Inches, Pixels, Characters, Native };
enum TQROption { FirstPageHeader, LastPageFooter, Compression };
using TQROptions = TSet<TQROption>;

// Page layout. Lengths are in the report's units (see TQuickRep::Units).
struct TQRPage {
  TQRPaperSize PaperSize = TQRPaperSize::A4;
  TPrinterOrientation Orientation = poPortrait;
  int Columns = 1;
  double TopMargin = 10, BottomMargin = 10, LeftMargin = 10, RightMargin = 10;
  double Width = 210, Length = 297;  // paper of size Custom
};

struct TQuickRepPrinterSettings {
  int Copies = 1;
  int PrinterIndex = -1;  // entry of Printer()->Printers; -1: the default printer
};

// Paper size in millimetres, portrait (Default is A4).
void PaperSizeMM(TQRPaperSize size, double& width, double& length);

// ---- printables ----

// What the renderer draws on (cairo behind it); only report_render.cpp knows it.
struct QRCanvas;

class TQRBand;

// Base of what prints on a band. Enabled = False keeps it off the page.
class TQRPrintable : public TGraphicControl {
 public:
  explicit TQRPrintable(TComponent* AOwner) : TGraphicControl(AOwner) {}
  AnsiString ClassName() const override { return "TQRPrintable"; }
  // Draws at (x, y), the position of the control's top-left corner on the page, in design
  // pixels; bandWidth is the width of the band it prints on.
  virtual void PrintOn(QRCanvas& canvas, double x, double y, double bandWidth) const = 0;
  bool ReadProperty(const dfm::Property& p, FormLoader& ld) override;
};

class TQRLabel : public TQRPrintable {
  VCL_SELF(TQRLabel);

 public:
  explicit TQRLabel(TComponent* AOwner);
  AnsiString ClassName() const override { return "TQRLabel"; }
  static const char* StaticClassName() { return "TQRLabel"; }

  bool GetAutoSize() const { return autoSize_; }
  void SetAutoSize(bool v) { autoSize_ = v; }
  TAlignment GetAlignment() const { return alignment_; }
  void SetAlignment(TAlignment v) { alignment_ = v; }
  bool GetAlignToBand() const { return alignToBand_; }
  void SetAlignToBand(bool v) { alignToBand_ = v; }
  bool GetTransparent() const { return transparent_; }
  void SetTransparent(bool v) { transparent_ = v; }
  VCL_PROPERTY(AutoSize, GetAutoSize, SetAutoSize);
  VCL_PROPERTY(Alignment, GetAlignment, SetAlignment);
  VCL_PROPERTY(AlignToBand, GetAlignToBand, SetAlignToBand);
  VCL_PROPERTY(Transparent, GetTransparent, SetTransparent);

  void PrintOn(QRCanvas& canvas, double x, double y, double bandWidth) const override;
  bool ReadProperty(const dfm::Property& p, FormLoader& ld) override;

 private:
  bool autoSize_ = true;
  TAlignment alignment_ = taLeftJustify;
  bool alignToBand_ = false;
  bool transparent_ = true;
};

class TQRImage : public TQRPrintable {
  VCL_SELF(TQRImage);

 public:
  explicit TQRImage(TComponent* AOwner);
  ~TQRImage() override;
  AnsiString ClassName() const override { return "TQRImage"; }
  static const char* StaticClassName() { return "TQRImage"; }
  TPicture* const Picture;
  bool Stretch = false;  // scale the picture to the control's box
  bool Center = false;   // centre it in the box (when not stretched)

  void PrintOn(QRCanvas& canvas, double x, double y, double bandWidth) const override;
  bool ReadProperty(const dfm::Property& p, FormLoader& ld) override;
};

enum TShapeType { qrsRectangle, qrsCircle, qrsHorLine, qrsVertLine, qrsTopAndBottom, qrsRightAndLeft };
enum TBrushStyle { bsSolid, bsClear };

class TQRShape : public TQRPrintable {
 public:
  explicit TQRShape(TComponent* AOwner);
  AnsiString ClassName() const override { return "TQRShape"; }
  static const char* StaticClassName() { return "TQRShape"; }
  TShapeType Shape = qrsRectangle;
  int PenWidth = 1;
  TColor PenColor = clBlack;
  TColor BrushColor = clWhite;
  TBrushStyle BrushStyle = bsSolid;

  void PrintOn(QRCanvas& canvas, double x, double y, double bandWidth) const override;
  bool ReadProperty(const dfm::Property& p, FormLoader& ld) override;
};

// ---- bands and the report ----

class TQRBand : public TWinControl {
  VCL_SELF(TQRBand);

 public:
  explicit TQRBand(TComponent* AOwner);
  AnsiString ClassName() const override { return "TQRBand"; }
  static const char* StaticClassName() { return "TQRBand"; }
  TQRBandType GetBandType() const { return bandType_; }
  void SetBandType(TQRBandType t) { bandType_ = t; }
  VCL_PROPERTY(BandType, GetBandType, SetBandType);
  bool ReadProperty(const dfm::Property& p, FormLoader& ld) override;

 private:
  TQRBandType bandType_ = rbDetail;
};

// One band as it lands on a page (for tests and previews).
struct QRPlacedBand {
  const TQRBand* band = nullptr;
  int page = 0;    // 0-based
  double top = 0;  // design pixels from the top of the paper
};

class TQuickRep : public TWinControl {
  VCL_SELF(TQuickRep);

 public:
  explicit TQuickRep(TComponent* AOwner);
  ~TQuickRep() override;
  AnsiString ClassName() const override { return "TQuickRep"; }
  static const char* StaticClassName() { return "TQuickRep"; }

  TQRPage* const Page;
  TQuickRepPrinterSettings* const PrinterSettings;
  TDataSet* DataSet = nullptr;
  TQROptions Options{FirstPageHeader, LastPageFooter};
  bool PrintIfEmpty = true;
  AnsiString ReportTitle;
  TQRUnit Units = TQRUnit::MM;

  // Lets the user choose the printer in the print-setup dialog, starting from
  // PrinterSettings->PrinterIndex. OK stores the choice and gives true; Cancel leaves the
  // index as it was and gives false. Either way nothing is printed.
  bool PrinterSetup();
  // Renders the report and sends it as one job to the printer of PrinterSettings->PrinterIndex,
  // titled with ReportTitle. True when the spooler took the whole job; false, with
  // LastPrintError() telling why, when there is no such printer, rendering failed or a
  // spooler call failed.
  bool Print();
  const AnsiString& LastPrintError() const { return lastError_; }
  // The id of the last job printed (0 before the first or after a failure).
  DWORD LastJobId() const { return lastJob_; }

  // The report as PDF bytes (every copy of every page). Throws EReportError.
  std::string RenderPdf() const;
  // Where each band prints, in order, and the number of pages one copy takes.
  std::vector<QRPlacedBand> Layout(int* pageCount = nullptr) const;
  // The page's size and margins in design pixels.
  double PageWidthPx() const;
  double PageHeightPx() const;
  double MarginPx(double value) const;  // a length in Units
  // The bands of the report, in the order they were made.
  std::vector<TQRBand*> Bands() const;
  // Printables that stand on the report itself (not on a band) and print with `band`: those
  // whose top lies within the band's design rectangle.
  std::vector<TQRPrintable*> LooseControlsOf(const TQRBand* band) const;

  // The report is never part of a window: it keeps its form for reference only.
  void SetParent(TWinControl* p) override;
  TWinControl* Form() const { return form_; }
  bool ReadProperty(const dfm::Property& p, FormLoader& ld) override;

 private:
  int detailCount() const;
  TWinControl* form_ = nullptr;
  AnsiString lastError_;
  DWORD lastJob_ = 0;
};

// The report's component classes by name, for the form loader's class registry.
std::vector<std::pair<const char*, ComponentFactory>> ReportComponentClasses();

}  // namespace vcl
