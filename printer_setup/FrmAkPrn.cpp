#include "printer_setup/FrmAkPrn.h"

#include "printer_setup/Zaviwiz.h"
#include "printer_setup/frmHIPrn.h"
#include "printer_setup/prnwiz.h"
#include "printer_setup/wizcommon.h"

using namespace vcl;

TFormAskPrn* FormAskPrn = nullptr;

TFormAskPrn::TFormAskPrn(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_HANDLER(TFormAskPrn, FormShow);
  VCL_HANDLER(TFormAskPrn, RbInstEnter);
  VCL_HANDLER(TFormAskPrn, RbPickEnter);
  VCL_HANDLER(TFormAskPrn, BtnNextClick);
  VCL_HANDLER(TFormAskPrn, Button2Click);
  VCL_HANDLER(TFormAskPrn, Button3Click);
  VCL_FIELD(LblPrn);
  VCL_FIELD(RbInst);
  VCL_FIELD(RbPick);
  VCL_FIELD(PanelInst);
  VCL_FIELD(PanelPick);
  VCL_FIELD(BtnNext);
  VCL_FIELD(Button2);
  VCL_FIELD(Button3);
  LoadFromResource("FrmAkPrn.dfm");
}

void TFormAskPrn::FormShow(TObject*) {
  BtnNext->Enabled = false;
  RbPick->Checked = false;
  RbInst->Checked = false;
  PanelPick->Visible = false;
  PanelInst->Visible = false;
  const AnsiString printer = ZaviWizard->LblPrinter->Caption;
  LblPrn->Caption = printer.IsEmpty() ? AnsiString("your printer") : printer;
}

void TFormAskPrn::RbInstEnter(TObject*) {
  BtnNext->Enabled = true;
  PanelInst->Visible = true;
  PanelPick->Visible = false;
}

void TFormAskPrn::RbPickEnter(TObject*) {
  BtnNext->Enabled = true;
  PanelPick->Visible = true;
  PanelInst->Visible = false;
}

void TFormAskPrn::BtnNextClick(TObject*) {
  if (RbInst->Checked) FormHelpInstPrn->ShowModal();
  if (RbPick->Checked) {
    PrnWizard->bPickByUser = 1;  // the printer page opens the printer list at once
    PrnWizard->ShowModal();
  }
}

void TFormAskPrn::Button2Click(TObject*) {
  ZaviWizard->Timer1->Enabled = false;
  Close();
}

void TFormAskPrn::Button3Click(TObject*) { CloseWizard(); }
