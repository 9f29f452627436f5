// The widgets that mirror the class library's controls where Qt has no close equivalent: the
// label, bevel, panel, image and status bar draw themselves in the classic look, and the form
// window reports its close box, activation and system-menu keys to its owner.
#pragma once

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "desktop/desktop.h"

namespace desktop::qt {

// The classic scheme's colour of a class-library colour (0x00BBGGRR or a system colour).
QColor toQColor(std::int64_t tcolor);
// A desktop bitmap as a QImage (ARGB32) that shares the bitmap's pixels; null for none.
QImage toQImage(const BitmapPtr& b);
// A glyph as the class library shows it: the first of `numGlyphs` side-by-side images, with
// the colour of its bottom-left pixel transparent.
QPixmap glyphPixmap(const BitmapPtr& b, int numGlyphs);
// "&Next >" -> "&Next >" for Qt widgets (same mnemonic rules, "&&" is a literal "&").
QString mnemonicText(const std::string& caption);

// A static text (TLabel): draws its caption with mnemonic underlines, alignment and wrap.
class ClassicLabel : public QWidget {
 public:
  explicit ClassicLabel(QWidget* parent);
  void setCaption(const QString& s) { text_ = s; remeasure(); updateGeometry(); update(); }
  QString caption() const { return text_; }
  void setAlignment(int a) { align_ = a; update(); }  // taLeftJustify, taRightJustify, taCenter
  void setLayout(int l) { layout_ = l; update(); }    // tlTop, tlCenter, tlBottom
  void setWordWrap(bool w) { wrap_ = w; remeasure(); update(); }
  void setShowAccel(bool s) { accel_ = s; remeasure(); update(); }
  void setTransparent(bool t) { transparent_ = t; update(); }
  void setBackground(QColor c) { bg_ = c; update(); }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int flags() const;
  void remeasure() { hint_ = QSize(); }
  QString text_;
  int align_ = 0, layout_ = 0;
  bool wrap_ = false, accel_ = true, transparent_ = false;
  QColor bg_;
  mutable QSize hint_;  // the text's size in hintFont_, invalid until measured
  mutable QFont hintFont_;
  mutable int hintWrapWidth_ = -1;
};

// TBevel: a line or a box in lowered or raised 3D.
class BevelWidget : public QWidget {
 public:
  explicit BevelWidget(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
  void setShape(int s) { shape_ = s; update(); }  // bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer
  void setRaised(bool r) { raised_ = r; update(); }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int shape_ = 0;
  bool raised_ = false;
};

// TPanel: outer and inner bevels, optional single border and a centred caption.
class PanelWidget : public QWidget {
 public:
  explicit PanelWidget(QWidget* parent);
  void setBevels(int outer, int inner, int width) { outer_ = outer, inner_ = inner, width_ = width; update(); }
  void setSingleBorder(bool b) { border_ = b; update(); }
  void setCaption(const QString& s) { text_ = s; update(); }
  void setAlignment(int a) { align_ = a; update(); }
  void setBackground(QColor c) { bg_ = c; update(); }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int outer_ = 2, inner_ = 0, width_ = 1;  // bvNone, bvLowered, bvRaised, bvSpace
  bool border_ = false;
  int align_ = 2;
  QString text_;
  QColor bg_;
};

// TImage: a picture, drawn at the top left, centred or stretched.
class ImageWidget : public QWidget {
 public:
  explicit ImageWidget(QWidget* parent) : QWidget(parent) {}
  void setImage(const QImage& img) { img_ = img; update(); }
  const QImage& image() const { return img_; }
  void setStretch(bool s) { stretch_ = s; update(); }
  void setCenter(bool c) { center_ = c; update(); }
  void setProportional(bool p) { proportional_ = p; update(); }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QImage img_;
  bool stretch_ = false, center_ = false, proportional_ = false;
};

// TStatusBar: sunken panels along the bottom, or one simple panel.
class StatusBarWidget : public QWidget {
 public:
  explicit StatusBarWidget(QWidget* parent) : QWidget(parent) {}
  void setSimple(bool s) { simple_ = s; update(); }
  void setSimpleText(const QString& s) { simpleText_ = s; update(); }
  // Each panel "text\twidth".
  void setPanels(const QStringList& panels) { panels_ = panels; update(); }
  void setSizeGrip(bool g) { grip_ = g; update(); }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  bool simple_ = true, grip_ = true;
  QString simpleText_;
  QStringList panels_;
};

// Drawn in place of a control kind the desktop does not know, so that it shows up in a
// screenshot and in the placeholder count.
class PlaceholderWidget : public QWidget {
 public:
  PlaceholderWidget(QWidget* parent, QString what) : QWidget(parent), what_(std::move(what)) {}

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString what_;
};

// A combo box whose field is white in every style, as classic drop-down lists are.
class ClassicComboBox : public QComboBox {
 public:
  explicit ClassicComboBox(QWidget* parent) : QComboBox(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override;
};

// A form's top-level window. The callbacks carry the user's actions to the desktop; Qt never
// closes or hides the window by itself.
class FormWindow : public QWidget {
 public:
  explicit FormWindow(Qt::WindowFlags flags) : QWidget(nullptr, flags) {}
  std::function<void()> onClose;
  std::function<void()> onActivate;
  std::function<void(QPoint globalPos)> onSystemMenu;
  std::function<void()> onPainted;
  std::function<void(int w, int h)> onUserResize;
  bool inputBlocked = false;  // a modal loop elsewhere disabled this window
  bool expectActivation = false;
  bool programmaticResize = false;

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool event(QEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
};

}  // namespace desktop::qt
