// The entry properties dialog: rename, credentials, prompt option, first-dial entry and the
// default-entry choice of one VPN entry.
#pragma once

#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TFormProperties : public vcl::TForm {
 public:
  vcl::TEdit* edtName = nullptr;
  vcl::TBitBtn* bbtnAdv = nullptr;
  vcl::TGroupBox* GroupBox2 = nullptr;
  vcl::TEdit* edtUserName = nullptr;
  vcl::TEdit* edtPassword = nullptr;
  vcl::TCheckBox* CheckBoxP = nullptr;
  vcl::TGroupBox* GroupBox1 = nullptr;
  vcl::TCheckBox* CheckBoxFD = nullptr;
  vcl::TComboBox* cbFDialing = nullptr;
  vcl::TBitBtn* bbtnAdvA = nullptr;
  vcl::TCheckBox* CheckBoxDefault = nullptr;
  vcl::TBitBtn* bbtnOK = nullptr;
  vcl::TBitBtn* bbtnCancel = nullptr;
  vcl::TBitBtn* bbtnHelp = nullptr;
  vcl::TButton* btnSaveEntry = nullptr;

  explicit TFormProperties(vcl::TComponent* Owner);
  static const char* StaticClassName() { return "TFormProperties"; }

  void FormShow(vcl::TObject* Sender);
  void FormActivate(vcl::TObject* Sender);
  void bbtnOKClick(vcl::TObject* Sender);
  void bbtnCancelClick(vcl::TObject* Sender);
  void bbtnAdvClick(vcl::TObject* Sender);
  void btnSaveEntryClick(vcl::TObject* Sender);
  void FillEntryLists(int keep);
  void FormKeyDown(vcl::TObject* Sender, WORD& Key, vcl::TShiftState Shift);
  void CheckBoxFDClick(vcl::TObject* Sender);
  void bbtnAdvAClick(vcl::TObject* Sender);
  void cbFDialingChange(vcl::TObject* Sender);
  void bbtnHelpClick(vcl::TObject* Sender);

  // The entry's name when the dialog was shown, its name in the phone book now, and whether
  // it was the default entry when the dialog opened.
  vcl::AnsiString OriginalName;
  vcl::AnsiString CurrentName;
  bool WasDefault = false;

 private:
  // OK's and "&Properties"' name step: refuses an empty name, renames the entry from
  // CurrentName to the name field and moves CurrentName; on a refusal the field gets the
  // current name back, with the warning or the failure box, and the result is false.
  bool renameToField();
};

extern TFormProperties* FormProperties;
