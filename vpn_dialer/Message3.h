// The question before dialling the first-dial entry of a VPN entry.
#pragma once

#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TFormMessage3 : public vcl::TForm {
 public:
  vcl::TImage* Image1 = nullptr;
  vcl::TLabel* Label1 = nullptr;
  vcl::TCheckBox* CheckBox1 = nullptr;
  vcl::TBitBtn* bbtnYes = nullptr;
  vcl::TBitBtn* bbtnNo = nullptr;
  // The user answered Yes.
  bool Accepted = false;

  explicit TFormMessage3(vcl::TComponent* Owner);
  static const char* StaticClassName() { return "TFormMessage3"; }

  void bbtnYesClick(vcl::TObject* Sender);
  void bbtnNoClick(vcl::TObject* Sender);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
};

extern TFormMessage3* FormMessage3;
