// The never-shown form that holds the test-page report.
#pragma once

#include "vcl/forms.h"
#include "vcl/report.h"

class TQRepPage : public vcl::TForm {
 public:
  // The test-page report and the value labels the end page fills.
  vcl::TQuickRep* QuickRep = nullptr;
  vcl::TQRLabel* QRLblIP = nullptr;
  vcl::TQRLabel* QRLblPrn = nullptr;
  vcl::TQRLabel* QRLblName = nullptr;
  vcl::TQRLabel* LblWizVer = nullptr;
  vcl::TQRLabel* LblDrvVer = nullptr;

  explicit TQRepPage(vcl::TComponent* Owner);
  static const char* StaticClassName() { return "TQRepPage"; }
};

extern TQRepPage* QRepPage;
