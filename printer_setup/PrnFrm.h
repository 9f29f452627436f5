// The local printer list page: the PC's printers and their ports, to pick the one to switch.
#pragma once

#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TPrnForm : public vcl::TForm {
 public:
  vcl::TCheckBox* RbNoPrn = nullptr;
  vcl::TListView* ListView = nullptr;
  vcl::TImageList* ImageList1 = nullptr;
  vcl::TLabel* LblPrn = nullptr;
  vcl::TBitBtn* BtnRefresh = nullptr;
  vcl::TButton* BtnBack = nullptr;
  vcl::TButton* Button1 = nullptr;
  vcl::TButton* Button2 = nullptr;

  explicit TPrnForm(vcl::TComponent* Owner);
  static const char* StaticClassName() { return "TPrnForm"; }

  void FormShow(vcl::TObject* Sender);
  void BtnRefreshClick(vcl::TObject* Sender);
  void ListViewInsert(vcl::TObject* Sender, vcl::TListItem* Item);
  void Button1Click(vcl::TObject* Sender);
  void BtnBackClick(vcl::TObject* Sender);
  void Button2Click(vcl::TObject* Sender);
};

extern TPrnForm* PrnForm;

// Adds a row per local printer to PrnForm's list, in the spooler's order (the caller empties
// it first), marks the rows on "Remote Port" and focuses and selects the row of the printer the
// printer page names. A list that cannot be read is reported ("EnumPrinters Failed!!").
void FillPrinterList();

// The row picture of a printer on `port`: 1 on exactly "Remote Port", else 0.
int PrinterRowImage(const char* port);
