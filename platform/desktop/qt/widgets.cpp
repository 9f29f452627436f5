#include "desktop/qt/widgets.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QStylePainter>

namespace desktop::qt {

namespace {

// The classic scheme, indexed by COLOR_xxx (RGB).
const QRgb kSystemColors[] = {
    0xC0C0C0, 0x008080, 0x000080, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
    0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x000080, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x808080,
    0x000000, 0xC0C0C0, 0xFFFFFF, 0x000000, 0xC0C0C0, 0x000000, 0xFFFFE1,
};
const QColor kShadow(0x80, 0x80, 0x80);
const QColor kHighlight(0xFF, 0xFF, 0xFF);
const QColor kDarkShadow(0x00, 0x00, 0x00);
const QColor kLight(0xC0, 0xC0, 0xC0);

// A 1-pixel 3D rectangle: top/left in `tl`, bottom/right in `br`.
void frame3D(QPainter& p, QRect& r, const QColor& tl, const QColor& br) {
  p.setPen(tl);
  p.drawLine(r.left(), r.top(), r.right(), r.top());
  p.drawLine(r.left(), r.top(), r.left(), r.bottom());
  p.setPen(br);
  p.drawLine(r.right(), r.top(), r.right(), r.bottom());
  p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  r.adjust(1, 1, -1, -1);
}

int alignFlags(int alignment) {
  switch (alignment) {
    case 1: return Qt::AlignRight;
    case 2: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
  }
}

}  // namespace

QColor toQColor(std::int64_t tcolor) {
  auto c = static_cast<std::uint32_t>(tcolor);
  if (c & 0x80000000u) {
    unsigned idx = c & 0xFF;
    QRgb rgb = idx < sizeof kSystemColors / sizeof kSystemColors[0] ? kSystemColors[idx] : 0;
    return QColor(rgb);
  }
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QImage toQImage(const BitmapPtr& b) {
  if (!b || b->width <= 0 || b->height <= 0) return {};
  if (b->argb.size() < static_cast<std::size_t>(b->width) * static_cast<std::size_t>(b->height)) return {};
  // The image reads the desktop bitmap's pixels in place (0xAARRGGBB words are ARGB32's layout)
  // and keeps the bitmap alive while it does, so every control showing a picture shares one copy
  // of its pixels. The bitmap is never written: QImage copies before any change.
  // An opaque bitmap is RGB32 (the same words, alpha 0xFF): it is drawn by copying its pixels,
  // where ARGB32 is converted to premultiplied pixels at every paint (a large picture on a pool
  // of threads that the first paint would start).
  const std::uint32_t* px = b->argb.data();
  const bool opaque = std::all_of(px, px + qsizetype{b->width} * b->height, [](std::uint32_t c) { return c >> 24 == 0xFF; });
  auto release = [](void* keep) { delete static_cast<BitmapPtr*>(keep); };
  return QImage(reinterpret_cast<const uchar*>(px), b->width, b->height, qsizetype{b->width} * 4,
                opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32, release, new BitmapPtr(b));
}

QPixmap glyphPixmap(const BitmapPtr& b, int numGlyphs) {
  QImage img = toQImage(b);
  if (img.isNull()) return {};
  if (numGlyphs > 1 && img.width() >= numGlyphs) img = img.copy(0, 0, img.width() / numGlyphs, img.height());
  if (img.format() != QImage::Format_ARGB32) img = img.convertToFormat(QImage::Format_ARGB32);  // to take transparency
  QRgb key = img.pixel(0, img.height() - 1);
  if (qAlpha(key) == 255) {
    for (int y = 0; y < img.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < img.width(); ++x)
        if (line[x] == key) line[x] = 0;
    }
  }
  return QPixmap::fromImage(img);
}

QString mnemonicText(const std::string& caption) { return QString::fromLatin1(caption.data(), static_cast<int>(caption.size())); }

// ---- ClassicLabel ----

ClassicLabel::ClassicLabel(QWidget* parent) : QWidget(parent) {}

int ClassicLabel::flags() const {
  int f = alignFlags(align_);
  f |= layout_ == 1 ? Qt::AlignVCenter : layout_ == 2 ? Qt::AlignBottom : Qt::AlignTop;
  f |= accel_ ? Qt::TextShowMnemonic : 0;
  if (wrap_) f |= Qt::TextWordWrap;
  return f;
}

QSize ClassicLabel::sizeHint() const {
  // Measuring lays the text out: the class library moves and sizes a label property by
  // property (and sets its font part by part, mostly to what it already is), so the size is
  // kept until the text, the font or the wrapping width changes.
  const int wrapWidth = wrap_ ? width() : -1;
  if (hint_.isValid() && hintWrapWidth_ == wrapWidth && hintFont_ == font()) return hint_;
  QFontMetrics fm(font());
  QString shown = text_;
  if (accel_) {
    // Measure what is drawn: "&&" is one "&", a single "&" is not drawn.
    QString s;
    for (int i = 0; i < shown.size(); ++i) {
      if (shown[i] == '&' && i + 1 < shown.size()) ++i;
      s += shown[i];
    }
    shown = s;
  }
  QRect r = fm.boundingRect(QRect(0, 0, wrap_ ? width() : 10000, 10000), flags() & ~Qt::TextShowMnemonic, shown);
  hint_ = r.size();
  hintWrapWidth_ = wrapWidth;
  hintFont_ = font();
  return hint_;
}

void ClassicLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!transparent_ && bg_.isValid()) p.fillRect(rect(), bg_);
  p.setFont(font());
  QStyle* st = style();
  st->drawItemText(&p, rect(), flags(), palette(), isEnabled(), text_, QPalette::WindowText);
}

// ---- BevelWidget ----

void BevelWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QColor a = raised_ ? kHighlight : kShadow;  // top/left
  QColor b = raised_ ? kShadow : kHighlight;  // bottom/right
  QRect r = rect();
  switch (shape_) {
    case 0:  // bsBox
      frame3D(p, r, a, b);
      break;
    case 1: {  // bsFrame: an etched rectangle
      QRect outer = r.adjusted(0, 0, -1, -1), inner = r.adjusted(1, 1, 0, 0);
      p.setPen(b);
      p.drawRect(inner.adjusted(0, 0, -1, -1));
      p.setPen(a);
      p.drawRect(outer.adjusted(0, 0, -1, -1));
      break;
    }
    case 2:  // bsTopLine
      p.setPen(a), p.drawLine(0, 0, width() - 1, 0);
      p.setPen(b), p.drawLine(0, 1, width() - 1, 1);
      break;
    case 3:  // bsBottomLine
      p.setPen(a), p.drawLine(0, height() - 2, width() - 1, height() - 2);
      p.setPen(b), p.drawLine(0, height() - 1, width() - 1, height() - 1);
      break;
    case 4:  // bsLeftLine
      p.setPen(a), p.drawLine(0, 0, 0, height() - 1);
      p.setPen(b), p.drawLine(1, 0, 1, height() - 1);
      break;
    case 5:  // bsRightLine
      p.setPen(a), p.drawLine(width() - 2, 0, width() - 2, height() - 1);
      p.setPen(b), p.drawLine(width() - 1, 0, width() - 1, height() - 1);
      break;
    default:  // bsSpacer
      break;
  }
}

// ---- PanelWidget ----

PanelWidget::PanelWidget(QWidget* parent) : QWidget(parent) {}

void PanelWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QRect r = rect();
  p.fillRect(r, bg_.isValid() ? bg_ : palette().color(QPalette::Window));
  if (border_) frame3D(p, r, kDarkShadow, kDarkShadow);
  auto bevel = [&](int kind) {
    if (kind == 0) return;
    for (int i = 0; i < width_; ++i) {
      if (kind == 1) frame3D(p, r, kShadow, kHighlight);
      else if (kind == 2) frame3D(p, r, kHighlight, kShadow);
      else r.adjust(1, 1, -1, -1);
    }
  };
  bevel(outer_);
  bevel(inner_);
  if (!text_.isEmpty()) {
    p.setPen(palette().color(QPalette::WindowText));
    style()->drawItemText(&p, r, alignFlags(align_) | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(), isEnabled(),
                          text_, QPalette::WindowText);
  }
}

// ---- ImageWidget ----

void ImageWidget::paintEvent(QPaintEvent*) {
  if (img_.isNull()) return;
  QPainter p(this);
  QRect target(QPoint(0, 0), img_.size());
  if (stretch_) {
    QSize s = img_.size();
    s.scale(size(), proportional_ ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio);
    target.setSize(s);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
  }
  if (center_) target.moveCenter(rect().center());
  p.drawImage(target, img_);
}

// ---- StatusBarWidget ----

void StatusBarWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  auto panel = [&](QRect r, const QString& text) {
    frame3D(p, r, kShadow, kHighlight);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
  };
  int right = width() - (grip_ ? 14 : 0);
  if (simple_ || panels_.isEmpty()) {
    panel(QRect(0, 2, right, height() - 2), simpleText_);
  } else {
    int x = 0;
    for (int i = 0; i < panels_.size(); ++i) {
      QStringList parts = panels_[i].split('\t');
      int w = parts.size() > 1 ? parts[1].toInt() : 50;
      if (i == panels_.size() - 1 || x + w > right) w = right - x;
      panel(QRect(x, 2, w, height() - 2), parts.value(0));
      x += w + 2;
    }
  }
  if (grip_) {
    for (int i = 0; i < 3; ++i) {
      int o = 4 * i + 3;
      p.setPen(kHighlight);
      p.drawLine(width() - o - 1, height() - 1, width() - 1, height() - o - 1);
      p.setPen(kShadow);
      p.drawLine(width() - o, height() - 1, width() - 1, height() - o);
      p.drawLine(width() - o + 1, height() - 1, width() - 1, height() - o + 1);
    }
  }
}

// ---- PlaceholderWidget ----

void PlaceholderWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(255, 220, 220));
  p.setPen(QPen(Qt::red, 1, Qt::DashLine));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, "?" + what_);
}

// ---- ClassicComboBox ----

void ClassicComboBox::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  if (!isEditable()) {
    opt.editable = true;  // draws the field in the base colour
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    opt.editable = false;
    if (hasFocus()) {
      p.fillRect(field, palette().color(QPalette::Highlight));
      p.setPen(palette().color(QPalette::HighlightedText));
    } else {
      p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    }
    p.drawText(field.adjusted(2, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter, currentText());
    return;
  }
  p.drawComplexControl(QStyle::CC_ComboBox, opt);
}

// ---- FormWindow ----

void FormWindow::closeEvent(QCloseEvent* e) {
  // The class library decides (OnClose, OnCloseQuery) and hides the window itself.
  e->ignore();
  if (!inputBlocked && onClose) onClose();
}

bool FormWindow::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::WindowActivate:
      if (expectActivation) expectActivation = false;
      else if (onActivate && !inputBlocked) onActivate();
      break;
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: {
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_Space && (k->modifiers() & Qt::AltModifier)) {
        if (e->type() == QEvent::KeyPress && onSystemMenu && !inputBlocked) onSystemMenu(mapToGlobal(QPoint(0, 0)));
        e->accept();
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QWidget::event(e);
}

void FormWindow::contextMenuEvent(QContextMenuEvent* e) {
  if (onSystemMenu && !inputBlocked) onSystemMenu(e->globalPos());
  e->accept();
}

void FormWindow::paintEvent(QPaintEvent* e) {
  QWidget::paintEvent(e);
  if (onPainted) onPainted();
}

void FormWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (!programmaticResize && onUserResize && isVisible()) onUserResize(width(), height());
}

}  // namespace desktop::qt
