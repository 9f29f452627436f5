#include "vpn_dialer/Properties.h"

#include "vpn_dialer/Main.h"

using namespace vcl;

TFormProperties* FormProperties = nullptr;

TFormProperties::TFormProperties(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_HANDLER(TFormProperties, FormShow);
  VCL_HANDLER(TFormProperties, FormActivate);
  VCL_HANDLER(TFormProperties, bbtnOKClick);
  VCL_HANDLER(TFormProperties, bbtnCancelClick);
  VCL_HANDLER(TFormProperties, bbtnAdvClick);
  VCL_HANDLER(TFormProperties, btnSaveEntryClick);
  VCL_HANDLER(TFormProperties, FormKeyDown);
  VCL_HANDLER(TFormProperties, CheckBoxFDClick);
  VCL_HANDLER(TFormProperties, bbtnAdvAClick);
  VCL_HANDLER(TFormProperties, cbFDialingChange);
  VCL_HANDLER(TFormProperties, bbtnHelpClick);
  VCL_FIELD(edtName);
  VCL_FIELD(bbtnAdv);
  VCL_FIELD(GroupBox2);
  VCL_FIELD(edtUserName);
  VCL_FIELD(edtPassword);
  VCL_FIELD(CheckBoxP);
  VCL_FIELD(GroupBox1);
  VCL_FIELD(CheckBoxFD);
  VCL_FIELD(cbFDialing);
  VCL_FIELD(bbtnAdvA);
  VCL_FIELD(CheckBoxDefault);
  VCL_FIELD(bbtnOK);
  VCL_FIELD(bbtnCancel);
  VCL_FIELD(bbtnHelp);
  VCL_FIELD(btnSaveEntry);
  LoadFromResource("Properties.dfm");
}

void TFormProperties::FormShow(TObject*) {}

void TFormProperties::FormActivate(TObject*) {}

void TFormProperties::bbtnOKClick(TObject*) {}

void TFormProperties::bbtnCancelClick(TObject*) {}

void TFormProperties::bbtnAdvClick(TObject*) {}

void TFormProperties::btnSaveEntryClick(TObject*) {}

void TFormProperties::FillEntryLists(int) {}

void TFormProperties::FormKeyDown(TObject*, WORD&, TShiftState) {}

void TFormProperties::CheckBoxFDClick(TObject*) {}

void TFormProperties::bbtnAdvAClick(TObject*) {}

void TFormProperties::cbFDialingChange(TObject*) {}

void TFormProperties::bbtnHelpClick(TObject*) {}
