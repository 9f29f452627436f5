#include "printer_setup/FrmSvrIP.h"

#include "printer_setup/BrowZavi.h"
#include "printer_setup/portmon.h"

using namespace vcl;

TFormServerIP* FormServerIP = nullptr;

TFormServerIP::TFormServerIP(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_HANDLER(TFormServerIP, FormShow);
  VCL_HANDLER(TFormServerIP, BtnOKClick);
  VCL_HANDLER(TFormServerIP, BtnCancelClick);
  VCL_FIELD(EdIP);
  VCL_FIELD(BtnOK);
  VCL_FIELD(BtnCancel);
  LoadFromResource("FrmSvrIP.dfm");
}

void TFormServerIP::FormShow(TObject*) { EdIP->Text = ReadServerAddress(); }

// A stored address of another type raises the registry error here: the dialog stays open.
// "No" to the change question still closes it; the list page goes on with what is stored.
void TFormServerIP::BtnOKClick(TObject*) {
  StoreServerAddress(EdIP->Text);
  Close();
}

void TFormServerIP::BtnCancelClick(TObject*) {
  BrowZaviForm->bManualCancel = 1;
  Close();
}
