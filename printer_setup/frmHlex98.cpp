#include "printer_setup/frmHlex98.h"

#include "printer_setup/EndFrm.h"
#include "printer_setup/wizcommon.h"

using namespace vcl;

TFormHelpLex98* FormHelpLex98 = nullptr;

TFormHelpLex98::TFormHelpLex98(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_HANDLER(TFormHelpLex98, BtnNextClick);
  VCL_HANDLER(TFormHelpLex98, BtnBackClick);
  VCL_HANDLER(TFormHelpLex98, Button1Click);
  VCL_FIELD(BtnBack);
  VCL_FIELD(BtnNext);
  VCL_FIELD(Button1);
  LoadFromResource("frmHlex98.dfm");
}

void TFormHelpLex98::BtnNextClick(TObject*) {
  EndForm->ShowModal();
}

void TFormHelpLex98::BtnBackClick(TObject*) {
  Close();
}

void TFormHelpLex98::Button1Click(TObject*) {
  CloseWizard();
}
