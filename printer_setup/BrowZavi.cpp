#include "printer_setup/BrowZavi.h"

#include <vector>

#include "printer_setup/FrmSvrIP.h"
#include "printer_setup/Zaviwiz.h"
#include "printer_setup/discovery_net.h"
#include "printer_setup/portmon.h"
#include "printer_setup/wizcommon.h"
#include "win32/kernel32.h"

using namespace vcl;

TBrowZaviForm* BrowZaviForm = nullptr;

namespace {
// The model text the search page shows for an address typed in by hand.
constexpr const char* MANUAL_SERVER_MODEL = "Manual IP Address";

// Sub-items of a row: model, address, printer.
AnsiString SubItem(const TListItem* item, int index) {
  return index < item->SubItems->GetCount() ? item->SubItems->Get(index) : AnsiString();
}
int HasPrinter(const TListItem* item) { return SubItem(item, 2).IsEmpty() ? 0 : 1; }
}  // namespace

TBrowZaviForm::TBrowZaviForm(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_HANDLER(TBrowZaviForm, FormShow);
  VCL_HANDLER(TBrowZaviForm, FormClose);
  VCL_HANDLER(TBrowZaviForm, Timer1Timer);
  VCL_HANDLER(TBrowZaviForm, ListViewInsert);
  VCL_HANDLER(TBrowZaviForm, ListViewCompare);
  VCL_HANDLER(TBrowZaviForm, BtnSetClick);
  VCL_HANDLER(TBrowZaviForm, BtnBrowseClick);
  VCL_HANDLER(TBrowZaviForm, BtnManualClick);
  VCL_HANDLER(TBrowZaviForm, BtnBackClick);
  VCL_HANDLER(TBrowZaviForm, Button1Click);
  VCL_FIELD(ListView);
  VCL_FIELD(ImageList1);
  VCL_FIELD(LblZAVI);
  VCL_FIELD(BtnManual);
  VCL_FIELD(BtnBrowse);
  VCL_FIELD(BtnBack);
  VCL_FIELD(BtnSet);
  VCL_FIELD(Button1);
  VCL_FIELD(Timer1);
  LoadFromResource("BrowZavi.dfm");
}

void TBrowZaviForm::FormShow(TObject*) {
  // The table is left as it is: the list shows what the search page has found so far.
  ListView->Items->Clear();
  LblZAVI->Caption = "0";
  Timer1->Enabled = true;
}

void TBrowZaviForm::FormClose(TObject*, TCloseAction&) { Timer1->Enabled = false; }

void TBrowZaviForm::Timer1Timer(TObject*) {
  // Copies of the servers not listed yet, taken under the lock; the rows are added after it.
  std::vector<ZAVI_INFO> arrived;
  EnterCriticalSection(&zaviInfoLock);
  for (int i = 0; i < MAX_NO_OF_ZAVI && zaviInfo[i].bFlag == 1; ++i) {
    ZAVI_INFO copy = zaviInfo[i];
    copy.zaviIP[sizeof copy.zaviIP - 1] = '\0';
    if (!FindServerRow(copy.zaviIP)) arrived.push_back(copy);
  }
  LeaveCriticalSection(&zaviInfoLock);

  for (ZAVI_INFO& server : arrived) {
    server.zaviModel[sizeof server.zaviModel - 1] = '\0';
    server.zaviPrinter[sizeof server.zaviPrinter - 1] = '\0';
    TListItem* item = ListView->Items->Add();
    item->ImageIndex = 0;
    item->SubItems->Add(server.zaviModel);
    item->SubItems->Add(server.zaviIP);
    item->SubItems->Add(server.zaviPrinter);
    // The server on display on the search page is the one to go on with.
    if (ZaviWizard->LblIP->Caption == server.zaviIP) ListView->ItemFocused = item;
    ListView->AlphaSort();
    if (TListItem* focused = ListView->ItemFocused) focused->Selected = true;
    // The list becomes this page's focused control; the keyboard focus moves with it only
    // while this page is the active window, never from the address dialog on top.
    ListView->SetFocus();
  }
}

TListItem* TBrowZaviForm::FindServerRow(const AnsiString& ip) const {
  for (int i = 0; i < ListView->Items->Count(); ++i) {
    TListItem* item = ListView->Items->Item(i);
    if (item->SubItems->GetCount() > 1 && item->SubItems->Get(1) == ip) return item;
  }
  return nullptr;
}

void TBrowZaviForm::ListViewInsert(TObject*, TListItem*) {
  LblZAVI->Caption = IntToStr(StrToIntDef(LblZAVI->Caption, 0) + 1);
  if (!ListView->ItemFocused && ListView->Items->Count() > 0) ListView->ItemFocused = ListView->Items->Item(0);
}

// Servers that report a printer first; among rows of one kind the order of arrival stays.
void TBrowZaviForm::ListViewCompare(TObject*, TListItem* Item1, TListItem* Item2, int, int& Compare) {
  Compare = HasPrinter(Item2) - HasPrinter(Item1);
}

void TBrowZaviForm::BtnSetClick(TObject*) {
  TListItem* item = ListView->ItemFocused;
  if (!item && ListView->Items->Count() > 0) item = ListView->Items->Item(0);
  if (item) {
    ZaviWizard->ShowChosenServer(SubItem(item, 0), SubItem(item, 1), SubItem(item, 2));
  } else {
    // The address colour and the warning button there keep their state.
    ZaviWizard->PanelNotFound->Visible = true;
    ZaviWizard->BtnNext->Enabled = false;
    ZaviWizard->LblProduct->Caption = "";
    ZaviWizard->LblIP->Caption = "";
    ZaviWizard->LblPrinter->Caption = "";
  }
  // The search page's timer stays off, so the choice stays on display there.
  Close();
}

void TBrowZaviForm::BtnBrowseClick(TObject*) {
  Timer1->Enabled = false;
  Sleep(100);
  ListView->Items->Clear();
  clearZaviInfo();
  LblZAVI->Caption = "0";
  Timer1->Enabled = true;
  // The limited broadcast only, unlike the search page.
  sendInfoReq(INADDR_BROADCAST);
}

void TBrowZaviForm::BtnManualClick(TObject*) {
  // The monitor must be there before its "Server Address" is written; a failure is reported.
  if (!InstallPortMonitor()) return;
  bManualCancel = 0;
  FormServerIP->ShowModal();
  if (bManualCancel == 1) return;
  // What the dialog left stored, whether it changed or not.
  const AnsiString address = ReadServerAddress();
  ZaviWizard->ShowChosenServer(MANUAL_SERVER_MODEL, address, "");
  Close();
}

// The search page resumes showing the first server found ("More..." reset its tick count).
void TBrowZaviForm::BtnBackClick(TObject*) {
  ZaviWizard->Timer1->Enabled = true;
  Close();
}

void TBrowZaviForm::Button1Click(TObject*) { CloseWizard(); }
