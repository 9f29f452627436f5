// The end page: the registered server and the chosen printer, the test page, the default printer.
#pragma once

#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TEndForm : public vcl::TForm {
 public:
  vcl::TLabel* LblIP = nullptr;
  vcl::TLabel* LblPrn = nullptr;
  vcl::TCheckBox* CB_Default = nullptr;
  vcl::TSpeedButton* SpeedButton2 = nullptr;
  vcl::TButton* Button1 = nullptr;
  vcl::TButton* Button2 = nullptr;
  vcl::TButton* Button3 = nullptr;

  explicit TEndForm(vcl::TComponent* Owner);
  static const char* StaticClassName() { return "TEndForm"; }

  void FormShow(vcl::TObject* Sender);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  void Button1Click(vcl::TObject* Sender);
  void Button2Click(vcl::TObject* Sender);
  void Button3Click(vcl::TObject* Sender);
  void SpeedButton2Click(vcl::TObject* Sender);
};

extern TEndForm* EndForm;
