#include "vpn_dialer/Message3.h"

#include "vcl/registry.h"
#include "vpn_dialer/Main.h"
#include "vpn_dialer/settings.h"

using namespace vcl;

TFormMessage3* FormMessage3 = nullptr;

TFormMessage3::TFormMessage3(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_HANDLER(TFormMessage3, bbtnYesClick);
  VCL_HANDLER(TFormMessage3, bbtnNoClick);
  VCL_HANDLER(TFormMessage3, FormClose);
  VCL_FIELD(Image1);
  VCL_FIELD(Label1);
  VCL_FIELD(CheckBox1);
  VCL_FIELD(bbtnYes);
  VCL_FIELD(bbtnNo);
  LoadFromResource("Message3.dfm");
}

void TFormMessage3::bbtnYesClick(TObject*) {
  if (CheckBox1->Checked) {
    TRegistry reg;
    reg.RootKey = HKEY_CURRENT_USER;
    if (reg.OpenKey(ProgramKeyPath(), true)) reg.WriteInteger("ShowMessageFirstDial", 0);
    reg.CloseKey();
  }
  Accepted = true;
  Close();
}

void TFormMessage3::bbtnNoClick(TObject*) { Close(); }

void TFormMessage3::FormClose(TObject*, TCloseAction&) {}
