#include "printer_setup/prnwiz.h"

#include "printer_setup/PrnFrm.h"
#include "printer_setup/Zaviwiz.h"
#include "printer_setup/wizcommon.h"

using namespace vcl;

TPrnWizard* PrnWizard = nullptr;

TPrnWizard::TPrnWizard(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_HANDLER(TPrnWizard, FormShow);
  VCL_HANDLER(TPrnWizard, BtnMoreClick);
  VCL_HANDLER(TPrnWizard, BtnBackClick);
  VCL_HANDLER(TPrnWizard, BtnNextClick);
  VCL_HANDLER(TPrnWizard, Button1Click);
  VCL_FIELD(LblProduct);
  VCL_FIELD(BtnMore);
  VCL_FIELD(BtnBack);
  VCL_FIELD(BtnNext);
  VCL_FIELD(Button1);
  VCL_FIELD(BtnSet);
  LoadFromResource("prnwiz.dfm");
}

void TPrnWizard::FormShow(TObject*) {}

void TPrnWizard::BtnMoreClick(TObject*) { PrnForm->ShowModal(); }

void TPrnWizard::BtnBackClick(TObject*) {
  ZaviWizard->Timer1->Enabled = false;
  Close();
}

void TPrnWizard::BtnNextClick(TObject*) {}

void TPrnWizard::Button1Click(TObject*) { CloseWizard(); }
