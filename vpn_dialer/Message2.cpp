#include "vpn_dialer/Message2.h"

#include "vpn_dialer/Main.h"

using namespace vcl;

TFormMessage2* FormMessage2 = nullptr;

TFormMessage2::TFormMessage2(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_HANDLER(TFormMessage2, btnOKClick);
  VCL_HANDLER(TFormMessage2, LabInstallClick);
  VCL_HANDLER(TFormMessage2, LabUninstallClick);
  VCL_FIELD(Image1);
  VCL_FIELD(Label1);
  VCL_FIELD(Label3);
  VCL_FIELD(LabInstall);
  VCL_FIELD(LabUninstall);
  VCL_FIELD(btnOK);
  LoadFromResource("Message2.dfm");
}

void TFormMessage2::btnOKClick(TObject*) { Close(); }

void TFormMessage2::LabInstallClick(TObject*) { ShowHelp(HELP_INSTALL_VPN); }

void TFormMessage2::LabUninstallClick(TObject*) { ShowHelp(HELP_REINSTALL_VPN); }
