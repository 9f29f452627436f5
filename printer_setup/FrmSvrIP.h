// The manual server address dialog; its "Cancel" closes only the dialog.
#pragma once

#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TFormServerIP : public vcl::TForm {
 public:
  vcl::TEdit* EdIP = nullptr;
  vcl::TButton* BtnOK = nullptr;
  vcl::TButton* BtnCancel = nullptr;

  explicit TFormServerIP(vcl::TComponent* Owner);
  static const char* StaticClassName() { return "TFormServerIP"; }

  void FormShow(vcl::TObject* Sender);
  void BtnOKClick(vcl::TObject* Sender);
  void BtnCancelClick(vcl::TObject* Sender);
};

extern TFormServerIP* FormServerIP;
