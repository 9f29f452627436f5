// Rendering of reports: cairo draws each page into a PDF kept in memory. The drawing unit is
// the design pixel (96 to the inch); the surface is in points, so every page is scaled by 72/96.
//
// cairo (with fontconfig, freetype, pixman behind it) is loaded when a report is first
// rendered, not at start: most runs print nothing, and linking it costs every start.
#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <memory>

#include "vcl/report.h"
#include "win32/runtime_library.h"

namespace vcl {
namespace {

// The cairo functions the renderer calls, looked up by name in the loaded library.
#define SIMHOST_CAIRO_FUNCTIONS(X) \
  X(cairo_arc) \
  X(cairo_clip) \
  X(cairo_create) \
  X(cairo_destroy) \
  X(cairo_fill) \
  X(cairo_fill_preserve) \
  X(cairo_font_extents) \
  X(cairo_image_surface_create) \
  X(cairo_image_surface_get_data) \
  X(cairo_image_surface_get_stride) \
  X(cairo_line_to) \
  X(cairo_move_to) \
  X(cairo_new_path) \
  X(cairo_paint) \
  X(cairo_pdf_surface_create_for_stream) \
  X(cairo_pdf_surface_set_metadata) \
  X(cairo_rectangle) \
  X(cairo_restore) \
  X(cairo_save) \
  X(cairo_scale) \
  X(cairo_select_font_face) \
  X(cairo_set_font_size) \
  X(cairo_set_line_width) \
  X(cairo_set_source_rgb) \
  X(cairo_set_source_surface) \
  X(cairo_show_page) \
  X(cairo_show_text) \
  X(cairo_status) \
  X(cairo_status_to_string) \
  X(cairo_stroke) \
  X(cairo_surface_destroy) \
  X(cairo_surface_finish) \
  X(cairo_surface_flush) \
  X(cairo_surface_mark_dirty) \
  X(cairo_surface_status) \
  X(cairo_text_extents) \
  X(cairo_translate)

SIMHOST_RUNTIME_TABLE(CairoLib, SIMHOST_CAIRO_FUNCTIONS);

// Filled once cairo is loaded (loadCairo); every drawing call goes through it.
CairoLib loadedCairo;
const CairoLib* const lib = &loadedCairo;

// Loads cairo the first time; throws EReportError saying why when it cannot be loaded.
void loadCairo() {
  static win32::RuntimeLibrary library("libcairo.so.2");
  if (!library.load(loadedCairo))
    throw EReportError("The report could not be rendered: cairo cannot be loaded (" + library.failure() + ")");
}

}  // namespace

struct QRCanvas {
  cairo_t* cr;
};

namespace {

constexpr double kPointsPerPixel = 72.0 / 96.0;

// Captions are ANSI (Windows-1252) text; cairo takes UTF-8.
std::string ansiToUtf8(const std::string& s) {
  static const unsigned short k80[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                         0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) {
    unsigned cp = c;
    if (c < 0x20) cp = ' ';  // control characters print as blanks
    else if (c >= 0x80 && c < 0xA0) cp = k80[c - 0x80];
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

// The designer's Windows fonts, drawn with the DejaVu family that fontconfig always has here.
const char* fontFamily(const std::string& name) {
  auto has = [&](const char* w) { return name.find(w) != std::string::npos; };
  if (has("Courier") || has("Mono") || has("Console") || has("Fixedsys")) return "DejaVu Sans Mono";
  if (has("Times") || has("Roman") || has("Serif") || has("Georgia")) return "DejaVu Serif";
  return "DejaVu Sans";
}

void setRgb(cairo_t* cr, TColor c) {
  std::uint32_t rgb = ColorToRGB(c);
  lib->cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { lib->cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { lib->cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// Decoded pixels (0xAARRGGBB, straight alpha) as a cairo image (premultiplied).
Surface imageSurface(const Bitmap32& bmp) {
  Surface s(lib->cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bmp.width, bmp.height));
  if (lib->cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  lib->cairo_surface_flush(s.get());
  unsigned char* data = lib->cairo_image_surface_get_data(s.get());
  int stride = lib->cairo_image_surface_get_stride(s.get());
  for (int y = 0; y < bmp.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < bmp.width; ++x) {
      std::uint32_t p = bmp.pixel(x, y), a = p >> 24;
      auto pm = [a](std::uint32_t v) { return (v * a + 127) / 255; };
      row[x] = (a << 24) | (pm((p >> 16) & 0xFF) << 16) | (pm((p >> 8) & 0xFF) << 8) | pm(p & 0xFF);
    }
  }
  lib->cairo_surface_mark_dirty(s.get());
  return s;
}

cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
  try {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  } catch (...) {
    return CAIRO_STATUS_NO_MEMORY;
  }
  return CAIRO_STATUS_SUCCESS;
}

void printBand(QRCanvas& canvas, const TQuickRep& rep, const QRPlacedBand& pb, double left, double width) {
  const TQRBand* band = pb.band;
  for (TControl* c : band->ControlList()) {
    auto* pr = dynamic_cast<const TQRPrintable*>(c);
    if (pr && pr->GetVisible() && pr->GetEnabled()) pr->PrintOn(canvas, left + pr->GetLeft(), pb.top + pr->GetTop(), width);
  }
  // Printables standing on the report at this band's height print with it, where they stand.
  for (TQRPrintable* pr : rep.LooseControlsOf(band))
    if (pr->GetVisible() && pr->GetEnabled())
      pr->PrintOn(canvas, left + pr->GetLeft() - band->GetLeft(), pb.top + pr->GetTop() - band->GetTop(), width);
}

}  // namespace

// ---- printables ----

void TQRLabel::PrintOn(QRCanvas& canvas, double x, double y, double bandWidth) const {
  cairo_t* cr = canvas.cr;
  std::string text = ansiToUtf8(GetCaption().str());
  TFontStyles st = Font->GetStyle();
  lib->cairo_save(cr);
  lib->cairo_select_font_face(cr, fontFamily(Font->GetName().str()),
                         st.Contains(fsItalic) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         st.Contains(fsBold) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  lib->cairo_set_font_size(cr, Font->GetSize() * 96.0 / 72.0);
  cairo_font_extents_t fe;
  lib->cairo_font_extents(cr, &fe);
  cairo_text_extents_t te;
  lib->cairo_text_extents(cr, text.c_str(), &te);

  double boxLeft = x, boxWidth = width_;
  if (alignToBand_) {
    boxLeft = x - left_;
    boxWidth = bandWidth;
  }
  double textLeft = boxLeft;
  if (alignment_ == taRightJustify) textLeft = boxLeft + boxWidth - te.x_advance;
  else if (alignment_ == taCenter) textLeft = boxLeft + (boxWidth - te.x_advance) / 2;

  if (!transparent_) {
    setRgb(cr, color_);
    lib->cairo_rectangle(cr, autoSize_ ? textLeft : boxLeft, y, autoSize_ ? te.x_advance : boxWidth,
                    autoSize_ ? fe.height : height_);
    lib->cairo_fill(cr);
  }
  // A label of fixed size keeps its text inside its box; an auto-sized one grows to fit.
  if (!autoSize_) {
    lib->cairo_rectangle(cr, boxLeft, y, boxWidth, height_);
    lib->cairo_clip(cr);
  }
  setRgb(cr, Font->GetColor());
  double baseline = y + fe.ascent;
  lib->cairo_move_to(cr, textLeft, baseline);
  lib->cairo_show_text(cr, text.c_str());
  double thick = std::max(1.0, fe.height / 16);
  if (st.Contains(fsUnderline)) {
    lib->cairo_rectangle(cr, textLeft, baseline + fe.descent / 2, te.x_advance, thick);
    lib->cairo_fill(cr);
  }
  if (st.Contains(fsStrikeOut)) {
    lib->cairo_rectangle(cr, textLeft, baseline - fe.ascent / 3, te.x_advance, thick);
    lib->cairo_fill(cr);
  }
  lib->cairo_restore(cr);
}

void TQRImage::PrintOn(QRCanvas& canvas, double x, double y, double) const {
  TGraphic* g = Picture->Graphic();
  if (!g || g->Empty()) return;
  Bitmap32 bmp = g->Current();
  if (bmp.empty()) return;
  Surface img = imageSurface(bmp);
  if (!img) throw EReportError("Picture of " + GetName() + " could not be printed");
  cairo_t* cr = canvas.cr;
  lib->cairo_save(cr);
  if (width_ > 0 && height_ > 0) {
    lib->cairo_rectangle(cr, x, y, width_, height_);
    lib->cairo_clip(cr);
  }
  lib->cairo_translate(cr, x, y);
  if (Stretch && width_ > 0 && height_ > 0) {
    lib->cairo_scale(cr, static_cast<double>(width_) / bmp.width, static_cast<double>(height_) / bmp.height);
  } else if (Center) {
    lib->cairo_translate(cr, (width_ - bmp.width) / 2.0, (height_ - bmp.height) / 2.0);
  }
  lib->cairo_set_source_surface(cr, img.get(), 0, 0);
  lib->cairo_paint(cr);
  lib->cairo_restore(cr);
}

void TQRShape::PrintOn(QRCanvas& canvas, double x, double y, double) const {
  cairo_t* cr = canvas.cr;
  double w = width_, h = height_, pw = PenWidth;
  lib->cairo_save(cr);
  lib->cairo_set_line_width(cr, pw > 0 ? pw : 1);
  auto line = [&](double x0, double y0, double x1, double y1) {
    lib->cairo_move_to(cr, x0, y0);
    lib->cairo_line_to(cr, x1, y1);
  };
  switch (Shape) {
    case qrsRectangle:
    case qrsCircle:
      if (Shape == qrsRectangle) lib->cairo_rectangle(cr, x + pw / 2, y + pw / 2, w - pw, h - pw);
      else {
        lib->cairo_save(cr);
        lib->cairo_translate(cr, x + w / 2, y + h / 2);
        lib->cairo_scale(cr, std::max(1.0, (w - pw) / 2), std::max(1.0, (h - pw) / 2));
        lib->cairo_arc(cr, 0, 0, 1, 0, 2 * 3.14159265358979);
        lib->cairo_restore(cr);
      }
      if (BrushStyle == bsSolid) {
        setRgb(cr, BrushColor);
        lib->cairo_fill_preserve(cr);
      }
      break;
    case qrsHorLine: line(x, y + h / 2, x + w, y + h / 2); break;
    case qrsVertLine: line(x + w / 2, y, x + w / 2, y + h); break;
    case qrsTopAndBottom:
      line(x, y + pw / 2, x + w, y + pw / 2);
      line(x, y + h - pw / 2, x + w, y + h - pw / 2);
      break;
    case qrsRightAndLeft:
      line(x + pw / 2, y, x + pw / 2, y + h);
      line(x + w - pw / 2, y, x + w - pw / 2, y + h);
      break;
  }
  if (PenWidth > 0) {
    setRgb(cr, PenColor);
    lib->cairo_stroke(cr);
  } else {
    lib->cairo_new_path(cr);
  }
  lib->cairo_restore(cr);
}

// ---- the report ----

std::string TQuickRep::RenderPdf() const {
  int pages = 1;
  std::vector<QRPlacedBand> layout = Layout(&pages);
  const double pageW = PageWidthPx(), pageH = PageHeightPx();
  const double left = MarginPx(Page->LeftMargin);
  const double width = pageW - left - MarginPx(Page->RightMargin);
  if (!(pageW > 0 && pageH > 0 && width > 0)) throw EReportError("The report's margins leave no room on the page");
  loadCairo();

  std::string out;
  Surface surface(lib->cairo_pdf_surface_create_for_stream(&appendToString, &out, pageW * kPointsPerPixel,
                                                      pageH * kPointsPerPixel));
  if (lib->cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw EReportError(std::string("The report could not be rendered: ") +
                       lib->cairo_status_to_string(lib->cairo_surface_status(surface.get())));
  std::string title = ansiToUtf8((ReportTitle.IsEmpty() ? GetName() : ReportTitle).str());
  lib->cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
  lib->cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Simhost report");
  Context cr(lib->cairo_create(surface.get()));
  QRCanvas canvas{cr.get()};

  std::string failure;
  for (int copy = 0; copy < PrinterSettings->Copies && failure.empty(); ++copy) {
    for (int page = 0; page < pages; ++page) {
      lib->cairo_save(cr.get());
      lib->cairo_scale(cr.get(), kPointsPerPixel, kPointsPerPixel);
      try {
        for (const QRPlacedBand& pb : layout)
          if (pb.page == page) printBand(canvas, *this, pb, left, width);
        // Printables on the report outside every band stand on the first page as designed.
        if (page == 0)
          for (TControl* c : controls_) {
            auto* pr = dynamic_cast<TQRPrintable*>(c);
            if (!pr || !pr->GetVisible() || !pr->GetEnabled()) continue;
            bool inBand = false;
            for (TQRBand* b : Bands())
              if (pr->GetTop() >= b->GetTop() && pr->GetTop() < b->GetTop() + b->GetHeight()) inBand = true;
            if (!inBand) pr->PrintOn(canvas, pr->GetLeft(), pr->GetTop(), width);
          }
      } catch (const Exception& e) {
        failure = e.Message().str();
      }
      lib->cairo_restore(cr.get());
      lib->cairo_show_page(cr.get());
      if (!failure.empty()) break;
    }
  }
  cairo_status_t st = lib->cairo_status(cr.get());
  cr.reset();
  lib->cairo_surface_finish(surface.get());
  if (st == CAIRO_STATUS_SUCCESS) st = lib->cairo_surface_status(surface.get());
  if (!failure.empty()) throw EReportError(failure);
  if (st != CAIRO_STATUS_SUCCESS)
    throw EReportError(std::string("The report could not be rendered: ") + lib->cairo_status_to_string(st));
  return out;
}

}  // namespace vcl

#if SIMHOST_ADDRESS_SANITIZER
// Fontconfig, which cairo uses to find fonts, keeps font patterns for the life of the process
// and never frees them; leak checking should not take that library's cache for our leak.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
