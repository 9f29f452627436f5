// The warning that Virtual Private Networking and Dial-Up Networking are missing.
#pragma once

#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TFormMessage2 : public vcl::TForm {
 public:
  vcl::TImage* Image1 = nullptr;
  vcl::TLabel* Label1 = nullptr;
  vcl::TLabel* Label3 = nullptr;
  vcl::TLabel* LabInstall = nullptr;
  vcl::TLabel* LabUninstall = nullptr;
  vcl::TButton* btnOK = nullptr;

  explicit TFormMessage2(vcl::TComponent* Owner);
  static const char* StaticClassName() { return "TFormMessage2"; }

  void btnOKClick(vcl::TObject* Sender);
  void LabInstallClick(vcl::TObject* Sender);
  void LabUninstallClick(vcl::TObject* Sender);
};

extern TFormMessage2* FormMessage2;
