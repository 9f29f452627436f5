// Hint page: the PC has no printer. Only "Next >" or "Cancel" leave it.
#pragma once

#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TFormNoPrn : public vcl::TForm {
 public:
  vcl::TButton* BtnBack = nullptr;
  vcl::TButton* BtnNext = nullptr;
  vcl::TButton* Button2 = nullptr;

  explicit TFormNoPrn(vcl::TComponent* Owner);
  static const char* StaticClassName() { return "TFormNoPrn"; }

  void BtnNextClick(vcl::TObject* Sender);
  void BtnBackClick(vcl::TObject* Sender);
  void Button1Click(vcl::TObject* Sender);
};

extern TFormNoPrn* FormNoPrn;
