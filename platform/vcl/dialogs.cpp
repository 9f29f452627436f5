#include "vcl/dialogs.h"

#include "vcl/forms.h"
#include "win32/user32.h"

namespace vcl {

int ShowMessageBox(const std::string& text, const char* caption, unsigned flags) {
  HWND owner = nullptr;
  if (Screen && Screen->GetActiveForm() && Screen->GetActiveForm()->GetVisible())
    owner = Screen->GetActiveForm()->GetHandle();
  else if (Application)
    owner = Application->GetHandle();
  return MessageBoxA(owner, text.c_str(), caption, flags);
}

void ShowMessage(const AnsiString& text) {
  std::string title = Application->GetTitle().str();
  ShowMessageBox(text.str(), title.c_str(), MB_OK);
}

int MessageDlg(const AnsiString& text, TMsgDlgType type, TMsgDlgButtons b, int helpContext) {
  (void)helpContext;
  std::string caption;
  UINT flags = 0;
  switch (type) {
    case mtWarning: caption = "Warning"; flags = MB_ICONWARNING; break;
    case mtError: caption = "Error"; flags = MB_ICONERROR; break;
    case mtInformation: caption = "Information"; flags = MB_ICONINFORMATION; break;
    case mtConfirmation: caption = "Confirm"; flags = MB_ICONQUESTION; break;
    case mtCustom: caption = Application->GetTitle().str(); break;
  }
  // The system box offers fixed button sets: take the one that holds the asked buttons.
  bool yes = b.Contains(mbYes) || b.Contains(mbYesToAll), no = b.Contains(mbNo) || b.Contains(mbNoToAll);
  bool cancel = b.Contains(mbCancel);
  if (yes || no) flags |= cancel ? MB_YESNOCANCEL : MB_YESNO;
  else if (b.Contains(mbAbort) || b.Contains(mbIgnore)) flags |= MB_ABORTRETRYIGNORE;
  else if (b.Contains(mbRetry)) flags |= MB_RETRYCANCEL;
  else if (cancel) flags |= MB_OKCANCEL;
  else flags |= MB_OK;
  switch (ShowMessageBox(text.str(), caption.c_str(), flags)) {
    case IDOK: return mrOk;
    case IDCANCEL: return mrCancel;
    case IDYES: return mrYes;
    case IDNO: return mrNo;
    case IDABORT: return mrAbort;
    case IDRETRY: return mrRetry;
    case IDIGNORE: return mrIgnore;
    default: return mrCancel;
  }
}

}  // namespace vcl
