#include "printer_setup/mainfrm.h"

#include "printer_setup/Zaviwiz.h"
#include "printer_setup/discovery_net.h"
#include "printer_setup/frmHIPrn.h"
#include "printer_setup/portmon.h"
#include "printer_setup/wizcommon.h"
#include "printer_setup/wizprompt.h"
#include "win32/kernel32.h"

using namespace vcl;

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_HANDLER(TMainForm, FormCreate);
  VCL_HANDLER(TMainForm, FormShow);
  VCL_HANDLER(TMainForm, FormClose);
  VCL_HANDLER(TMainForm, BtnNextClick);
  VCL_HANDLER(TMainForm, SpeedButton1Click);
  VCL_HANDLER(TMainForm, Button1Click);
  VCL_HANDLER(TMainForm, Button2Click);
  VCL_FIELD(PanelUninstall);
  VCL_FIELD(lblVer);
  VCL_FIELD(lblIP);
  VCL_FIELD(Button2);
  VCL_FIELD(BtnBack);
  VCL_FIELD(BtnNext);
  VCL_FIELD(Button1);
  VCL_FIELD(SpeedButton1);
  LoadFromResource("mainfrm.dfm");
}

void TMainForm::FormCreate(TObject*) {
  // Refusing to close Findora ends the program before any page shows.
  if (setupDiscovery(Handle(), ShowError) == DiscoverySetup::Quit) ExitProcess(0);
}

void TMainForm::FormShow(TObject*) {
  PanelUninstall->Visible = IsMonitorInstalled(MONITOR_NAME) == 1;
  ShowDriverVersion();
  ShowServerAddress();
}

void TMainForm::FormClose(TObject*, TCloseAction&) { stopRecvThread(); }

void TMainForm::BtnNextClick(TObject*) { ZaviWizard->ShowModal(); }

void TMainForm::SpeedButton1Click(TObject*) { FormHelpInstPrn->ShowModal(); }

void TMainForm::Button1Click(TObject*) { Close(); }

void TMainForm::Button2Click(TObject*) {
  if (UninstallPortMonitor(ShowHourGlass)) Close();
}

void ShowDriverVersion() {
  MainForm->lblVer->Caption = AnsiString(static_cast<unsigned>(LanFileVersion(InstalledMonitorDll(), 0)));
}

void ShowServerAddress() {
  MainForm->lblIP->Caption = "";
  MainForm->lblIP->Caption = ReadServerAddress();
}
