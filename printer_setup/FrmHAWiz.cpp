#include "printer_setup/FrmHAWiz.h"

#include "printer_setup/wizcommon.h"
#include "win32/shell32.h"
#include "win32/user32.h"

using namespace vcl;

TFormHelpWizAddPrn* FormHelpWizAddPrn = nullptr;

TFormHelpWizAddPrn::TFormHelpWizAddPrn(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_HANDLER(TFormHelpWizAddPrn, BtnNextClick);
  VCL_HANDLER(TFormHelpWizAddPrn, BtnBackClick);
  VCL_HANDLER(TFormHelpWizAddPrn, Button1Click);
  VCL_FIELD(BtnBack);
  VCL_FIELD(BtnNext);
  VCL_FIELD(Button1);
  LoadFromResource("FrmHAWiz.dfm");
}

void TFormHelpWizAddPrn::BtnNextClick(TObject*) {
  // The add-printer wizard runs on by itself; this wizard ends either way.
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  info.lpVerb = "open";
  info.lpFile = "rundll32.exe";
  info.lpParameters = "shell32.dll,SHHelpShortcuts_RunDLL AddPrinter";
  info.nShow = SW_SHOWDEFAULT;
  if (!ShellExecuteExA(&info)) MessageBoxA(Handle(), "Could not create process!", nullptr, MB_OK | MB_ICONERROR);
  CloseWizard();
}

void TFormHelpWizAddPrn::BtnBackClick(TObject*) {
  Close();
}

void TFormHelpWizAddPrn::Button1Click(TObject*) {
  CloseWizard();
}
