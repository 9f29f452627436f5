// The credentials dialog: user name and password before a dial, and whether to keep the password.
#pragma once

#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TFormDial : public vcl::TForm {
 public:
  vcl::TImage* Image1 = nullptr;
  vcl::TLabel* LabConnName = nullptr;
  vcl::TEdit* edtUserName = nullptr;
  vcl::TEdit* edtPassword = nullptr;
  vcl::TCheckBox* CheckBoxSP = nullptr;
  vcl::TBitBtn* bbtnDial = nullptr;
  vcl::TBitBtn* bbtnCancel = nullptr;

  explicit TFormDial(vcl::TComponent* Owner);
  static const char* StaticClassName() { return "TFormDial"; }

  void bbtnDialClick(vcl::TObject* Sender);
  void bbtnCancelClick(vcl::TObject* Sender);
  void FormKeyDown(vcl::TObject* Sender, WORD& Key, vcl::TShiftState Shift);
};

extern TFormDial* FormDial;
