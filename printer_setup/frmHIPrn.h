// Help page: choose how to install the printer driver (add-printer wizard or the printer's CD).
#pragma once

#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TFormHelpInstPrn : public vcl::TForm {
 public:
  vcl::TRadioButton* RbWiz = nullptr;
  vcl::TRadioButton* RbCD = nullptr;
  vcl::TPanel* PanelWiz = nullptr;
  vcl::TPanel* PanelCD = nullptr;
  vcl::TButton* BtnBack = nullptr;
  vcl::TButton* BtnNext = nullptr;
  vcl::TButton* Button1 = nullptr;

  explicit TFormHelpInstPrn(vcl::TComponent* Owner);
  static const char* StaticClassName() { return "TFormHelpInstPrn"; }

  void FormShow(vcl::TObject* Sender);
  void RbWizEnter(vcl::TObject* Sender);
  void RbCDEnter(vcl::TObject* Sender);
  void BtnNextClick(vcl::TObject* Sender);
  void BtnBackClick(vcl::TObject* Sender);
  void Button1Click(vcl::TObject* Sender);
};

extern TFormHelpInstPrn* FormHelpInstPrn;
