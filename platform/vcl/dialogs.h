// Message dialogs of the class library: ShowMessage and MessageDlg, shown as system message
// boxes through one helper, ShowMessageBox.
#pragma once

#include <string>

#include "vcl/controls.h"
#include "vcl/sysutils.h"

namespace vcl {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
using TMsgDlgButtons = TSet<TMsgDlgBtn>;
inline TMsgDlgButtons operator|(TMsgDlgBtn a, TMsgDlgBtn b) { return TMsgDlgButtons{a, b}; }
inline TMsgDlgButtons operator|(TMsgDlgButtons a, TMsgDlgBtn b) { return a << b; }
const TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
const TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
const TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};

// The one message-box call of the library: owner is the active form (else the application
// window); a null caption shows the system's "Error". Returns IDOK, IDYES ...
int ShowMessageBox(const std::string& text, const char* caption, unsigned flags);
inline int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  return ShowMessageBox(text, caption.c_str(), flags);
}

// Text with an OK button, captioned with the application title.
void ShowMessage(const AnsiString& text);
// A question or notice: captions "Warning", "Error", "Information", "Confirm" (mtCustom: the
// application title) with the matching icon; returns mrYes, mrNo, mrOk, mrCancel ...
int MessageDlg(const AnsiString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext);

}  // namespace vcl
