#include "printer_setup/FrmHENet.h"

#include "printer_setup/wizcommon.h"

using namespace vcl;

TFormHelpNetError* FormHelpNetError = nullptr;

TFormHelpNetError::TFormHelpNetError(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_HANDLER(TFormHelpNetError, BtnNextClick);
  VCL_HANDLER(TFormHelpNetError, BtnBackClick);
  VCL_HANDLER(TFormHelpNetError, Button1Click);
  VCL_FIELD(BtnBack);
  VCL_FIELD(BtnNext);
  VCL_FIELD(Button1);
  LoadFromResource("FrmHENet.dfm");
}

void TFormHelpNetError::BtnNextClick(TObject*) {
  CloseWizard();
}

void TFormHelpNetError::BtnBackClick(TObject*) {
  Close();
}

void TFormHelpNetError::Button1Click(TObject*) {
  CloseWizard();
}
