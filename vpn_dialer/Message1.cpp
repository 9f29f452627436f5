#include "vpn_dialer/Message1.h"

#include "vpn_dialer/Main.h"

using namespace vcl;

TFormMessage1* FormMessage1 = nullptr;

TFormMessage1::TFormMessage1(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_HANDLER(TFormMessage1, btnOKClick);
  VCL_HANDLER(TFormMessage1, LabInstallClick);
  VCL_FIELD(Image1);
  VCL_FIELD(Label1);
  VCL_FIELD(LabInstall);
  VCL_FIELD(btnOK);
  LoadFromResource("Message1.dfm");
}

void TFormMessage1::btnOKClick(TObject*) { Close(); }

void TFormMessage1::LabInstallClick(TObject*) { ShowHelp(HELP_BIND_TCPIP); }
