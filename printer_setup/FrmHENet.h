// Help page: the server is not in the PC's subnet.
#pragma once

#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TFormHelpNetError : public vcl::TForm {
 public:
  vcl::TButton* BtnBack = nullptr;
  vcl::TButton* BtnNext = nullptr;
  vcl::TButton* Button1 = nullptr;

  explicit TFormHelpNetError(vcl::TComponent* Owner);
  static const char* StaticClassName() { return "TFormHelpNetError"; }

  void BtnNextClick(vcl::TObject* Sender);
  void BtnBackClick(vcl::TObject* Sender);
  void Button1Click(vcl::TObject* Sender);
};

extern TFormHelpNetError* FormHelpNetError;
