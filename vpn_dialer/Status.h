// The dialling-status window: the entry being dialled, its latest dial line, Cancel and Redial.
#pragma once

#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TFormStatus : public vcl::TForm {
 public:
  vcl::TImage* Image1 = nullptr;
  vcl::TImage* Image2 = nullptr;
  vcl::TLabel* LabConnName = nullptr;
  vcl::TLabel* LabStatus = nullptr;
  vcl::TBitBtn* bbtnCancel = nullptr;
  vcl::TBitBtn* bbtnRedial = nullptr;
  // A dial started by the connect command or the first-dial continuation is under way.
  bool Dialing = false;

  explicit TFormStatus(vcl::TComponent* Owner);
  static const char* StaticClassName() { return "TFormStatus"; }

  void FormCreate(vcl::TObject* Sender);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  void bbtnCancelClick(vcl::TObject* Sender);
  void bbtnRedialClick(vcl::TObject* Sender);
  // Shows the warning that the VPN dial-up adapter is missing.
  void ShowAdapterWarning();
};

extern TFormStatus* FormStatus;
