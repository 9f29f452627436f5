#include "printer_setup/frmNoPrn.h"

#include "printer_setup/frmHIPrn.h"
#include "printer_setup/wizcommon.h"

using namespace vcl;

TFormNoPrn* FormNoPrn = nullptr;

TFormNoPrn::TFormNoPrn(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_HANDLER(TFormNoPrn, BtnNextClick);
  VCL_HANDLER(TFormNoPrn, BtnBackClick);
  VCL_HANDLER(TFormNoPrn, Button1Click);
  VCL_FIELD(BtnBack);
  VCL_FIELD(BtnNext);
  VCL_FIELD(Button2);
  LoadFromResource("frmNoPrn.dfm");
}

void TFormNoPrn::BtnNextClick(TObject*) {
  FormHelpInstPrn->ShowModal();
}

void TFormNoPrn::BtnBackClick(TObject*) {
  Close();
}

void TFormNoPrn::Button1Click(TObject*) {
  CloseWizard();
}
