// The classic window frame (for window images) and the message box window.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <string>

#include "desktop/desktop.h"

namespace desktop::qt {

// Form enumerations in the class library's order.
inline const std::initializer_list<const char*> kBorderStyles = {"bsNone", "bsSingle", "bsSizeable", "bsDialog",
                                                                 "bsToolWindow", "bsSizeToolWin"};
inline const std::initializer_list<const char*> kPositions = {
    "poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
    "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"};

struct BorderIcons {
  bool system = true, minimize = true, maximize = true, help = false;
  bool closeEnabled = true;  // false: the close box is drawn greyed (a box without a way to cancel)
};
// "[biSystemMenu, biMinimize]" (or the set's bits); null gives the default set.
BorderIcons borderIcons(const Value& v);

// The non-client area the class library counts in a form's Width and Height.
struct FrameMetrics {
  int border = 0;
  int caption = 0;
  int width() const { return 2 * border; }
  int height() const { return 2 * border + caption; }
};
FrameMetrics frameMetrics(int borderStyle);

// The window's client area inside a classic frame: raised edge, caption bar with icon and text,
// and the title-bar buttons its border icons ask for. The client area is `painted` (what the
// window shows, the client's size) when given, else rendered from `client`.
QImage renderFramed(QWidget* client, const QString& caption, const QPixmap& icon, int borderStyle,
                    BorderIcons icons, bool active, const QImage& painted = QImage());

struct BoxContent {
  QString caption, text;
  std::string buttons;  // "OK", "OKCancel", "YesNo", "YesNoCancel", "AbortRetryIgnore", "RetryCancel"
  std::string icon;     // "", "Error", "Question", "Warning", "Information"
  int defaultButton = 0;
};
// A message box window (a FormWindow, not yet shown) centred over `owner` (or the screen).
// `answer` runs once with IDOK, IDCANCEL, IDYES ... when a button, Esc or the close box ends it.
// A box without a way to cancel (Yes/No, Abort/Retry/Ignore) has its close box greyed: it does
// nothing.
QWidget* makeMessageBox(const BoxContent& content, QWidget* owner, std::function<void(int)> answer);
// Whether a box of these buttons can be cancelled (Esc, the close box): it has "Cancel" or is a
// lone "OK".
bool boxCanCancel(const std::string& buttons);

}  // namespace desktop::qt
