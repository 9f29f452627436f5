// The page shown when no local printer matches the server's: install a driver or pick a printer.
#pragma once

#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TFormAskPrn : public vcl::TForm {
 public:
  vcl::TLabel* LblPrn = nullptr;
  vcl::TRadioButton* RbInst = nullptr;
  vcl::TRadioButton* RbPick = nullptr;
  vcl::TPanel* PanelInst = nullptr;
  vcl::TPanel* PanelPick = nullptr;
  vcl::TButton* BtnNext = nullptr;
  vcl::TButton* Button2 = nullptr;
  vcl::TButton* Button3 = nullptr;

  explicit TFormAskPrn(vcl::TComponent* Owner);
  static const char* StaticClassName() { return "TFormAskPrn"; }

  void FormShow(vcl::TObject* Sender);
  void RbInstEnter(vcl::TObject* Sender);
  void RbPickEnter(vcl::TObject* Sender);
  void BtnNextClick(vcl::TObject* Sender);
  void Button2Click(vcl::TObject* Sender);
  void Button3Click(vcl::TObject* Sender);
};

extern TFormAskPrn* FormAskPrn;
