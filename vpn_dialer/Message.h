// The warning that the VPN dial-up adapter is missing (dial error 645).
#pragma once

#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TFormMessage : public vcl::TForm {
 public:
  vcl::TImage* Image1 = nullptr;
  vcl::TLabel* Label1 = nullptr;
  vcl::TLabel* LabInstall = nullptr;
  vcl::TLabel* LabUninstall = nullptr;
  vcl::TButton* btnOK = nullptr;

  explicit TFormMessage(vcl::TComponent* Owner);
  static const char* StaticClassName() { return "TFormMessage"; }

  void btnOKClick(vcl::TObject* Sender);
  void LabInstallClick(vcl::TObject* Sender);
  void LabUninstallClick(vcl::TObject* Sender);
};

extern TFormMessage* FormMessage;
