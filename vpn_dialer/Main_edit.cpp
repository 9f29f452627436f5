// The main window's commands that open the new-connection wizard and the properties dialog.
#include "vpn_dialer/Main.h"
#include "vpn_dialer/Properties.h"
#include "vpn_dialer/Wizard.h"
#include "vpn_dialer/entrysteps.h"
#include "vpn_dialer/newentry.h"

using namespace vcl;

void TFormMain::btnAddClick(TObject* Sender) {
  TFormWizard* w = FormWizard;
  w->edtName->Text = ProposeEntryName(ItemTexts(cbDialList->Items));
  w->edtVPN->Text = "";
  w->edtUserName->Text = "";
  w->edtPassword->Text = "";
  w->CheckBoxP->Checked = true;
  w->CheckBoxFD->Checked = false;
  if (IsWin9x()) w->FillFirstDialList();
  ConnectNow = false;
  w->ShowModal();
  if (ConnectNow) btnConnectClick(Sender);
}

void TFormMain::btnEditClick(TObject*) {
  TListItem* row = ListView1->Selected;
  if (!row) return;
  const AnsiString name = row->Caption;
  TFormProperties* p = FormProperties;
  p->WasDefault = name == DefaultEntryName;
  p->CheckBoxDefault->Checked = p->WasDefault;
  p->edtName->Text = name;
  p->edtUserName->Text = editUserName->Text;
  p->edtPassword->Text = editPassword->Text;
  if (IsWinNT()) {
    p->GroupBox1->Visible = false;
    ReadEntryIntoBuf(name, NewEntrySize(false));
    p->CheckBoxP->Checked = (EntryBuf.As<RASENTRYA>()->dwfOptions & RASEO_PreviewUserPw) != 0;
  } else {
    const EntrySettings s = ReadEntrySettings(name);
    p->CheckBoxFD->Checked = s.firstDial;
    p->FillEntryLists(-1);
    const FirstDialChoice choice =
        OpeningFirstDialChoice(ItemTexts(p->cbFDialing->Items), p->CheckBoxFD->Checked, s.fdName.str());
    p->cbFDialing->ItemIndex = choice.itemIndex;
    p->CheckBoxFD->Checked = choice.checked;
    p->CheckBoxP->Checked = p->CheckBoxP->Enabled ? s.prompt : true;
  }
  p->ShowModal();
  SelectName = p->edtName->Text;
  FormActivate(this);
}
