// The printer page: the local printer that matches the server's, switched to "Remote Port" on
// "Next >".
#pragma once

#include <cstdint>

#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TPrnWizard : public vcl::TForm {
 public:
  vcl::TLabel* LblProduct = nullptr;
  vcl::TSpeedButton* BtnMore = nullptr;
  vcl::TButton* BtnBack = nullptr;
  vcl::TButton* BtnNext = nullptr;
  vcl::TButton* Button1 = nullptr;
  vcl::TButton* BtnSet = nullptr;
  // 1: the page opens the printer list as soon as it shows.
  std::int32_t bPickByUser = 0;

  explicit TPrnWizard(vcl::TComponent* Owner);
  static const char* StaticClassName() { return "TPrnWizard"; }

  void FormShow(vcl::TObject* Sender);
  void BtnMoreClick(vcl::TObject* Sender);
  void BtnBackClick(vcl::TObject* Sender);
  void BtnNextClick(vcl::TObject* Sender);
  void Button1Click(vcl::TObject* Sender);
};

extern TPrnWizard* PrnWizard;
