#include "printer_setup/Zaviwiz.h"

#include <cstring>

#include "printer_setup/BrowZavi.h"
#include "printer_setup/FrmHENet.h"
#include "printer_setup/discovery_net.h"
#include "printer_setup/mainfrm.h"
#include "printer_setup/portmon.h"
#include "printer_setup/prnmatch.h"
#include "printer_setup/prnwiz.h"
#include "printer_setup/wizcommon.h"

using namespace vcl;

TZaviWizard* ZaviWizard = nullptr;
DWORD dwTimerCount = 0;

namespace {
constexpr DWORD kLastWorkingTick = 300;  // 301 working ticks per arming: about five minutes
}

TZaviWizard::TZaviWizard(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_HANDLER(TZaviWizard, FormShow);
  VCL_HANDLER(TZaviWizard, FormClose);
  VCL_HANDLER(TZaviWizard, Timer1Timer);
  VCL_HANDLER(TZaviWizard, BtnMoreClick);
  VCL_HANDLER(TZaviWizard, SB_ERRORClick);
  VCL_HANDLER(TZaviWizard, Button1Click);
  VCL_HANDLER(TZaviWizard, BtnBackClick);
  VCL_HANDLER(TZaviWizard, BtnNextClick);
  VCL_HANDLER(TZaviWizard, Button2Click);
  VCL_FIELD(Image1);
  VCL_FIELD(Image2);
  VCL_FIELD(BtnMore);
  VCL_FIELD(LblProduct);
  VCL_FIELD(LblIP);
  VCL_FIELD(LblPrinter);
  VCL_FIELD(SB_ERROR);
  VCL_FIELD(PanelNotFound);
  VCL_FIELD(BtnBack);
  VCL_FIELD(BtnNext);
  VCL_FIELD(Button1);
  VCL_FIELD(Button2);
  VCL_FIELD(Timer1);
  LoadFromResource("Zaviwiz.dfm");
}

void TZaviWizard::FormShow(TObject*) {
  // The not-found panel and the subnet mark keep the last visit's state until the first tick.
  LblIP->Caption = "";
  LblProduct->Caption = "";
  LblPrinter->Caption = "";
  BtnNext->Enabled = false;
  dwTimerCount = 0;
  clearZaviInfo();
  Timer1->Enabled = true;
  sendInfoReq(INADDR_BROADCAST);
  bcastMsg();
}

void TZaviWizard::Timer1Timer(TObject*) {
  // A tick that falls due while an earlier tick's notice is up is skipped (and not counted):
  // the notice's loop would otherwise stack one notice a second.
  static bool tickRunning = false;
  if (tickRunning) return;
  struct Running {
    Running() { tickRunning = true; }
    ~Running() { tickRunning = false; }
  } running;

  if (dwTimerCount > kLastWorkingTick) return;
  ++dwTimerCount;

  // Copy the choice out under the lock; the controls are touched after it is released.
  char model[sizeof(ZAVI_INFO::zaviModel)] = {};
  char ip[sizeof(ZAVI_INFO::zaviIP)] = {};
  char printer[sizeof(ZAVI_INFO::zaviPrinter)] = {};
  EnterCriticalSection(&zaviInfoLock);
  const int chosen = chooseShownServer(zaviInfo);
  if (chosen >= 0) {
    std::memcpy(model, zaviInfo[chosen].zaviModel, sizeof model);
    std::memcpy(ip, zaviInfo[chosen].zaviIP, sizeof ip);
    std::memcpy(printer, zaviInfo[chosen].zaviPrinter, sizeof printer);
  }
  LeaveCriticalSection(&zaviInfoLock);

  if (chosen < 0) {
    PanelNotFound->Visible = true;
    BtnNext->Enabled = false;
    return;
  }
  model[sizeof model - 1] = ip[sizeof ip - 1] = printer[sizeof printer - 1] = '\0';
  ShowChosenServer(model, ip, printer);
  BtnNext->SetFocus();
}

void TZaviWizard::ShowChosenServer(const AnsiString& model, const AnsiString& ip, const AnsiString& printer) {
  LblProduct->Caption = model;
  LblIP->Caption = ip;
  LblPrinter->Caption = printer;
  PanelNotFound->Visible = false;
  BtnNext->Enabled = true;
  if (sameSubnet(ip.c_str()) == 1) {
    LblIP->Font->Color = clWindowText;
    SB_ERROR->Visible = false;
  } else {
    LblIP->Font->Color = clRed;
    SB_ERROR->Visible = true;
  }
}

void TZaviWizard::BtnMoreClick(TObject*) {
  Timer1->Enabled = false;
  dwTimerCount = 0;
  BrowZaviForm->ShowModal();
}

// The ticks go on underneath the help page.
void TZaviWizard::SB_ERRORClick(TObject*) { FormHelpNetError->ShowModal(); }

void TZaviWizard::Button1Click(TObject*) { CloseWizard(); }

void TZaviWizard::BtnBackClick(TObject*) {
  Close();
  // The start page shows the uninstall panel as the monitor is now.
  MainForm->FormShow(MainForm);
}

void TZaviWizard::FormClose(TObject*, TCloseAction&) {
  dwTimerCount = 0;
  Timer1->Enabled = false;
}

void TZaviWizard::BtnNextClick(TObject*) {
  // The shown server stays put from here on.
  Timer1->Enabled = false;
  dwTimerCount = 0;
  if (!InstallPortMonitor()) return;
  StoreServerAddress(LblIP->Caption);
  PrnWizard->bPickByUser = 0;
  ZaviWizEnumPrinter();
}

// Hidden on the page: the monitor step runs it before a replacement.
void TZaviWizard::Button2Click(TObject*) { HiddenUninstall(); }
