// The refresh of the main window, the connection list, its sorting and the delete command,
// and the first-activation checks the first refresh makes.
#include <algorithm>

#include "vcl/dialogs.h"
#include "vpn_dialer/Dial.h"
#include "vpn_dialer/Main.h"
#include "vpn_dialer/Message1.h"
#include "vpn_dialer/Message2.h"
#include "vpn_dialer/Properties.h"
#include "vpn_dialer/Wizard.h"
#include "vpn_dialer/prereq.h"
#include "vpn_dialer/settings.h"
#include "win32/buffers.h"
#include "win32/sysinfo.h"

using namespace vcl;

namespace {

constexpr const char* kVpn = "vpn";

void showRasError(HWND owner, const char* format, DWORD code) {
  MessageBoxA(owner, AnsiString::Format(format, static_cast<int>(code)).c_str(), nullptr, MB_ICONERROR);
}

// The first index whose item equals `text` exactly, -1 when none.
int exactIndex(TStrings* items, const AnsiString& text) {
  for (int i = 0; i < items->Count; ++i)
    if (items->Get(i) == text) return i;
  return -1;
}

// DefaultEntry as a refresh reads it: a value of another type reads as the empty text.
AnsiString defaultEntryOrEmpty() {
  try {
    return ReadDefaultEntry();
  } catch (const Exception&) {
    return AnsiString();
  }
}

}  // namespace

// Reads the RAS devices into DeviceBuf and cbModem; cbModem's selection is the last "vpn"
// device. A failing read leaves both as they were, with a box when `report` is set.
static void enumerateDevices(TFormMain* form, bool report) {
  RasBlock block;
  RasListRead r = ReadDevices(block);
  if (!r.ok()) {
    if (report) showRasError(form->Handle(), "RasEnumDevices failed: %d ", r.result);
    return;
  }
  DeviceBuf.Swap(block);
  form->cbModem->Items->Clear();
  form->cbModem->ItemIndex = -1;
  for (DWORD i = 0; i < r.count; ++i) {
    const RASDEVINFOA* d = DeviceBuf.Record<RASDEVINFOA>(i);
    form->cbModem->Items->Add(AnsiString(win32::fieldText(d->szDeviceName)));
    if (win32::fieldText(d->szDeviceType) == kVpn) form->cbModem->ItemIndex = static_cast<int>(i);
  }
}

void TFormMain::FormActivate(TObject* Sender) {
  if (FirstActivation) {
    FirstActivation = false;
    if (!RunFirstActivationChecks()) return;
  }

  enumerateDevices(this, true);
  const bool haveDevice = cbModem->ItemIndex != -1;
  btnEdit->Enabled = haveDevice;
  btnConnect->Enabled = haveDevice;

  RasListRead names = ReadEntryNames(EntryNameBuf);
  if (names.probe != 0 && names.probe != ERROR_BUFFER_TOO_SMALL) {
    ListView1Click(Sender);
    return;
  }
  if (!names.ok()) {
    showRasError(nullptr, "RasEnumEntries failed: %d", names.result);
    ListView1Click(Sender);
    return;
  }
  // Only now, so that TRasObj and the tables describe the same phone book by the same index.
  Ras.EnumEntries();

  ListView1->Items->BeginUpdate();
  ListView1->Items->Clear();
  cbDialList->Items->Clear();
  cbModemType->Items->Clear();
  cbHost->Items->Clear();

  if (names.count > 0) {
    RasSizeProbe probe = ProbeEntrySize(EntryNameBuf.Record<RASENTRYNAMEA>(0)->szEntryName);
    if (probe.result != ERROR_BUFFER_TOO_SMALL) showRasError(nullptr, "RasGetEntryProperty failed: %d", probe.result);
    const DWORD size = std::max<DWORD>(probe.size, sizeof(RASENTRYA));
    EntryBuf.Reset(size);
    EntryBuf.As<RASENTRYA>()->dwSize = size;
  }
  for (DWORD i = 0; i < names.count; ++i) {
    const AnsiString name(win32::fieldText(EntryNameBuf.Record<RASENTRYNAMEA>(i)->szEntryName));
    cbDialList->Items->Add(name);
    // Each read starts from a clean record: a failed read never shows the previous entry's data.
    const DWORD size = EntryBuf.Size32();
    EntryBuf.Reset(size);
    RASENTRYA* entry = EntryBuf.As<RASENTRYA>();
    entry->dwSize = size;
    DWORD stated = size;
    DWORD r = RasGetEntryPropertiesA(nullptr, name.c_str(), entry, &stated, nullptr, nullptr);
    if (r != 0) {
      showRasError(nullptr, "RasGetEntryProperty failed: %d", r);
      cbModemType->Items->Add("");
      cbHost->Items->Add("");
      continue;
    }
    cbModemType->Items->Add(AnsiString(win32::fieldText(entry->szDeviceType)));
    cbHost->Items->Add(AnsiString(win32::fieldText(entry->szLocalPhoneNumber)));
  }

  DefaultEntryName = defaultEntryOrEmpty();

  TListItem* row = ListView1->Items->Add();
  row->Caption = NEW_CONNECTION_ROW;
  row->ImageIndex = 2;
  row->SubItems->Add("");
  row->SubItems->Add("");
  DefaultRowIndex = -1;
  for (int i = 0; i < cbDialList->Items->Count; ++i) {
    if (cbModemType->Items->Get(i) != kVpn) continue;
    row = ListView1->Items->Add();
    row->Caption = cbDialList->Items->Get(i);
    row->SubItems->Add(cbHost->Items->Get(i));
    row->SubItems->Add(row->Caption == ConnectedVpnName ? "Connected" : "Disconnected");
    if (row->Caption == DefaultEntryName) {
      row->ImageIndex = 1;
      DefaultRowIndex = ListView1->Items->Count() - 1;
    } else {
      row->ImageIndex = 0;
    }
  }

  bool matched = false;
  for (int i = 0; i < ListView1->Items->Count(); ++i) {
    TListItem* it = ListView1->Items->Item(i);
    const bool select = it->Caption == SelectName;
    it->Selected = select;
    matched = matched || select;
  }
  if (!matched) ListView1->Items->Item(0)->Selected = true;
  ListView1->Items->EndUpdate();

  ListView1Click(Sender);
  ListView1->CustomSort(&TFormMain::CompareRows, 0);
}

void TFormMain::ListView1Click(TObject*) {
  TListItem* selected = ListView1->Selected;
  if (selected && selected->Index != 0) {
    SelectName = selected->Caption;
    btnRemove->Enabled = true;
    const bool haveDevice = cbModem->ItemIndex != -1;
    btnEdit->Enabled = haveDevice;
    btnConnect->Enabled = haveDevice;
    const int index = exactIndex(cbDialList->Items, selected->Caption);
    if (index != -1) cbDialList->ItemIndex = index;
    if (RASDIALPARAMSA* p = Ras.GetDialParams(cbDialList->ItemIndex)) {
      editUserName->Text = AnsiString(win32::fieldText(p->szUserName));
      editPassword->Text = AnsiString(win32::fieldText(p->szPassword));
    } else {
      editUserName->Text = "";
      editPassword->Text = "";
    }
    return;
  }
  SelectName = "";
  btnRemove->Enabled = false;
  btnEdit->Enabled = false;
  btnConnect->Enabled = false;
  editUserName->Text = "";
  editPassword->Text = "";
}

void TFormMain::ListView1DblClick(TObject* Sender) {
  TListItem* selected = ListView1->Selected;
  if (!selected) return;
  if (selected->Index == 0)
    btnAddClick(Sender);
  else
    btnConnectClick(Sender);
}

void TFormMain::ListView1KeyDown(TObject* Sender, WORD& Key, TShiftState) {
  if (Key == VK_RETURN) {
    ListView1DblClick(Sender);
  } else if (Key == VK_DELETE) {
    TListItem* selected = ListView1->Selected;
    if (selected && selected->Index != 0) btnRemoveClick(Sender);
  }
}

void TFormMain::ListView1KeyUp(TObject* Sender, WORD& Key, TShiftState) {
  if (Key != VK_RETURN && Key != VK_ESCAPE) ListView1Click(Sender);
}

void TFormMain::ListView1ColumnClick(TObject*, TListColumn* Column) {
  SortColumn = Column->Index;
  if (SortColumn == 0)
    SortNameAscending = !SortNameAscending;
  else
    SortOtherAscending = !SortOtherAscending;
  ListView1->CustomSort(&TFormMain::CompareRows, 0);
}

int TFormMain::CompareRows(LPARAM Item1, LPARAM Item2, LPARAM) {
  auto* a = reinterpret_cast<TListItem*>(Item1);
  auto* b = reinterpret_cast<TListItem*>(Item2);
  const bool newA = a->Caption == NEW_CONNECTION_ROW;
  const bool newB = b->Caption == NEW_CONNECTION_ROW;
  if (newA && newB) return 0;
  if (newA) return -1;
  if (newB) return 1;
  int c = 0;
  if (SortColumn == 0) {
    c = CompareText(a->Caption, b->Caption);
  } else {
    const int sub = SortColumn - 1;
    const AnsiString x = sub < a->SubItems->Count ? a->SubItems->Get(sub) : AnsiString();
    const AnsiString y = sub < b->SubItems->Count ? b->SubItems->Get(sub) : AnsiString();
    c = CompareText(x, y);
  }
  const bool ascending = SortColumn == 0 ? SortNameAscending : SortOtherAscending;
  return ascending ? c : -c;
}

void TFormMain::btnRemoveClick(TObject*) {
  TListItem* selected = ListView1->Selected;
  if (!selected || selected->Index == 0) return;
  const AnsiString name = selected->Caption;
  MessageBeep(MB_ICONQUESTION);
  if (MessageDlg(AnsiString::Format("Are you sure you want to delete the connection named '%s'?", name.c_str()),
                 mtConfirmation, mbOKCancel, 0) != mrOk)
    return;
  const DWORD r = RasDeleteEntryA(nullptr, name.c_str());
  if (r != 0) showRasError(Handle(), "RasDeleteEntry failed: %d ", r);
  // An entry that still exists keeps its settings; one that is gone (623) loses them.
  if (r == 0 || r == ERROR_CANNOT_FIND_PHONEBOOK_ENTRY) {
    if (DefaultEntryName == name) WriteDefaultEntry("");
    DeleteEntryKey(name);
  }
  FormActivate(this);
}

bool TFormMain::RunFirstActivationChecks() {
  char user[32] = {};
  DWORD size = sizeof user;
  if (!GetUserNameA(user, &size)) {
    // Without the Windows user name every dial asks for user name and password, and no
    // password is offered for saving.
    FormProperties->edtPassword->Enabled = false;
    FormProperties->edtPassword->Color = clMenu;
    FormProperties->CheckBoxP->Checked = true;
    FormProperties->CheckBoxP->Enabled = false;
    FormProperties->CheckBoxP->Color = clMenu;
    FormWizard->CheckBoxP->Checked = true;
    FormWizard->CheckBoxP->Enabled = false;
    FormWizard->CheckBoxP->Color = clMenu;
    FormDial->CheckBoxSP->Enabled = false;
  }
  if (!IsWin9x()) return true;

  enumerateDevices(this, false);
  if (cbModem->ItemIndex == -1) {
    FormMessage2->ShowModal();
    Close();
    return false;
  }
  DialUpClasses classes = FindDialUpClasses();
  DialUpClassCount = classes.count;
  DialUpClassKey1 = classes.key1;
  DialUpClassKey2 = classes.key2;
  if (DialUpClassCount < 1) {
    FormMessage2->ShowModal();
    Close();
    return false;
  }
  if (!TcpIpBoundToDialUpAdapter(DialUpClassKey1, DialUpClassKey2)) {
    FormMessage1->ShowModal();
    Close();
    return false;
  }
  return true;
}
