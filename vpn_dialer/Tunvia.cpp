// The program entry: one copy at a time, the ten forms, the message loop.
#include "vpn_dialer/Dial.h"
#include "vpn_dialer/Main.h"
#include "vpn_dialer/Message.h"
#include "vpn_dialer/Message1.h"
#include "vpn_dialer/Message2.h"
#include "vpn_dialer/Message3.h"
#include "vpn_dialer/Properties.h"
#include "vpn_dialer/Status.h"
#include "vpn_dialer/Wizard.h"
#include "vpn_dialer/aboutdlg.h"
#include "win32/kernel32.h"
#include "win32/user32.h"

using namespace vcl;

namespace {

// The dialogs a second copy brings to the top of a running one; the About box is not among them.
constexpr const char* kDialogClasses[] = {"TFormDial",     "TFormMessage",    "TFormMessage1", "TFormMessage2",
                                          "TFormMessage3", "TFormProperties", "TFormStatus",   "TFormWizard"};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (HWND running = FindWindowA(TFormMain::StaticClassName(), TUNVIA_TITLE)) {
    ShowWindow(running, SW_RESTORE);
    SetForegroundWindow(running);
    for (const char* cls : kDialogClasses) {
      if (HWND dialog = FindWindowA(cls, nullptr)) BringWindowToTop(dialog);
    }
    return 0;
  }
  try {
    Application->Initialize();
    Application->CreateForm(FormMain);
    Application->CreateForm(FormProperties);
    Application->CreateForm(FormWizard);
    Application->CreateForm(FormStatus);
    Application->CreateForm(FormDial);
    Application->CreateForm(FormMessage);
    Application->CreateForm(FormMessage1);
    Application->CreateForm(FormMessage2);
    Application->CreateForm(FormMessage3);
    Application->CreateForm(dialog1);
    Application->Run();
  } catch (const Exception& e) {
    Application->ShowException(e);
  }
  return 0;
}
