// The Qt desktop: every form element is a real top-level window (Qt 6 Widgets in the classic
// "Windows" style), every control a widget at its resource position. The class library drives
// it through the Desktop interface; the user's actions come back as Input records. Our own
// message loop drives Qt (needsPumping), so there is never a Qt modal loop.
//
// Environment: SIMHOST_SCREENSHOTS=DIR saves DIR/<form name>-<n>.png each time a form is shown
// (after its first paint, n counting from 1 per form name).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "desktop/desktop.h"

class QWidget;

namespace desktop::qt {

class QtDesktop : public Desktop {
 public:
  // Uses the QApplication there is, or makes one that lives as long as the process.
  QtDesktop();
  ~QtDesktop() override;

  ElementId create(ElementId parent, const std::string& kind, const std::string& name, HWND hwnd) override;
  void set(ElementId id, const std::string& property, const Value& value) override;
  void setMany(ElementId id, const PropertyList& properties) override;
  void destroy(ElementId id) override;
  void windowChanged(HWND hwnd, WindowEvent event, std::int64_t value) override;
  void beep(UINT type) override;
  bool openUrl(const std::string& url) override;
  void showHelp(const HelpView& view) override;

  bool needsPumping() const override { return true; }
  void waitForEvents(int timeoutMs) override;
  void wake() override;
  int screenWidth() const override;
  int screenHeight() const override;

  // ---- for tests, benchmarks and documentation ----
  // Handles every Qt event waiting now (paints, shows, posted calls).
  void processEvents();
  // Controls drawn as placeholders because the desktop has no widget for their kind:
  // "Form.Control (TKind)".
  std::vector<std::string> placeholders() const;
  // Visible form windows, in creation order.
  std::vector<ElementId> visibleForms() const;
  // The element's name ("" when unknown).
  std::string name(ElementId id) const;
  // The window as a person sees it: the classic frame (caption, icon, border icons) drawn
  // around the form's client area. Works for hidden forms too. False when not a form or the
  // file cannot be written.
  bool saveWindowImage(ElementId form, const std::string& pngPath);
  // Whether the form's window has been painted since it was last shown.
  bool painted(ElementId form) const;
  // Names of the screenshot files written so far (SIMHOST_SCREENSHOTS).
  std::vector<std::string> screenshots() const;
  // The widget that shows an element (the window of a form or box), or null.
  QWidget* widget(ElementId id) const;
  // The help viewer's window (a QTextBrowser), null before the first help request.
  QWidget* helpWindow() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// The current desktop when it is the Qt one, else null.
QtDesktop* current();

// True when a display can be opened: QT_QPA_PLATFORM set, or DISPLAY naming a reachable X
// server, or WAYLAND_DISPLAY naming an existing socket.
bool displayAvailable();

}  // namespace desktop::qt
