#include "printer_setup/frmHIPrn.h"

#include "printer_setup/FrmHACD.h"
#include "printer_setup/FrmHAWiz.h"
#include "printer_setup/wizcommon.h"

using namespace vcl;

TFormHelpInstPrn* FormHelpInstPrn = nullptr;

TFormHelpInstPrn::TFormHelpInstPrn(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_HANDLER(TFormHelpInstPrn, FormShow);
  VCL_HANDLER(TFormHelpInstPrn, RbWizEnter);
  VCL_HANDLER(TFormHelpInstPrn, RbCDEnter);
  VCL_HANDLER(TFormHelpInstPrn, BtnNextClick);
  VCL_HANDLER(TFormHelpInstPrn, BtnBackClick);
  VCL_HANDLER(TFormHelpInstPrn, Button1Click);
  VCL_FIELD(RbWiz);
  VCL_FIELD(RbCD);
  VCL_FIELD(PanelWiz);
  VCL_FIELD(PanelCD);
  VCL_FIELD(BtnBack);
  VCL_FIELD(BtnNext);
  VCL_FIELD(Button1);
  LoadFromResource("frmHIPrn.dfm");
}

// Every arrival starts without a choice.
void TFormHelpInstPrn::FormShow(TObject*) {
  BtnNext->Enabled = false;
  PanelWiz->Visible = false;
  PanelCD->Visible = false;
  RbWiz->Checked = false;
  RbCD->Checked = false;
}

void TFormHelpInstPrn::RbWizEnter(TObject*) {
  BtnNext->Enabled = true;
  PanelWiz->Visible = true;
  PanelCD->Visible = false;
}

void TFormHelpInstPrn::RbCDEnter(TObject*) {
  BtnNext->Enabled = true;
  PanelWiz->Visible = false;
  PanelCD->Visible = true;
}

// The focus can enter a radio button without checking it: then nothing opens.
void TFormHelpInstPrn::BtnNextClick(TObject*) {
  if (RbWiz->Checked) FormHelpWizAddPrn->ShowModal();
  if (RbCD->Checked) FormHelpCDAddPrn->ShowModal();
}

void TFormHelpInstPrn::BtnBackClick(TObject*) { Close(); }

void TFormHelpInstPrn::Button1Click(TObject*) { CloseWizard(); }
