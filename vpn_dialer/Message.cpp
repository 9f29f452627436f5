#include "vpn_dialer/Message.h"

#include "vpn_dialer/Main.h"

using namespace vcl;

TFormMessage* FormMessage = nullptr;

TFormMessage::TFormMessage(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_HANDLER(TFormMessage, btnOKClick);
  VCL_HANDLER(TFormMessage, LabInstallClick);
  VCL_HANDLER(TFormMessage, LabUninstallClick);
  VCL_FIELD(Image1);
  VCL_FIELD(Label1);
  VCL_FIELD(LabInstall);
  VCL_FIELD(LabUninstall);
  VCL_FIELD(btnOK);
  LoadFromResource("Message.dfm");
}

void TFormMessage::btnOKClick(TObject*) { Close(); }

void TFormMessage::LabInstallClick(TObject*) { ShowHelp(HELP_INSTALL_VPN); }

void TFormMessage::LabUninstallClick(TObject*) { ShowHelp(HELP_REINSTALL_VPN); }
