#include "vpn_dialer/Dial.h"

#include "vpn_dialer/Main.h"
#include "vpn_dialer/dialing.h"
#include "win32/buffers.h"
#include "win32/user32.h"

using namespace vcl;

TFormDial* FormDial = nullptr;

TFormDial::TFormDial(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_HANDLER(TFormDial, bbtnDialClick);
  VCL_HANDLER(TFormDial, bbtnCancelClick);
  VCL_HANDLER(TFormDial, FormKeyDown);
  VCL_FIELD(Image1);
  VCL_FIELD(LabConnName);
  VCL_FIELD(edtUserName);
  VCL_FIELD(edtPassword);
  VCL_FIELD(CheckBoxSP);
  VCL_FIELD(bbtnDial);
  VCL_FIELD(bbtnCancel);
  LoadFromResource("Dial.dfm");
}

void TFormDial::bbtnDialClick(TObject*) {
  const AnsiString user = AnsiString(CutCredential(AnsiString(edtUserName->Text).str()));
  const AnsiString password = AnsiString(CutCredential(AnsiString(edtPassword->Text).str()));
  const int index = FormMain->cbDialList->ItemIndex;
  if (RASDIALPARAMSA* params = FormMain->Ras.GetDialParams(index)) {
    win32::putField(params->szUserName, user.str());
    win32::putField(params->szPassword, password.str());
    if (!FormMain->Ras.SaveDialParams(index, !CheckBoxSP->Checked))
      MessageBoxA(Handle(), "RasSetEntryDialParams failed!", nullptr, MB_ICONERROR);
  }
  FormMain->editUserName->Text = user;
  FormMain->editPassword->Text = password;
  FormMain->DialConfirmed = true;
  Close();
}

void TFormDial::bbtnCancelClick(TObject*) { Close(); }

void TFormDial::FormKeyDown(TObject*, WORD& Key, TShiftState Shift) {
  if (Shift.Contains(ssAlt)) {
    TEdit* edit = Key == 'U' ? edtUserName : Key == 'A' ? edtPassword : nullptr;
    if (edit) {
      edit->SetFocus();
      edit->SelectAll();
      Key = 0;
    }
    return;
  }
  switch (Key) {
    case VK_ESCAPE:
      Key = 0;
      Close();
      break;
    case VK_RETURN:
      // A focused button takes Enter itself.
      if (ActiveControl == bbtnDial || ActiveControl == bbtnCancel) break;
      Key = 0;
      bbtnDialClick(this);
      break;
    case VK_F1:
      ShowHelp(HELP_ENTRY_PROPERTIES);
      break;
    default:
      break;
  }
}
