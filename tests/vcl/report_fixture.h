// The report suites' fixture: a fresh simulated PC, a fresh application, and reports made
// from form text on a plain form.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <string>

#include "app_test.h"
#include "vcl/form_loader.h"
#include "vcl/forms.h"
#include "vcl/report.h"

namespace reporttest {

struct FreeForm {
  void operator()(vcl::TCustomForm* f) const { vcl::Free(f); }
};
using FormPtr = std::unique_ptr<vcl::TForm, FreeForm>;

// A form loaded from `dfm` (text) or, when `embedded` is set, from that embedded resource.
inline FormPtr loadForm(const std::string& dfm, const std::string& name = "report_test.dfm") {
  FormPtr f(new vcl::TForm(vcl::Application));
  vcl::LoadFormText(f.get(), dfm, name);
  return f;
}
inline FormPtr loadEmbeddedForm(const std::string& resource) {
  FormPtr f(new vcl::TForm(vcl::Application));
  vcl::LoadFormResource(f.get(), resource);
  return f;
}

// A report of one band of each printing type, declared in the reverse of the printing order;
// each band holds one label naming it (the detail band two, and the title an accented word).
inline const char* kSmallReport = R"(object RepForm: TRepForm
  object QuickRep1: TQuickRep
    ReportTitle = 'Small Report'
    Page.PaperSize = A4
    Page.TopMargin = 10
    Page.BottomMargin = 10
    Page.LeftMargin = 20
    Page.RightMargin = 10
    Font.Name = 'Arial'
    Font.Height = -13
    object Footer: TQRBand
      Top = 10
      Height = 30
      BandType = rbPageFooter
      object LblFooter: TQRLabel
        Left = 10
        Top = 4
        Caption = 'Footer line'
      end
    end
    object Summary: TQRBand
      Top = 40
      Height = 30
      BandType = rbSummary
      object LblSummary: TQRLabel
        Left = 10
        Top = 4
        Caption = 'Summary line'
      end
    end
    object Detail: TQRBand
      Top = 70
      Height = 60
      BandType = rbDetail
      object LblDetail1: TQRLabel
        Left = 10
        Top = 4
        Caption = 'Detail line one'
      end
      object LblDetail2: TQRLabel
        Left = 10
        Top = 30
        Caption = 'Detail line two'
        Font.Style = [fsBold]
      end
    end
    object ColHead: TQRBand
      Top = 130
      Height = 30
      BandType = rbColumnHeader
    end
    object LblColumn: TQRLabel
      Left = 200
      Top = 134
      Caption = 'Column heading'
    end
    object Title: TQRBand
      Top = 160
      Height = 40
      BandType = rbTitle
      object LblTitle: TQRLabel
        Left = 10
        Top = 4
        Caption = 'Report title Caf'#233
        Font.Height = -21
      end
    end
    object Header: TQRBand
      Top = 200
      Height = 30
      BandType = rbPageHeader
      object LblHeader: TQRLabel
        Left = 10
        Top = 4
        Caption = 'Page header'
      end
    end
  end
end
)";

class ReportTest : public simhost::testing::AppTest {
 protected:
  // A UI thread makes its forms after it started: waits until `name` is shown and idle.
  desktop::ElementId waitForForm(const std::string& name) {
    for (int i = 0; i < 500; ++i) {
      auto f = ui.findForm(name);
      if (f && ui.flag(*f, "Visible") && ui.waitIdle()) return *f;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error("form " + name + " did not appear");
  }
};

}  // namespace reporttest
