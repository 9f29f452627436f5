#include "printer_setup/QPage.h"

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
  LoadFromResource("QPage.dfm");
}
