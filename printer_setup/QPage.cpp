#include "printer_setup/QPage.h"

#include "vcl/form_loader.h"

using namespace vcl;

TQRepPage* QRepPage = nullptr;

TQRepPage::TQRepPage(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_FIELD(QuickRep);
  VCL_FIELD(QRLblIP);
  VCL_FIELD(QRLblPrn);
  VCL_FIELD(QRLblName);
  VCL_FIELD(LblWizVer);
  VCL_FIELD(LblDrvVer);
  // The report classes come with the report component; until they are registered the form
  // stays empty, so the rest of the wizard still starts.
  if (FindComponentClass("TQuickRep")) {
    LoadFromResource("QPage.dfm");
  } else {
    SetName("QRepPage");
    SetCaption("QRepPage");
  }
}
