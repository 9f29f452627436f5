#include "vpn_dialer/Wizard.h"

#include "vpn_dialer/Main.h"

using namespace vcl;

TFormWizard* FormWizard = nullptr;

TFormWizard::TFormWizard(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_HANDLER(TFormWizard, BitBtn1Click);
  VCL_HANDLER(TFormWizard, BitBtn2Click);
  VCL_HANDLER(TFormWizard, BitBtn3Click);
  VCL_HANDLER(TFormWizard, BitBtn4Click);
  VCL_HANDLER(TFormWizard, FormActivate);
  VCL_HANDLER(TFormWizard, FormKeyDown);
  VCL_HANDLER(TFormWizard, CheckBoxFDClick);
  VCL_HANDLER(TFormWizard, cbFDialingChange);
  VCL_HANDLER(TFormWizard, bbtnAdvAClick);
  VCL_HANDLER(TFormWizard, bbtnHelpClick);
  VCL_FIELD(Panel1);
  VCL_FIELD(Image1);
  VCL_FIELD(PageControl1);
  VCL_FIELD(TabSheet1);
  VCL_FIELD(TabSheet2);
  VCL_FIELD(TabSheet3);
  VCL_FIELD(TabSheet4);
  VCL_FIELD(TabSheet5);
  VCL_FIELD(edtName);
  VCL_FIELD(edtVPN);
  VCL_FIELD(edtUserName);
  VCL_FIELD(edtPassword);
  VCL_FIELD(CheckBoxP);
  VCL_FIELD(GroupBox1);
  VCL_FIELD(CheckBoxFD);
  VCL_FIELD(cbFDialing);
  VCL_FIELD(bbtnAdvA);
  VCL_FIELD(CheckBoxC);
  VCL_FIELD(bbtnHelp);
  VCL_FIELD(BitBtn1);
  VCL_FIELD(BitBtn2);
  VCL_FIELD(BitBtn3);
  VCL_FIELD(BitBtn4);
  LoadFromResource("Wizard.dfm");
}

void TFormWizard::BitBtn1Click(TObject*) {}

void TFormWizard::BitBtn2Click(TObject*) {}

void TFormWizard::BitBtn3Click(TObject*) {}

void TFormWizard::BitBtn4Click(TObject*) {}

void TFormWizard::GoNamePage() {}

void TFormWizard::GoHostPage() {}

void TFormWizard::GoAccountPage() {}

void TFormWizard::GoFirstDialPage() {}

void TFormWizard::GoFinishPage() {}

void TFormWizard::FormActivate(TObject*) {}

void TFormWizard::FormKeyDown(TObject*, WORD&, TShiftState) {}

void TFormWizard::CheckBoxFDClick(TObject*) {}

void TFormWizard::cbFDialingChange(TObject*) {}

void TFormWizard::bbtnAdvAClick(TObject*) {}

void TFormWizard::FillFirstDialList() {}

void TFormWizard::bbtnHelpClick(TObject*) {}
