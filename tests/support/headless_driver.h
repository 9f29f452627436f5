// The test driver of the headless desktop: finds forms and controls the way a user sees them,
// gives them input, answers message boxes and runs the virtual clock. It lives with the tests,
// not in the desktop: to wait for idle it pumps the program threads through user32.
//
// Every input is posted to the element's window and then waits until the UI threads are idle.
// The UI threads are those with windows and those started as a program's thread (UiThread),
// from their start on, windows or not. They are idle when, all at one moment, each is blocked
// in a wait of the clock with an empty queue, no timer due, nothing reachable within the
// budget, and nothing handed to it since it blocked (a served send, a set event); the test
// thread's own queue is empty too. An input just posted therefore keeps its thread busy until
// it has taken it and blocked again. A thread blocked in a message box counts as idle, so an
// unexpected box shows up in openBoxes() instead of hanging the test. Lookups throw
// std::runtime_error with a message that names what was looked for.
#pragma once

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "desktop/headless/headless.h"
#include "host/clock.h"

namespace desktop::testing {

struct BoxInfo {
  ElementId id = 0;
  HWND hwnd = nullptr;
  std::string caption;
  std::string text;
  std::string buttons;  // "OK", "YesNo", ...
  std::string icon;     // "", "Error", "Question", "Warning", "Information"
  HWND owner = nullptr;
};

class Driver {
 public:
  // Real time allowed for the UI to become idle before waitIdle gives up (and fails).
  explicit Driver(std::chrono::milliseconds idleTimeout = std::chrono::seconds(10));

  // ---- lookup ----
  // A form: a top-level element (not a message box) whose name or Caption equals `nameOrCaption`;
  // visible forms are preferred over hidden ones.
  ElementId form(const std::string& nameOrCaption) const;
  std::optional<ElementId> findForm(const std::string& nameOrCaption) const;
  // A control by name anywhere below `form`.
  ElementId control(ElementId form, const std::string& name) const;
  std::optional<ElementId> findControl(ElementId form, const std::string& name) const;
  // Shorthand: control(form(formName), controlName).
  ElementId control(const std::string& formName, const std::string& controlName) const;
  // Visible top-level forms (not boxes), in creation order.
  std::vector<ElementId> visibleForms() const;
  ElementMirror element(ElementId id) const;  // throws when gone

  // ---- properties (as the mirror holds them) ----
  Value prop(ElementId id, const std::string& property) const;  // null Value when never set
  std::string text(ElementId id, const std::string& property = "Caption") const;
  std::int64_t integer(ElementId id, const std::string& property) const;
  bool flag(ElementId id, const std::string& property) const;
  StringList list(ElementId id, const std::string& property = "Items") const;
  // Visible and Enabled here and in every ancestor, and its window enabled (no modal loop).
  bool canInput(ElementId id) const;

  // ---- input (each then waits for idle) ----
  // Throws when the element cannot take input (hidden, disabled, behind a modal loop).
  void click(ElementId id);
  void doubleClick(ElementId id);
  void typeText(ElementId id, const std::string& text);  // SetText: the edit's new whole text
  void key(ElementId id, int virtualKey, bool shift = false, bool ctrl = false, bool alt = false);  // down + up
  void keyDown(ElementId id, int virtualKey, bool shift = false, bool ctrl = false, bool alt = false);
  void keyUp(ElementId id, int virtualKey, bool shift = false, bool ctrl = false, bool alt = false);
  void typeChar(ElementId id, char c);
  void select(ElementId id, int index);
  void check(ElementId id, bool checked);
  void columnClick(ElementId id, int column);
  void closeForm(ElementId form);  // the title bar's close box
  void sysCommand(ElementId form, int commandId);
  void activate(ElementId form);
  // Any input record, without the checks.
  void post(ElementId id, const Input& input);

  // ---- message boxes ----
  std::vector<BoxInfo> openBoxes() const;  // oldest first
  std::optional<BoxInfo> topBox() const;
  // Answers the newest open box (throws when none is open), then waits for idle.
  void answerBox(int result);
  // Queues an answer for the next box to appear (answered as soon as it opens).
  void answerNextBox(int result);
  // Waits (real time bounded by the idle timeout) until a box is open; returns it.
  BoxInfo waitForBox();

  // ---- time and idleness ----
  // Waits until every UI thread is idle; false on timeout (the test should fail).
  bool waitIdle() const;
  // grantUntil(t) and waitIdle: timers and scheduled events up to `t` run.
  void runUntil(host::Millis t);
  void runFor(host::Millis ms);  // runUntil(now + ms)
  host::Millis now() const;

  // The desktop the driver works on (throws when the current desktop is not headless).
  HeadlessDesktop& desktop() const;

 private:
  void requireInput(ElementId id) const;
  std::chrono::milliseconds idleTimeout_;
};

}  // namespace desktop::testing
