// The new-connection wizard: name, VPN server, credentials, first-dial entry and connect-now,
// on five pages with hidden tabs.
#pragma once

#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TFormWizard : public vcl::TForm {
 public:
  vcl::TPanel* Panel1 = nullptr;
  vcl::TImage* Image1 = nullptr;
  vcl::TPageControl* PageControl1 = nullptr;
  vcl::TTabSheet* TabSheet1 = nullptr;
  vcl::TTabSheet* TabSheet2 = nullptr;
  vcl::TTabSheet* TabSheet3 = nullptr;
  vcl::TTabSheet* TabSheet4 = nullptr;
  vcl::TTabSheet* TabSheet5 = nullptr;
  vcl::TEdit* edtName = nullptr;
  vcl::TEdit* edtVPN = nullptr;
  vcl::TEdit* edtUserName = nullptr;
  vcl::TEdit* edtPassword = nullptr;
  vcl::TCheckBox* CheckBoxP = nullptr;
  vcl::TGroupBox* GroupBox1 = nullptr;
  vcl::TCheckBox* CheckBoxFD = nullptr;
  vcl::TComboBox* cbFDialing = nullptr;
  vcl::TBitBtn* bbtnAdvA = nullptr;
  vcl::TCheckBox* CheckBoxC = nullptr;
  vcl::TBitBtn* bbtnHelp = nullptr;
  vcl::TBitBtn* BitBtn1 = nullptr;
  vcl::TBitBtn* BitBtn2 = nullptr;
  vcl::TBitBtn* BitBtn3 = nullptr;
  vcl::TBitBtn* BitBtn4 = nullptr;

  explicit TFormWizard(vcl::TComponent* Owner);
  static const char* StaticClassName() { return "TFormWizard"; }

  void BitBtn1Click(vcl::TObject* Sender);
  void BitBtn2Click(vcl::TObject* Sender);
  void BitBtn3Click(vcl::TObject* Sender);
  void BitBtn4Click(vcl::TObject* Sender);
  void GoNamePage();
  void GoHostPage();
  void GoAccountPage();
  void GoFirstDialPage();
  void GoFinishPage();
  void FormActivate(vcl::TObject* Sender);
  void FormKeyDown(vcl::TObject* Sender, WORD& Key, vcl::TShiftState Shift);
  void CheckBoxFDClick(vcl::TObject* Sender);
  void cbFDialingChange(vcl::TObject* Sender);
  void bbtnAdvAClick(vcl::TObject* Sender);
  void FillFirstDialList();
  void bbtnHelpClick(vcl::TObject* Sender);

 private:
  // The page shown, 1 to 5.
  int Page = 1;
  void showPage(int page, vcl::TWinControl* focus);
  void goPage(int page);
  // Whether the entry table holds the name, compared as the phone book compares names.
  bool nameTaken(const vcl::AnsiString& name) const;
};

extern TFormWizard* FormWizard;
