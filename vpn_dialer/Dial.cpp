#include "vpn_dialer/Dial.h"

#include "vpn_dialer/Main.h"

using namespace vcl;

TFormDial* FormDial = nullptr;

TFormDial::TFormDial(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_HANDLER(TFormDial, bbtnDialClick);
  VCL_HANDLER(TFormDial, bbtnCancelClick);
  VCL_HANDLER(TFormDial, FormKeyDown);
  VCL_FIELD(Image1);
  VCL_FIELD(LabConnName);
  VCL_FIELD(edtUserName);
  VCL_FIELD(edtPassword);
  VCL_FIELD(CheckBoxSP);
  VCL_FIELD(bbtnDial);
  VCL_FIELD(bbtnCancel);
  LoadFromResource("Dial.dfm");
}

void TFormDial::bbtnDialClick(TObject*) {}

void TFormDial::bbtnCancelClick(TObject*) {}

void TFormDial::FormKeyDown(TObject*, WORD&, TShiftState) {}
