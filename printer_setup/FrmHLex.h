// Hint page for Lexmark and Compaq printers; the older Windows family gets one more.
#pragma once

#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TFormHelpLex : public vcl::TForm {
 public:
  vcl::TButton* BtnBack = nullptr;
  vcl::TButton* BtnNext = nullptr;
  vcl::TButton* Button1 = nullptr;

  explicit TFormHelpLex(vcl::TComponent* Owner);
  static const char* StaticClassName() { return "TFormHelpLex"; }

  void BtnNextClick(vcl::TObject* Sender);
  void BtnBackClick(vcl::TObject* Sender);
  void Button1Click(vcl::TObject* Sender);
};

extern TFormHelpLex* FormHelpLex;
