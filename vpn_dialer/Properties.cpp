#include "vpn_dialer/Properties.h"

#include <algorithm>
#include <vector>

#include "vpn_dialer/Main.h"
#include "vpn_dialer/entrysteps.h"
#include "vpn_dialer/newentry.h"
#include "vpn_dialer/settings.h"
#include "win32/buffers.h"
#include "win32/rasapi32.h"
#include "win32/user32.h"

using namespace vcl;

TFormProperties* FormProperties = nullptr;

namespace {

constexpr const char* kNameInvalid =
    "The new connection name is invalid. Please enter a differnet name for this entry.";

}  // namespace

TFormProperties::TFormProperties(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_HANDLER(TFormProperties, FormShow);
  VCL_HANDLER(TFormProperties, FormActivate);
  VCL_HANDLER(TFormProperties, bbtnOKClick);
  VCL_HANDLER(TFormProperties, bbtnCancelClick);
  VCL_HANDLER(TFormProperties, bbtnAdvClick);
  VCL_HANDLER(TFormProperties, btnSaveEntryClick);
  VCL_HANDLER(TFormProperties, FormKeyDown);
  VCL_HANDLER(TFormProperties, CheckBoxFDClick);
  VCL_HANDLER(TFormProperties, bbtnAdvAClick);
  VCL_HANDLER(TFormProperties, cbFDialingChange);
  VCL_HANDLER(TFormProperties, bbtnHelpClick);
  VCL_FIELD(edtName);
  VCL_FIELD(bbtnAdv);
  VCL_FIELD(GroupBox2);
  VCL_FIELD(edtUserName);
  VCL_FIELD(edtPassword);
  VCL_FIELD(CheckBoxP);
  VCL_FIELD(GroupBox1);
  VCL_FIELD(CheckBoxFD);
  VCL_FIELD(cbFDialing);
  VCL_FIELD(bbtnAdvA);
  VCL_FIELD(CheckBoxDefault);
  VCL_FIELD(bbtnOK);
  VCL_FIELD(bbtnCancel);
  VCL_FIELD(bbtnHelp);
  VCL_FIELD(btnSaveEntry);
  LoadFromResource("Properties.dfm");
}

void TFormProperties::FormShow(TObject*) {
  OriginalName = edtName->Text;
  CurrentName = edtName->Text;
}

void TFormProperties::FormActivate(TObject*) {
  if (Showing()) FocusAll(edtName);
}

bool TFormProperties::renameToField() {
  if (edtName->Text.IsEmpty()) {
    ShowEntryWarning(this, kEntryNameEmpty);
    FocusAll(edtName);
    return false;
  }
  const AnsiString wanted = edtName->Text;
  const DWORD r = RasRenameEntryA(nullptr, CurrentName.c_str(), wanted.c_str());
  if (r == 0 || (wanted == CurrentName && r != ERROR_INVALID_NAME && r != ERROR_ALREADY_EXISTS)) {
    CurrentName = wanted;
    return true;
  }
  FocusAll(edtName);
  edtName->Text = CurrentName;
  edtName->SelectAll();
  if (r == ERROR_INVALID_NAME)
    ShowEntryWarning(this, kNameInvalid);
  else if (r == ERROR_ALREADY_EXISTS)
    ShowEntryWarning(this, kEntryNameExists);
  else
    ShowRasFailure(this, "RasRenameEntry", r);
  return false;
}

void TFormProperties::bbtnOKClick(TObject*) {
  if (!renameToField()) return;
  const AnsiString name = edtName->Text;
  if (DWORD r = ReadEntryIntoBuf(name, NewEntrySize(true))) {
    ShowRasFailure(nullptr, "RasGetEntryProperty", r);
  } else {
    RASENTRYA* entry = EntryBuf.As<RASENTRYA>();
    if (IsWinNT()) {
      if (CheckBoxP->Checked)
        entry->dwfOptions |= RASEO_PreviewUserPw;
      else
        entry->dwfOptions &= ~RASEO_PreviewUserPw;
    }
    r = RasSetEntryPropertiesA(nullptr, name.c_str(), entry, EntryBuf.Size32(), nullptr, 0);
    if (r != 0) ShowRasFailure(this, "RasSetEntryProperties", r, " ");
  }
  if (CheckBoxDefault->Checked)
    WriteDefaultEntry(name);
  else if (WasDefault)
    WriteDefaultEntry("");
  WasDefault = false;
  const int i = cbFDialing->ItemIndex;
  const AnsiString chosen = i >= 0 ? cbFDialing->Items->Strings(i) : AnsiString();
  WriteEntrySettings(name, CheckBoxP->Checked, FirstDialSetting(CheckBoxFD->Checked, i, chosen.str()));
  FormMain->SelectName = name;
  FormMain->FormActivate(this);
  btnSaveEntryClick(this);
  ModalResult = mrOk;
}

void TFormProperties::bbtnCancelClick(TObject*) {
  const DWORD r = RasRenameEntryA(nullptr, CurrentName.c_str(), OriginalName.c_str());
  if (r != 0 && CurrentName != OriginalName) {
    ShowRasFailure(this, "RasRenameEntry", r);
  } else {
    CurrentName = OriginalName;
    // Written back unchanged, and only what was read.
    if (ReadEntryIntoBuf(OriginalName, NewEntrySize(true)) == 0)
      RasSetEntryPropertiesA(nullptr, OriginalName.c_str(), EntryBuf.As<RASENTRYA>(), EntryBuf.Size32(), nullptr, 0);
  }
  ModalResult = mrCancel;
}

void TFormProperties::bbtnAdvClick(TObject*) {
  if (!renameToField()) return;
  FormMain->Ras.EnumEntries();
  FillEntryLists(-1);
  btnSaveEntryClick(this);
  RunEntryEditor(this, edtName->Text);
  FormMain->Ras.EnumEntries();
  FillEntryLists(-1);
  if (RASDIALPARAMSA* params = FormMain->Ras.GetDialParams(FormMain->cbDialList->ItemIndex)) {
    edtUserName->Text = win32::fieldText(params->szUserName);
    edtPassword->Text = win32::fieldText(params->szPassword);
  }
}

void TFormProperties::btnSaveEntryClick(TObject*) {
  if (StoreCredentials(CurrentName, edtUserName->Text, edtPassword->Text) == CredentialsStore::Failed)
    ShowEntryBox(this, "RasSetEntryDialParams failed!", MB_ICONERROR);
}

void TFormProperties::FillEntryLists(int keep) {
  std::vector<AnsiString> all, dialUp;
  if (!ReadEntryLists(all, dialUp)) return;
  TComboBox* table = FormMain->cbDialList;
  table->Items->Clear();
  for (const AnsiString& name : all) table->Items->Add(name);
  // The entry under its name as it stands, compared exactly (IndexOf ignores the case).
  table->ItemIndex = -1;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i] == CurrentName) {
      table->ItemIndex = static_cast<int>(i);
      break;
    }
  FillFirstDialItems(cbFDialing, dialUp);
  const int count = cbFDialing->Items->Count;
  cbFDialing->ItemIndex = keep != -1 && keep <= count - 1 ? keep : count - 1;
}

void TFormProperties::FormKeyDown(TObject*, WORD& Key, TShiftState Shift) {
  switch (Key) {
    case VK_ESCAPE: Close(); return;
    case VK_RETURN: bbtnOK->Click(); return;
    case VK_F1: bbtnHelpClick(this); return;
    case VK_F5: FillEntryLists(cbFDialing->ItemIndex); return;
    default: break;
  }
  if (!Shift.Contains(ssAlt)) return;
  if (Key == 'N') FocusAll(edtName);
  if (Key == 'U') FocusAll(edtUserName);
  if (Key == 'A') FocusAll(edtPassword);
}

void TFormProperties::CheckBoxFDClick(TObject*) { FollowFirstDialBox(CheckBoxFD, cbFDialing, bbtnAdvA); }

void TFormProperties::bbtnAdvAClick(TObject*) {
  FirstDialProperties(this, cbFDialing, [this] { FillEntryLists(-1); });
}

void TFormProperties::cbFDialingChange(TObject*) {
  FirstDialChosen(this, cbFDialing, [this] { FillEntryLists(-1); });
}

void TFormProperties::bbtnHelpClick(TObject*) { ShowHelp(HELP_ENTRY_PROPERTIES); }
