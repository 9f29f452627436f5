// The never-shown form that holds the test-page report.
#pragma once

#include "vcl/forms.h"

class TQRepPage : public vcl::TForm {
 public:
  explicit TQRepPage(vcl::TComponent* Owner);
  static const char* StaticClassName() { return "TQRepPage"; }
};

extern TQRepPage* QRepPage;
