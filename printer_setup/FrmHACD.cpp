#include "printer_setup/FrmHACD.h"

#include "printer_setup/wizcommon.h"
#include "win32/user32.h"

using namespace vcl;

TFormHelpCDAddPrn* FormHelpCDAddPrn = nullptr;

TFormHelpCDAddPrn::TFormHelpCDAddPrn(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_HANDLER(TFormHelpCDAddPrn, BtnNextClick);
  VCL_HANDLER(TFormHelpCDAddPrn, BtnBackClick);
  VCL_HANDLER(TFormHelpCDAddPrn, Button1Click);
  VCL_FIELD(BtnBack);
  VCL_FIELD(BtnNext);
  VCL_FIELD(Button1);
  LoadFromResource("FrmHACD.dfm");
}

void TFormHelpCDAddPrn::BtnNextClick(TObject*) {
  MessageBoxA(Application->Handle(), "Please Insert the Installation CD of your printer.", "Information",
              MB_OK | MB_ICONINFORMATION);
  CloseWizard();
}

void TFormHelpCDAddPrn::BtnBackClick(TObject*) {
  Close();
}

void TFormHelpCDAddPrn::Button1Click(TObject*) {
  CloseWizard();
}
