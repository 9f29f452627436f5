#include "printer_setup/EndFrm.h"

#include "printer_setup/QPage.h"
#include "printer_setup/discovery_net.h"
#include "printer_setup/endpage.h"
#include "printer_setup/portmon.h"
#include "printer_setup/prnwiz.h"
#include "printer_setup/wizcommon.h"

using namespace vcl;

TEndForm* EndForm = nullptr;

TEndForm::TEndForm(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_HANDLER(TEndForm, FormShow);
  VCL_HANDLER(TEndForm, FormClose);
  VCL_HANDLER(TEndForm, Button1Click);
  VCL_HANDLER(TEndForm, Button2Click);
  VCL_HANDLER(TEndForm, Button3Click);
  VCL_HANDLER(TEndForm, SpeedButton2Click);
  VCL_FIELD(LblIP);
  VCL_FIELD(LblPrn);
  VCL_FIELD(CB_Default);
  VCL_FIELD(SpeedButton2);
  VCL_FIELD(Button1);
  VCL_FIELD(Button2);
  VCL_FIELD(Button3);
  LoadFromResource("EndFrm.dfm");
}

void TEndForm::FormShow(TObject*) {
  LblIP->Caption = ReadServerAddress();
  LblPrn->Caption = PrnWizard->LblProduct->Caption;
  LblIP->Font->Color = ServerAddressColour(sameSubnet(LblIP->Caption.c_str()));
  CB_Default->Checked = true;
}

void TEndForm::FormClose(TObject*, TCloseAction&) {}

void TEndForm::Button1Click(TObject*) {
  if (CB_Default->Checked) MakeDefaultPrinter(LblPrn->Caption);
  CloseWizard();
}

void TEndForm::Button2Click(TObject*) { Close(); }

void TEndForm::Button3Click(TObject*) { CloseWizard(); }

void TEndForm::SpeedButton2Click(TObject*) { PrintTestPage(*QRepPage, LblIP->Caption, LblPrn->Caption); }
