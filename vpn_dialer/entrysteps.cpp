#include "vpn_dialer/entrysteps.h"

#include <algorithm>

#include "vcl/registry.h"
#include "vpn_dialer/Main.h"
#include "vpn_dialer/settings.h"
#include "win32/buffers.h"
#include "win32/rasapi32.h"
#include "win32/user32.h"

using namespace vcl;

void FocusAll(TEdit* edit) {
  if (!edit->CanFocus()) return;
  edit->SetFocus();
  edit->SelectAll();
}

void FollowFirstDialBox(TCheckBox* box, TComboBox* list, TControl* button) {
  list->Enabled = box->Checked;
  button->Enabled = box->Checked;
}

void FirstDialProperties(TForm* owner, TComboBox* list, const std::function<void()>& refill) {
  const int i = list->ItemIndex;
  if (i > 0) {
    RunEntryEditor(owner, list->Items->Strings(i));
  } else if (i == 0 && RunNewEntryDialog(owner)) {
    refill();
  }
}

void FirstDialChosen(TForm* owner, TComboBox* list, const std::function<void()>& refill) {
  if (list->ItemIndex == 0 && RunNewEntryDialog(owner)) refill();
}

std::vector<std::string> ItemTexts(const TStrings* items) {
  std::vector<std::string> out;
  for (int i = 0; i < items->GetCount(); ++i) out.push_back(items->Get(i).str());
  return out;
}

void ShowEntryBox(TForm* owner, const AnsiString& text, UINT icon) {
  MessageBoxA(owner ? owner->Handle() : nullptr, text.c_str(), nullptr, MB_OK | icon);
}

void ShowEntryWarning(TForm* owner, const char* text) { ShowEntryBox(owner, text, MB_ICONWARNING); }

void ShowRasFailure(TForm* owner, const char* call, DWORD error, const char* tail) {
  ShowEntryBox(owner, AnsiString(call) + " failed: " + IntToStr(error) + tail, MB_ICONERROR);
}

DWORD ReadEntryIntoBuf(const AnsiString& entryName, DWORD reportedSize) {
  const DWORD size = std::max<DWORD>(reportedSize, sizeof(RASENTRYA));
  EntryBuf.Reset(size);
  EntryBuf.As<RASENTRYA>()->dwSize = size;
  DWORD have = EntryBuf.Size32();
  DWORD r = RasGetEntryPropertiesA(nullptr, entryName.c_str(), EntryBuf.As<RASENTRYA>(), &have, nullptr, nullptr);
  if (r != 0) {
    EntryBuf.Reset(size);  // nothing of a failed read is ever taken for the entry
    EntryBuf.As<RASENTRYA>()->dwSize = size;
  }
  return r;
}

DWORD NewEntrySize(bool report) {
  RasSizeProbe probe = ProbeEntrySize("");
  if (report && probe.result != ERROR_BUFFER_TOO_SMALL) ShowRasFailure(nullptr, "RasGetEntryProperty", probe.result);
  return probe.result == ERROR_BUFFER_TOO_SMALL ? probe.size : 0;
}

bool ReadEntryLists(std::vector<AnsiString>& all, std::vector<AnsiString>& dialUp) {
  RasListRead read = ReadEntryNames(EntryNameBuf);
  if (read.probe != 0 && read.probe != ERROR_BUFFER_TOO_SMALL) return false;
  if (!read.ok()) {
    ShowRasFailure(nullptr, "RasEnumEntries", read.result);
    return false;
  }
  std::vector<AnsiString> names;
  for (DWORD i = 0; i < read.count; ++i)
    names.push_back(win32::fieldText(EntryNameBuf.Record<RASENTRYNAMEA>(i)->szEntryName));
  DWORD size = 0;
  if (!names.empty()) {
    RasSizeProbe probe = ProbeEntrySize(names.front().c_str());
    if (probe.result != ERROR_BUFFER_TOO_SMALL) ShowRasFailure(nullptr, "RasGetEntryProperty", probe.result);
    size = probe.result == ERROR_BUFFER_TOO_SMALL ? probe.size : 0;
  }
  all.clear();
  dialUp.clear();
  for (const AnsiString& name : names) {
    all.push_back(name);
    if (DWORD r = ReadEntryIntoBuf(name, size)) {
      ShowRasFailure(nullptr, "RasGetEntryProperty", r);
      continue;
    }
    if (!SameText(win32::fieldText(EntryBuf.As<RASENTRYA>()->szDeviceType), RASDT_Vpn)) dialUp.push_back(name);
  }
  return true;
}

void FillFirstDialItems(TComboBox* list, const std::vector<AnsiString>& dialUp) {
  list->Items->Clear();
  list->Items->Add(NEW_CONNECTION_ROW);
  for (const AnsiString& name : dialUp) list->Items->Add(name);
}

bool RunNewEntryDialog(TForm* owner) { return RasCreatePhonebookEntryA(owner->Handle(), nullptr) == 0; }

void RunEntryEditor(TForm* owner, const AnsiString& entryName) {
  RasEditPhonebookEntryA(owner->Handle(), nullptr, entryName.c_str());
}

void WriteEntrySettings(const AnsiString& entryName, bool prompt, const FirstDialValues& firstDial) {
  TRegistry reg;
  reg.RootKey = HKEY_CURRENT_USER;
  if (!reg.OpenKey(EntryKeyPath(entryName), true)) return;
  reg.WriteInteger("Prompt", prompt ? 1 : 0);
  reg.WriteInteger("FirstDial", static_cast<int>(firstDial.firstDial));
  reg.WriteString("FDName", firstDial.fdName);
}

EntrySettings ReadEntrySettings(const AnsiString& entryName) {
  EntrySettings s;
  TRegistry reg;
  reg.RootKey = HKEY_CURRENT_USER;
  if (!reg.OpenKey(EntryKeyPath(entryName), true)) return s;
  s.prompt = FlagIsSet(reg, "Prompt");
  s.firstDial = FlagIsSet(reg, "FirstDial");
  s.fdName = ReadTextOrEmpty(reg, "FDName");
  return s;
}

CredentialsStore StoreCredentials(const AnsiString& entryName, const AnsiString& userName, const AnsiString& password) {
  const int index = FormMain->cbDialList->ItemIndex;
  if (index < 0 || index >= FormMain->cbDialList->Items->Count) return CredentialsStore::NotStored;
  if (FormMain->cbDialList->Items->Strings(index) != entryName) return CredentialsStore::NotStored;
  if (FormMain->Ras.GetEntryName(index) != entryName) return CredentialsStore::NotStored;
  RASDIALPARAMSA* params = FormMain->Ras.GetDialParams(index);
  if (!params) return CredentialsStore::NotStored;
  PutCredentials(*params, userName.str(), password.str());
  return FormMain->Ras.SaveDialParams(index, false) ? CredentialsStore::Stored : CredentialsStore::Failed;
}
