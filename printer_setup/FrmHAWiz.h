// Help page: "Done" starts the system's add-printer wizard and ends this one.
#pragma once

#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TFormHelpWizAddPrn : public vcl::TForm {
 public:
  vcl::TButton* BtnBack = nullptr;
  vcl::TButton* BtnNext = nullptr;
  vcl::TButton* Button1 = nullptr;

  explicit TFormHelpWizAddPrn(vcl::TComponent* Owner);
  static const char* StaticClassName() { return "TFormHelpWizAddPrn"; }

  void BtnNextClick(vcl::TObject* Sender);
  void BtnBackClick(vcl::TObject* Sender);
  void Button1Click(vcl::TObject* Sender);
};

extern TFormHelpWizAddPrn* FormHelpWizAddPrn;
