// The warning that TCP/IP is not bound to a dial-up adapter.
#pragma once

#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TFormMessage1 : public vcl::TForm {
 public:
  vcl::TImage* Image1 = nullptr;
  vcl::TLabel* Label1 = nullptr;
  vcl::TLabel* LabInstall = nullptr;
  vcl::TButton* btnOK = nullptr;

  explicit TFormMessage1(vcl::TComponent* Owner);
  static const char* StaticClassName() { return "TFormMessage1"; }

  void btnOKClick(vcl::TObject* Sender);
  void LabInstallClick(vcl::TObject* Sender);
};

extern TFormMessage1* FormMessage1;
