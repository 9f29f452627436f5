// The program entry: one copy at a time, the sixteen forms, the message loop.
#include "printer_setup/BrowZavi.h"
#include "printer_setup/EndFrm.h"
#include "printer_setup/FrmAkPrn.h"
#include "printer_setup/FrmHACD.h"
#include "printer_setup/FrmHAWiz.h"
#include "printer_setup/FrmHENet.h"
#include "printer_setup/FrmHLex.h"
#include "printer_setup/FrmSvrIP.h"
#include "printer_setup/PrnFrm.h"
#include "printer_setup/QPage.h"
#include "printer_setup/Zaviwiz.h"
#include "printer_setup/discovery_net.h"
#include "printer_setup/frmHIPrn.h"
#include "printer_setup/frmHlex98.h"
#include "printer_setup/frmNoPrn.h"
#include "printer_setup/mainfrm.h"
#include "printer_setup/prnwiz.h"
#include "printer_setup/wizcommon.h"
#include "printer_setup/wizprompt.h"
#include "win32/kernel32.h"
#include "win32/user32.h"

using namespace vcl;

namespace {
// The discovery routines report through the wizard's one way of talking to the user.
void discoveryNotice(const char* text) { Prompts().Notice(text); }
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (HWND running = FindWindowA("TApplication", PRAVON_TITLE)) {
    SetForegroundWindow(running);
    return 0;
  }
  ReadWindowsFamily();
  initDiscovery();
  setDiscoveryNotice(discoveryNotice);
  try {
    Application->Title = PRAVON_TITLE;
    Application->Initialize();
    Application->CreateForm(MainForm);
    Application->CreateForm(ZaviWizard);
    Application->CreateForm(PrnForm);
    Application->CreateForm(PrnWizard);
    Application->CreateForm(EndForm);
    Application->CreateForm(QRepPage);
    Application->CreateForm(FormNoPrn);
    Application->CreateForm(FormHelpInstPrn);
    Application->CreateForm(BrowZaviForm);
    Application->CreateForm(FormServerIP);
    Application->CreateForm(FormAskPrn);
    Application->CreateForm(FormHelpWizAddPrn);
    Application->CreateForm(FormHelpCDAddPrn);
    Application->CreateForm(FormHelpNetError);
    Application->CreateForm(FormHelpLex);
    Application->CreateForm(FormHelpLex98);
    Application->Run();
  } catch (const Exception& e) {
    Application->ShowException(e);
  }
  // The receive thread must not outlive the program's globals.
  joinRecvThread();
  endDiscovery();
  return 0;
}
