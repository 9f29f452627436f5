// The one way the wizard's logic talks to the user: failure notices and message boxes. The
// logic asks Prompts(); the program runs with the real dialogs, tests put in their own answers.
#pragma once

#include <functional>

#include "printer_setup/wizcommon.h"
#include "vcl/forms.h"
#include "vcl/sysutils.h"
#include "win32/types.h"

class WizardPrompts {
 public:
  virtual ~WizardPrompts() = default;
  // A failure notice: the class library's message dialog, OK, captioned with the application title.
  virtual void Notice(const vcl::AnsiString& text) = 0;
  // A system message box owned by the application window; a null caption shows as "Error".
  // Returns IDOK, IDYES, IDNO ...
  virtual int Box(const vcl::AnsiString& text, const char* caption, UINT flags) = 0;
};

// The real dialogs: the notice helper and the application's message box.
class RealPrompts : public WizardPrompts {
 public:
  void Notice(const vcl::AnsiString& text) override { ShowNotice(text); }
  int Box(const vcl::AnsiString& text, const char* caption, UINT flags) override {
    return vcl::Application->MessageBox(text.c_str(), caption, flags);
  }
};

namespace wizprompt_detail {
inline RealPrompts real;
inline WizardPrompts* replaced = nullptr;
}  // namespace wizprompt_detail

// The prompts in use: the real dialogs unless a test has put in its own.
inline WizardPrompts& Prompts() {
  return wizprompt_detail::replaced ? *wizprompt_detail::replaced : wizprompt_detail::real;
}
// Replaces the prompts (not owned); null goes back to the real dialogs. Returns the previous
// replacement (null when the real dialogs were in use).
inline WizardPrompts* SetPrompts(WizardPrompts* prompts) {
  WizardPrompts* previous = wizprompt_detail::replaced;
  wizprompt_detail::replaced = prompts;
  return previous;
}

// Called with true before a long spooler step and with false after it: the pages show the
// hourglass and lock their buttons meanwhile. May be empty.
using BusyHook = std::function<void(bool busy)>;

// The hourglass (or the default cursor again), shown at once.
inline void ShowHourGlass(bool busy) {
  vcl::Screen->Cursor = busy ? vcl::crHourGlass : vcl::crDefault;
  vcl::Application->ProcessMessages();
}
