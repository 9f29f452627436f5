// Help page: install the driver from the printer's CD.
#pragma once

#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TFormHelpCDAddPrn : public vcl::TForm {
 public:
  vcl::TButton* BtnBack = nullptr;
  vcl::TButton* BtnNext = nullptr;
  vcl::TButton* Button1 = nullptr;

  explicit TFormHelpCDAddPrn(vcl::TComponent* Owner);
  static const char* StaticClassName() { return "TFormHelpCDAddPrn"; }

  void BtnNextClick(vcl::TObject* Sender);
  void BtnBackClick(vcl::TObject* Sender);
  void Button1Click(vcl::TObject* Sender);
};

extern TFormHelpCDAddPrn* FormHelpCDAddPrn;
