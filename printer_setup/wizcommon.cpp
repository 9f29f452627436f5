#include "printer_setup/wizcommon.h"

#include "printer_setup/mainfrm.h"
#include "vcl/dialogs.h"
#include "vcl/forms.h"
#include "win32/sysinfo.h"
#include "win32/user32.h"

namespace {
DWORD winMajor = 5;
}

void ReadWindowsFamily() {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (GetVersionExA(&info)) winMajor = info.dwMajorVersion;
}

bool IsNTFamily() { return winMajor > 4; }

void ShowError(const char* text) { vcl::Application->MessageBox(text, "Error", MB_OK); }

void ShowNotice(const vcl::AnsiString& text) { vcl::ShowMessage(text); }

void CloseWizard() {
  if (MainForm) MainForm->Close();
}
