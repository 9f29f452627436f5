#include "printer_setup/PrnFrm.h"

#include <cstring>

#include "printer_setup/frmHIPrn.h"
#include "printer_setup/portmon.h"
#include "printer_setup/prnwiz.h"
#include "printer_setup/wizcommon.h"
#include "printer_setup/wizprompt.h"
#include "win32/user32.h"

using namespace vcl;

TPrnForm* PrnForm = nullptr;

TPrnForm::TPrnForm(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_HANDLER(TPrnForm, FormShow);
  VCL_HANDLER(TPrnForm, BtnRefreshClick);
  VCL_HANDLER(TPrnForm, ListViewInsert);
  VCL_HANDLER(TPrnForm, Button1Click);
  VCL_HANDLER(TPrnForm, BtnBackClick);
  VCL_HANDLER(TPrnForm, Button2Click);
  VCL_FIELD(RbNoPrn);
  VCL_FIELD(ListView);
  VCL_FIELD(ImageList1);
  VCL_FIELD(LblPrn);
  VCL_FIELD(BtnRefresh);
  VCL_FIELD(BtnBack);
  VCL_FIELD(Button1);
  VCL_FIELD(Button2);
  LoadFromResource("PrnFrm.dfm");
}

void TPrnForm::FormShow(TObject*) {
  RbNoPrn->Checked = false;
  BtnRefreshClick(this);
}

void TPrnForm::BtnRefreshClick(TObject*) {
  LblPrn->Caption = "0";
  ListView->Items->Clear();
  FillPrinterList();
}

void TPrnForm::ListViewInsert(TObject*, TListItem*) {
  LblPrn->Caption = IntToStr(StrToIntDef(LblPrn->Caption, 0) + 1);
}

void TPrnForm::Button1Click(TObject*) {
  // A ticked box wins over any row; this page stays open below the help page.
  if (RbNoPrn->Checked) {
    FormHelpInstPrn->ShowModal();
    return;
  }
  TListItem* item = ListView->ItemFocused;
  if (!item) {
    Prompts().Box("Please select a printer setting.", "Information", MB_OK | MB_ICONINFORMATION);
    return;
  }
  PrnWizard->LblProduct->Caption = item->SubItems->GetCount() > 0 ? item->SubItems->Get(0) : AnsiString();
  Close();
}

// The printer page keeps its choice.
void TPrnForm::BtnBackClick(TObject*) { Close(); }

void TPrnForm::Button2Click(TObject*) { CloseWizard(); }

int PrinterRowImage(const char* port) { return port && std::strcmp(port, REMOTE_PORT) == 0 ? 1 : 0; }

void FillPrinterList() {
  LocalPrinters list = EnumLocalPrinters();
  if (list.status == LocalPrinters::None) return;
  if (list.status == LocalPrinters::Failed) {
    Prompts().Notice("EnumPrinters Failed!!");
    return;
  }
  TListView* view = PrnForm->ListView;
  const AnsiString chosen = PrnWizard->LblProduct->Caption;
  const PRINTER_INFO_2A* records = list.records();
  for (DWORD i = 0; i < list.count; ++i) {
    const char* name = records[i].pPrinterName ? records[i].pPrinterName : "";
    const char* port = records[i].pPortName ? records[i].pPortName : "";
    TListItem* item = view->Items->Add();
    item->SubItems->Add(name);
    item->SubItems->Add(port);
    item->ImageIndex = PrinterRowImage(port);
    if (chosen == name) {
      view->ItemFocused = item;
      view->SetFocus();
      item->Selected = true;
    }
  }
}
