#include "vcl/report.h"

#include <algorithm>

#include "vcl/form_loader.h"
#include "vcl/form_resource.h"
#include "vcl/printdialogs.h"

namespace vcl {

namespace {

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Settings the report designer stores that change nothing on paper here.
bool designerOnly(std::string_view n) {
  static const char* const names[] = {"AlignToBand", "ForceNewColumn", "ForceNewPage", "HasChild", "LinkBand",
                                      "SnapToGrid", "Zoom", "PrevFormStyle", "PreviewInitialState",
                                      "PreviewWidth", "PreviewHeight", "ShowProgress", "Page.Ruler",
                                      "Page.Values", "PrinterSettings.Duplex", "PrinterSettings.FirstPage",
                                      "PrinterSettings.LastPage", "PrinterSettings.OutputBin", "ReportType",
                                      "Description.Strings", "TransparentBand", "WordWrap", "Stretched"};
  for (const char* x : names)
    if (n == x) return true;
  return startsWith(n, "Frame.") || startsWith(n, "Size.") || startsWith(n, "Functions.");
}

// Margins and custom paper are stored as whole numbers of the report's unit.
double readLength(const dfm::Property& p, FormLoader& ld) {
  int v = ld.Int(p);
  if (v < 0) ld.Fail(p.line, "property '" + p.name + "' cannot be negative");
  return v;
}

}  // namespace

// ---- data sets ----

void TDataSet::SetActive(bool v) {
  if (v) throw EDatabaseError(GetName() + ": cannot open the data set, no database is installed");
}

bool TDataSet::ReadProperty(const dfm::Property& p, FormLoader& ld) {
  const std::string_view n = p.name;
  if (n == "Active") {
    if (ld.Bool(p)) ld.Fail(p.line, "data set " + GetName().str() + " cannot be active: no database is installed");
    return true;
  }
  return TComponent::ReadProperty(p, ld);
}

bool TTable::ReadProperty(const dfm::Property& p, FormLoader& ld) {
  const std::string_view n = p.name;
  if (n == "DatabaseName") { DatabaseName = ld.Str(p); return true; }
  if (n == "TableName") { TableName = ld.Str(p); return true; }
  if (n == "ReadOnly" || n == "Exclusive" || n == "IndexName" || n == "TableType") return true;
  return TDataSet::ReadProperty(p, ld);
}

// ---- paper ----

void PaperSizeMM(TQRPaperSize size, double& width, double& length) {
  switch (size) {
    case TQRPaperSize::Letter: width = 215.9; length = 279.4; return;
    case TQRPaperSize::Legal: width = 215.9; length = 355.6; return;
    case TQRPaperSize::Executive: width = 184.15; length = 266.7; return;
    case TQRPaperSize::A3: width = 297; length = 420; return;
    case TQRPaperSize::A5: width = 148; length = 210; return;
    case TQRPaperSize::B5: width = 182; length = 257; return;
    case TQRPaperSize::Default:
    case TQRPaperSize::A4:
    case TQRPaperSize::Custom: break;
  }
  width = 210;
  length = 297;
}

// ---- printables ----

bool TQRPrintable::ReadProperty(const dfm::Property& p, FormLoader& ld) {
  if (designerOnly(p.name)) return true;
  return TGraphicControl::ReadProperty(p, ld);
}

TQRLabel::TQRLabel(TComponent* AOwner) : TQRPrintable(AOwner) {
  width_ = 60;
  height_ = 17;
}

bool TQRLabel::ReadProperty(const dfm::Property& p, FormLoader& ld) {
  const std::string_view n = p.name;
  if (n == "AutoSize") { SetAutoSize(ld.Bool(p)); return true; }
  if (n == "Alignment") { SetAlignment(ld.Alignment(p)); return true; }
  if (n == "AlignToBand") { SetAlignToBand(ld.Bool(p)); return true; }
  if (n == "Transparent") { SetTransparent(ld.Bool(p)); return true; }
  return TQRPrintable::ReadProperty(p, ld);
}

TQRImage::TQRImage(TComponent* AOwner) : TQRPrintable(AOwner), Picture(new TPicture) {
  width_ = 105;
  height_ = 105;
}

TQRImage::~TQRImage() { delete Picture; }

bool TQRImage::ReadProperty(const dfm::Property& p, FormLoader& ld) {
  const std::string_view n = p.name;
  if (n == "Picture.File") { ld.Picture(p, *Picture); return true; }
  if (n == "Stretch") { Stretch = ld.Bool(p); return true; }
  if (n == "Center") { Center = ld.Bool(p); return true; }
  if (n == "AutoSize") {
    if (ld.Bool(p) && Picture->Graphic()) SetBounds(left_, top_, Picture->Width(), Picture->Height());
    return true;
  }
  return TQRPrintable::ReadProperty(p, ld);
}

TQRShape::TQRShape(TComponent* AOwner) : TQRPrintable(AOwner) {
  width_ = 65;
  height_ = 65;
}

bool TQRShape::ReadProperty(const dfm::Property& p, FormLoader& ld) {
  const std::string_view n = p.name;
  if (n == "Shape") {
    Shape = ld.Enum<TShapeType>(p, {{"qrsRectangle", qrsRectangle}, {"qrsCircle", qrsCircle},
                                    {"qrsHorLine", qrsHorLine}, {"qrsVertLine", qrsVertLine},
                                    {"qrsTopAndBottom", qrsTopAndBottom}, {"qrsRightAndLeft", qrsRightAndLeft}});
    return true;
  }
  if (n == "Pen.Width") { PenWidth = std::max(0, ld.Int(p)); return true; }
  if (n == "Pen.Color") { PenColor = ld.Color(p); return true; }
  if (n == "Brush.Color") { BrushColor = ld.Color(p); return true; }
  if (n == "Brush.Style") {
    BrushStyle = ld.Enum<TBrushStyle>(p, {{"bsSolid", bsSolid}, {"bsClear", bsClear}});
    return true;
  }
  if (n == "Pen.Style" || n == "Pen.Mode") return true;
  return TQRPrintable::ReadProperty(p, ld);
}

// ---- bands ----

TQRBand::TQRBand(TComponent* AOwner) : TWinControl(AOwner) {
  color_ = clWhite;
  height_ = 40;
}

bool TQRBand::ReadProperty(const dfm::Property& p, FormLoader& ld) {
  const std::string_view n = p.name;
  if (n == "BandType") {
    SetBandType(ld.Enum<TQRBandType>(p, {{"rbTitle", rbTitle}, {"rbPageHeader", rbPageHeader}, {"rbDetail", rbDetail},
                                         {"rbPageFooter", rbPageFooter}, {"rbSummary", rbSummary},
                                         {"rbGroupHeader", rbGroupHeader}, {"rbGroupFooter", rbGroupFooter},
                                         {"rbSubDetail", rbSubDetail}, {"rbColumnHeader", rbColumnHeader},
                                         {"rbOverlay", rbOverlay}, {"rbChild", rbChild}}));
    return true;
  }
  if (designerOnly(p.name)) return true;
  return TWinControl::ReadProperty(p, ld);
}

// ---- the report ----

TQuickRep::TQuickRep(TComponent* AOwner)
    : TWinControl(AOwner), Page(new TQRPage), PrinterSettings(new TQuickRepPrinterSettings) {
  color_ = clWhite;
  parentFont_ = false;
  parentColor_ = false;
  width_ = 794;
  height_ = 1123;
}

TQuickRep::~TQuickRep() {
  // Bands and printables are owned by the form; they may outlive this object for a moment.
  for (TControl* c : std::vector<TControl*>(controls_)) c->SetParent(nullptr);
  delete Page;
  delete PrinterSettings;
}

void TQuickRep::SetParent(TWinControl* p) { form_ = p; }

bool TQuickRep::ReadProperty(const dfm::Property& p, FormLoader& ld) {
  const std::string_view n = p.name;
  if (n == "DataSet") {
    int line = p.line;
    std::string target = ld.Ident(p);
    ld.Reference(p, [this, &ld, line, target](TComponent* c) {
      auto* ds = dynamic_cast<TDataSet*>(c);
      if (!ds) ld.Fail(line, "component '" + target + "' is not a data set");
      DataSet = ds;
    });
    return true;
  }
  if (n == "Options") {
    Options = ld.Set<TQROption>(p, {{"FirstPageHeader", FirstPageHeader}, {"LastPageFooter", LastPageFooter},
                                    {"Compression", Compression}});
    return true;
  }
  if (n == "PrintIfEmpty") { PrintIfEmpty = ld.Bool(p); return true; }
  if (n == "ReportTitle") { ReportTitle = ld.Str(p); return true; }
  if (n == "Units") {
    Units = ld.Enum<TQRUnit>(p, {{"MM", TQRUnit::MM}, {"Inches", TQRUnit::Inches}, {"Pixels", TQRUnit::Pixels},
                                 {"Characters", TQRUnit::Characters}, {"Native", TQRUnit::Native}});
    return true;
  }
  if (n == "Page.PaperSize") {
    Page->PaperSize = ld.Enum<TQRPaperSize>(
        p, {{"Default", TQRPaperSize::Default}, {"Letter", TQRPaperSize::Letter}, {"Legal", TQRPaperSize::Legal},
            {"Executive", TQRPaperSize::Executive}, {"A3", TQRPaperSize::A3}, {"A4", TQRPaperSize::A4},
            {"A5", TQRPaperSize::A5}, {"B5", TQRPaperSize::B5}, {"Custom", TQRPaperSize::Custom}});
    return true;
  }
  if (n == "Page.Orientation") {
    Page->Orientation = ld.Enum<TPrinterOrientation>(p, {{"poPortrait", poPortrait}, {"poLandscape", poLandscape}});
    return true;
  }
  if (n == "Page.Columns") {
    Page->Columns = ld.Int(p);
    if (Page->Columns < 1) ld.Fail(p.line, "a report has at least one column");
    return true;
  }
  if (n == "Page.TopMargin") { Page->TopMargin = readLength(p, ld); return true; }
  if (n == "Page.BottomMargin") { Page->BottomMargin = readLength(p, ld); return true; }
  if (n == "Page.LeftMargin") { Page->LeftMargin = readLength(p, ld); return true; }
  if (n == "Page.RightMargin") { Page->RightMargin = readLength(p, ld); return true; }
  if (n == "Page.Width") { Page->Width = readLength(p, ld); return true; }
  if (n == "Page.Length") { Page->Length = readLength(p, ld); return true; }
  if (n == "PrinterSettings.Copies") {
    PrinterSettings->Copies = ld.Int(p);
    if (PrinterSettings->Copies < 1 || PrinterSettings->Copies > 999) ld.Fail(p.line, "copies must be 1 to 999");
    return true;
  }
  if (designerOnly(n)) return true;
  return TWinControl::ReadProperty(p, ld);
}

double TQuickRep::MarginPx(double v) const {
  switch (Units) {
    case TQRUnit::Inches: return v * 96.0;
    case TQRUnit::Pixels: return v;
    case TQRUnit::Native: return v / 10.0 / 25.4 * 96.0;  // tenths of a millimetre
    case TQRUnit::MM:
    case TQRUnit::Characters: break;
  }
  return v / 25.4 * 96.0;
}

namespace {
// The paper's width and length in pixels, as it stands before the orientation turns it.
void paperPx(const TQuickRep& r, double& w, double& l) {
  if (r.Page->PaperSize == TQRPaperSize::Custom) {
    w = r.MarginPx(r.Page->Width);
    l = r.MarginPx(r.Page->Length);
  } else {
    PaperSizeMM(r.Page->PaperSize, w, l);
    w = w / 25.4 * 96.0;
    l = l / 25.4 * 96.0;
  }
}
}  // namespace

double TQuickRep::PageWidthPx() const {
  double w, l;
  paperPx(*this, w, l);
  return Page->Orientation == poLandscape ? l : w;
}

double TQuickRep::PageHeightPx() const {
  double w, l;
  paperPx(*this, w, l);
  return Page->Orientation == poLandscape ? w : l;
}

std::vector<TQRBand*> TQuickRep::Bands() const {
  std::vector<TQRBand*> out;
  for (TControl* c : controls_)
    if (auto* b = dynamic_cast<TQRBand*>(c)) out.push_back(b);
  return out;
}

std::vector<TQRPrintable*> TQuickRep::LooseControlsOf(const TQRBand* band) const {
  std::vector<TQRPrintable*> out;
  for (TControl* c : controls_) {
    auto* pr = dynamic_cast<TQRPrintable*>(c);
    if (!pr) continue;
    int top = pr->GetTop();
    if (top >= band->GetTop() && top < band->GetTop() + band->GetHeight()) out.push_back(pr);
  }
  return out;
}

int TQuickRep::detailCount() const {
  if (!DataSet) return 1;
  if (DataSet->GetActive() && DataSet->GetRecordCount() > 0) return DataSet->GetRecordCount();
  return PrintIfEmpty ? 1 : 0;
}

std::vector<QRPlacedBand> TQuickRep::Layout(int* pageCount) const {
  // Bands of one type print in their design order (top to bottom).
  std::vector<TQRBand*> bands = Bands();
  std::stable_sort(bands.begin(), bands.end(), [](TQRBand* a, TQRBand* b) { return a->GetTop() < b->GetTop(); });
  auto ofType = [&](TQRBandType t) {
    std::vector<const TQRBand*> v;
    for (TQRBand* b : bands)
      if (b->GetBandType() == t && b->GetEnabled() && b->GetVisible()) v.push_back(b);
    return v;
  };
  const auto headers = ofType(rbPageHeader), titles = ofType(rbTitle), columnHeaders = ofType(rbColumnHeader),
             details = ofType(rbDetail), summaries = ofType(rbSummary), footers = ofType(rbPageFooter);
  double footerHeight = 0;
  for (const TQRBand* b : footers) footerHeight += b->GetHeight();

  const double top = MarginPx(Page->TopMargin);
  const double bottom = PageHeightPx() - MarginPx(Page->BottomMargin);
  std::vector<QRPlacedBand> out;
  int page = 0;
  double y = top, pageBodyTop = top;

  auto put = [&](const TQRBand* b) {
    out.push_back({b, page, y});
    y += b->GetHeight();
  };
  auto startPage = [&] {
    y = top;
    if (page > 0 || Options.Contains(FirstPageHeader))
      for (const TQRBand* b : headers) put(b);
    if (page == 0)
      for (const TQRBand* b : titles) put(b);
    for (const TQRBand* b : columnHeaders) put(b);
    pageBodyTop = y;
  };
  auto endPage = [&](bool last) {
    if (last && !Options.Contains(LastPageFooter)) return;
    double fy = bottom - footerHeight;
    for (const TQRBand* b : footers) {
      out.push_back({b, page, fy});
      fy += b->GetHeight();
    }
  };
  // A band that does not fit above the footer goes to a new page (unless the page is still
  // empty: a band taller than the page prints cut off rather than for ever).
  auto flow = [&](const TQRBand* b) {
    if (y + b->GetHeight() > bottom - footerHeight && y > pageBodyTop) {
      endPage(false);
      ++page;
      startPage();
    }
    put(b);
  };

  startPage();
  for (int i = 0, n = detailCount(); i < n; ++i)
    for (const TQRBand* b : details) flow(b);
  for (const TQRBand* b : summaries) flow(b);
  endPage(true);
  if (pageCount) *pageCount = page + 1;
  return out;
}

bool TQuickRep::PrinterSetup() {
  TPrinter printers;
  int index = PrinterSettings->PrinterIndex;
  if (index >= printers.Printers->GetCount()) index = -1;
  if (!ExecutePrintSetup(printers, index)) return false;
  PrinterSettings->PrinterIndex = index;
  return true;
}

bool TQuickRep::Print() {
  lastError_ = AnsiString();
  lastJob_ = 0;
  auto failed = [this](const std::string& why) {
    lastError_ = AnsiString(why);
    return false;
  };
  TPrinter printers;
  int index = PrinterSettings->PrinterIndex;
  if (index < -1 || index >= printers.Printers->GetCount()) return failed("Printer selected is not valid");
  std::string device = printers.DeviceName(index);
  if (device.empty()) return failed("There is no default printer currently selected");
  std::string pdf;
  try {
    pdf = RenderPdf();
  } catch (const Exception& e) {
    return failed(e.Message().str());
  }
  std::string title = ReportTitle.IsEmpty() ? GetName().str() : ReportTitle.str();
  SpoolResult r = SpoolRawDocument(device, title, pdf);
  if (!r.ok) return failed(r.Message(device));
  lastJob_ = r.jobId;
  return true;
}

// ---- registration ----

std::vector<std::pair<const char*, ComponentFactory>> ReportComponentClasses() {
  return {{"TQuickRep", &NewComponentOf<TQuickRep>}, {"TQRBand", &NewComponentOf<TQRBand>},
          {"TQRLabel", &NewComponentOf<TQRLabel>},   {"TQRImage", &NewComponentOf<TQRImage>},
          {"TQRShape", &NewComponentOf<TQRShape>},   {"TTable", &NewComponentOf<TTable>},
          {"TPrinterSetupDialog", &NewComponentOf<TPrinterSetupDialog>}};
}

}  // namespace vcl
