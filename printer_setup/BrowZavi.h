// The server list page: every server found, "Refresh", and the manual server address.
#pragma once

#include <cstdint>

#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TBrowZaviForm : public vcl::TForm {
 public:
  vcl::TListView* ListView = nullptr;
  vcl::TImageList* ImageList1 = nullptr;
  vcl::TLabel* LblZAVI = nullptr;
  vcl::TButton* BtnManual = nullptr;
  vcl::TBitBtn* BtnBrowse = nullptr;
  vcl::TButton* BtnBack = nullptr;
  vcl::TButton* BtnSet = nullptr;
  vcl::TButton* Button1 = nullptr;
  vcl::TTimer* Timer1 = nullptr;
  // 1 when the manual address dialog was left with "Cancel".
  std::int32_t bManualCancel = 0;

  explicit TBrowZaviForm(vcl::TComponent* Owner);
  static const char* StaticClassName() { return "TBrowZaviForm"; }

  void FormShow(vcl::TObject* Sender);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  void Timer1Timer(vcl::TObject* Sender);
  void ListViewInsert(vcl::TObject* Sender, vcl::TListItem* Item);
  void ListViewCompare(vcl::TObject* Sender, vcl::TListItem* Item1, vcl::TListItem* Item2, int Data, int& Compare);
  void BtnSetClick(vcl::TObject* Sender);
  void BtnBrowseClick(vcl::TObject* Sender);
  void BtnManualClick(vcl::TObject* Sender);
  void BtnBackClick(vcl::TObject* Sender);
  void Button1Click(vcl::TObject* Sender);

  // The row whose address sub-item is exactly `ip`, or null.
  vcl::TListItem* FindServerRow(const vcl::AnsiString& ip) const;
};

extern TBrowZaviForm* BrowZaviForm;
