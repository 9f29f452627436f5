// Lexmark hint for the older Windows family.
#pragma once

#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TFormHelpLex98 : public vcl::TForm {
 public:
  vcl::TButton* BtnBack = nullptr;
  vcl::TButton* BtnNext = nullptr;
  vcl::TButton* Button1 = nullptr;

  explicit TFormHelpLex98(vcl::TComponent* Owner);
  static const char* StaticClassName() { return "TFormHelpLex98"; }

  void BtnNextClick(vcl::TObject* Sender);
  void BtnBackClick(vcl::TObject* Sender);
  void Button1Click(vcl::TObject* Sender);
};

extern TFormHelpLex98* FormHelpLex98;
