#include "printer_setup/FrmHLex.h"

#include "printer_setup/EndFrm.h"
#include "printer_setup/frmHlex98.h"
#include "printer_setup/wizcommon.h"

using namespace vcl;

TFormHelpLex* FormHelpLex = nullptr;

TFormHelpLex::TFormHelpLex(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_HANDLER(TFormHelpLex, BtnNextClick);
  VCL_HANDLER(TFormHelpLex, BtnBackClick);
  VCL_HANDLER(TFormHelpLex, Button1Click);
  VCL_FIELD(BtnBack);
  VCL_FIELD(BtnNext);
  VCL_FIELD(Button1);
  LoadFromResource("FrmHLex.dfm");
}

void TFormHelpLex::BtnNextClick(TObject*) {
  if (IsNTFamily())
    EndForm->ShowModal();
  else
    FormHelpLex98->ShowModal();
}

void TFormHelpLex::BtnBackClick(TObject*) {
  Close();
}

void TFormHelpLex::Button1Click(TObject*) {
  CloseWizard();
}
