#include "desktop/qt/frame.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <memory>
#include <vector>

#include "desktop/qt/widgets.h"

namespace desktop::qt {

namespace {

const QColor kFace(0xC0, 0xC0, 0xC0);
const QColor kShadow(0x80, 0x80, 0x80);
const QColor kDark(0x00, 0x00, 0x00);
const QColor kWhite(0xFF, 0xFF, 0xFF);

constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;

void edge(QPainter& p, QRect& r, const QColor& tl, const QColor& br) {
  p.setPen(tl);
  p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
  p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
  p.setPen(br);
  p.drawLine(r.right(), r.top(), r.right(), r.bottom());
  p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  r.adjust(1, 1, -1, -1);
}

enum class Glyph { Close, Minimize, Maximize, Help };

void captionButton(QPainter& p, QRect r, Glyph g, bool enabled) {
  p.fillRect(r, kFace);
  QRect e = r;
  edge(p, e, kWhite, kDark);
  edge(p, e, kFace, kShadow);
  auto draw = [&](const QColor& c, int dx) {
    p.setPen(c);
    int x = r.left() + 4 + dx, y = r.top() + 3 + dx;
    switch (g) {
      case Glyph::Close:
        for (int i = 0; i < 7; ++i) {
          p.drawLine(x + i, y + i, x + i + 1, y + i);
          p.drawLine(x + 6 - i, y + i, x + 7 - i, y + i);
        }
        break;
      case Glyph::Minimize:
        p.drawLine(x, y + 6, x + 5, y + 6);
        p.drawLine(x, y + 7, x + 5, y + 7);
        break;
      case Glyph::Maximize:
        p.drawRect(x - 1, y - 1, 8, 8);
        p.drawLine(x - 1, y, x + 7, y);
        break;
      case Glyph::Help: {
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(11);
        p.setFont(f);
        p.drawText(r.adjusted(dx, dx, dx, dx), Qt::AlignCenter, "?");
        break;
      }
    }
  };
  if (!enabled) draw(kWhite, 1);
  draw(enabled ? kDark : kShadow, 0);
}

int buttonId(const QString& s) {
  if (s == "OK") return IDOK;
  if (s == "Cancel") return IDCANCEL;
  if (s == "&Abort") return IDABORT;
  if (s == "&Retry") return IDRETRY;
  if (s == "&Ignore") return IDIGNORE;
  if (s == "&Yes") return IDYES;
  return IDNO;
}

QStringList buttonTexts(const std::string& b) {
  if (b == "OKCancel") return {"OK", "Cancel"};
  if (b == "YesNo") return {"&Yes", "&No"};
  if (b == "YesNoCancel") return {"&Yes", "&No", "Cancel"};
  if (b == "AbortRetryIgnore") return {"&Abort", "&Retry", "&Ignore"};
  if (b == "RetryCancel") return {"&Retry", "Cancel"};
  return {"OK"};
}

QStyle::StandardPixmap boxIcon(const std::string& icon) {
  if (icon == "Error") return QStyle::SP_MessageBoxCritical;
  if (icon == "Question") return QStyle::SP_MessageBoxQuestion;
  if (icon == "Warning") return QStyle::SP_MessageBoxWarning;
  return QStyle::SP_MessageBoxInformation;
}

// The box answers once: a button, Enter on the focused button, Esc or the close box when the
// box has a way to cancel, or a button's underlined letter.
class BoxWindow : public FormWindow {
 public:
  BoxWindow(Qt::WindowFlags f, std::function<void(int)> answer, int escapeId)
      : FormWindow(f), answer_(std::move(answer)), escapeId_(escapeId) {
    onClose = [this]() {
      if (escapeId_) finish(escapeId_);
    };
  }
  void addButton(QPushButton* b, int id) {
    buttons_.push_back({b, id});
    QObject::connect(b, &QPushButton::clicked, this, [this, id]() { finish(id); });
  }
  void finish(int id) {
    if (done_) return;
    done_ = true;
    answer_(id);
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape) {
      if (escapeId_) finish(escapeId_);
      return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      for (auto& [b, id] : buttons_)
        if (b->hasFocus()) return finish(id);
      return;
    }
    QString t = e->text().toUpper();
    if (t.size() == 1 && t[0].isLetter()) {
      for (auto& [b, id] : buttons_) {
        int amp = b->text().indexOf('&');
        if (amp >= 0 && amp + 1 < b->text().size() && b->text()[amp + 1].toUpper() == t[0]) return finish(id);
      }
    }
    FormWindow::keyPressEvent(e);
  }

 private:
  std::function<void(int)> answer_;
  int escapeId_;
  bool done_ = false;
  std::vector<std::pair<QPushButton*, int>> buttons_;
};

}  // namespace

BorderIcons borderIcons(const Value& v) {
  BorderIcons b;
  if (v.isNull()) return b;
  auto has = [&](const char* name, int bit) {
    if (v.isInt()) return ((v.asInt() >> bit) & 1) != 0;
    return v.asString().find(name) != std::string::npos;
  };
  b.system = has("biSystemMenu", 0);
  b.minimize = has("biMinimize", 1);
  b.maximize = has("biMaximize", 2);
  b.help = has("biHelp", 3);
  return b;
}

FrameMetrics frameMetrics(int style) {
  switch (style) {
    case 0: return {0, 0};
    case 2: return {4, 19};
    case 4: return {3, 16};
    case 5: return {4, 16};
    default: return {3, 19};
  }
}

QImage renderFramed(QWidget* client, const QString& caption, const QPixmap& icon, int style, BorderIcons icons,
                    bool active, const QImage& painted) {
  client->ensurePolished();
  FrameMetrics m = frameMetrics(style);
  QSize cs = client->size();
  // A window is opaque: no alpha channel, so its PNG carries three bytes a pixel, not four.
  QImage img(cs.width() + m.width(), cs.height() + m.height(), QImage::Format_RGB32);
  img.fill(kFace);
  QPainter p(&img);
  if (m.border > 0) {
    QRect r = img.rect();
    edge(p, r, kFace, kDark);
    edge(p, r, kWhite, kShadow);
    // The caption bar, in the gradient of the active or inactive caption.
    QRect bar(m.border, m.border, img.width() - m.width(), m.caption - 1);
    QLinearGradient g(bar.topLeft(), bar.topRight());
    g.setColorAt(0, active ? QColor(0x00, 0x00, 0x80) : QColor(0x80, 0x80, 0x80));
    g.setColorAt(1, active ? QColor(0x10, 0x84, 0xD0) : QColor(0xB5, 0xB5, 0xB5));
    p.fillRect(bar, g);
    bool small = style == 4 || style == 5;
    int x = bar.left() + 2;
    if (icons.system && !small && style != 3 && !icon.isNull()) {
      p.drawPixmap(QRect(x, bar.top() + 1, 16, 16), icon);
      x += 18;
    }
    // Title-bar buttons, right to left: close, then maximize and minimize (or help).
    int bw = small ? 13 : 16, bh = small ? 11 : 14;
    int bx = bar.right() - 1 - bw, by = bar.top() + (bar.height() - bh) / 2;
    if (icons.system) {
      captionButton(p, QRect(bx, by, bw, bh), Glyph::Close, icons.closeEnabled);
      bx -= 2;
      bool sizeBox = (style == 1 || style == 2) && (icons.minimize || icons.maximize);
      if (sizeBox) {
        bx -= bw;
        captionButton(p, QRect(bx, by, bw, bh), Glyph::Maximize, icons.maximize);
        bx -= bw;
        captionButton(p, QRect(bx, by, bw, bh), Glyph::Minimize, icons.minimize);
      } else if (icons.help && (style == 3 || style == 1)) {
        bx -= bw;
        captionButton(p, QRect(bx, by, bw, bh), Glyph::Help, true);
      }
    }
    QFont f = QApplication::font();
    f.setBold(true);
    f.setPixelSize(small ? 10 : 11);
    p.setFont(f);
    p.setPen(active ? kWhite : kFace);
    QRect textRect(x + 1, bar.top(), bx - x - 3, bar.height());
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(f).elidedText(caption, Qt::ElideRight, textRect.width()));
  }
  const QPoint at(m.border, m.border + m.caption);
  if (!painted.isNull() && painted.size() == cs && painted.devicePixelRatio() == 1.0)
    p.drawImage(at, painted);
  else
    client->render(&p, at, QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
  return img;
}

bool boxCanCancel(const std::string& buttons) {
  QStringList texts = buttonTexts(buttons);
  return texts.contains("Cancel") || texts.size() == 1;
}

QWidget* makeMessageBox(const BoxContent& content, QWidget* owner, std::function<void(int)> answer) {
  QStringList texts = buttonTexts(content.buttons);
  int escapeId = !boxCanCancel(content.buttons) ? 0 : texts.contains("Cancel") ? IDCANCEL : IDOK;
  // Every box has its close box, as on Windows; without a way to cancel it does nothing.
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowSystemMenuHint;
  auto* box = new BoxWindow(flags, std::move(answer), escapeId);
  box->setWindowTitle(content.caption);
  box->setAutoFillBackground(true);
  QFont font = QApplication::font();
  box->setFont(font);
  QFontMetrics fm(font);

  int left = 11, top = 11;
  int iconSide = 0;
  if (!content.icon.empty()) {
    auto* icon = new QLabel(box);
    QPixmap pm = box->style()->standardIcon(boxIcon(content.icon)).pixmap(32, 32);
    icon->setPixmap(pm);
    icon->setGeometry(left, top, 32, 32);
    iconSide = 32;
    left += 32 + 12;
  }
  QScreen* scr = QGuiApplication::primaryScreen();
  int maxText = std::max(200, (scr ? scr->availableGeometry().width() : 800) * 5 / 8 - left);
  QRect tr = fm.boundingRect(QRect(0, 0, maxText, 10000), Qt::TextWordWrap | Qt::TextExpandTabs, content.text);
  auto* text = new QLabel(content.text, box);
  text->setTextFormat(Qt::PlainText);
  text->setWordWrap(true);
  int textTop = top + (iconSide > tr.height() ? (iconSide - tr.height()) / 2 : 0);
  text->setGeometry(left, textTop, tr.width() + 2, tr.height());

  const int bw = 75, bh = 23, gap = 6;
  int rowWidth = static_cast<int>(texts.size()) * bw + (static_cast<int>(texts.size()) - 1) * gap;
  int width = std::max({left + tr.width() + 14, rowWidth + 24, fm.horizontalAdvance(content.caption) + 60, 120});
  int buttonsTop = std::max(top + iconSide, textTop + tr.height()) + 14;
  int x = (width - rowWidth) / 2;
  QPushButton* focus = nullptr;
  for (const QString& t : texts) {
    auto* b = new QPushButton(t, box);
    b->setAutoDefault(false);
    b->setShortcut(QKeySequence());
    b->setGeometry(x, buttonsTop, bw, bh);
    int id = buttonId(t);
    box->addButton(b, id);
    if (id == content.defaultButton || (!focus && !content.defaultButton)) focus = b;
    x += bw + gap;
  }
  int height = buttonsTop + bh + 11;
  box->setFixedSize(width, height);
  if (focus) {
    focus->setDefault(true);
    focus->setFocus();
  }
  QRect area = owner && owner->isVisible() ? owner->frameGeometry() : (scr ? scr->availableGeometry() : QRect(0, 0, 800, 600));
  FrameMetrics fmx = frameMetrics(3);
  box->move(std::max(0, area.center().x() - (width + fmx.width()) / 2),
            std::max(0, area.center().y() - (height + fmx.height()) / 2));
  return box;
}

}  // namespace desktop::qt
