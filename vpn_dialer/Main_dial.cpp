// Dialling: the dial events, the redial countdown, the connect and hang-up commands, and the
// connection poll.
#include <vector>

#include "vcl/registry.h"
#include "vpn_dialer/Dial.h"
#include "vpn_dialer/Main.h"
#include "vpn_dialer/Message3.h"
#include "vpn_dialer/Properties.h"
#include "vpn_dialer/Status.h"
#include "vpn_dialer/connpoll.h"
#include "vpn_dialer/dialing.h"
#include "vpn_dialer/settings.h"
#include "win32/buffers.h"
#include "win32/kernel32.h"
#include "win32/process.h"
#include "win32/user32.h"
#include "win32/winmm.h"

using namespace vcl;

namespace {

const char* const kConnectCaption = "&Connect";
const char* const kHangUpCaption = "&HangUp";
const char* const kRedialCaption = "&Redial";
const char* const kNoVpnText = "No Virtual Private Connection";
const char* const kVpnText = "Virtual Private Connection: ";
const char* const kConnectedLine = "Successful connection.";
const char* const kConnectedStatus = "Connected";
const char* const kDisconnectedStatus = "Disconnected";

// A redial's one-second wait is running: a further Redial click is ignored.
bool RedialWaiting = false;

AnsiString ItemText(TComboBox* box, int index) {
  if (index < 0 || index >= box->Items->Count) return AnsiString();
  return box->Items->Get(index);
}

// The entry at cbDialList.ItemIndex: the one being dialled.
AnsiString DialledName() { return ItemText(FormMain->cbDialList, FormMain->cbDialList->ItemIndex); }

// The first-dial entry named by the VPN entry's key (FirstDial 1, FDName): the first index whose
// name equals FDName exactly and whose device type is not exactly "vpn"; -1 when none. The key
// is created when missing, as the connect and hang-up commands leave it behind.
int FirstDialIndex(const AnsiString& vpnName, bool lastMatch) {
  TRegistry reg;
  reg.RootKey = HKEY_CURRENT_USER;
  int found = -1;
  if (reg.OpenKey(EntryKeyPath(vpnName), true) && FlagIsSet(reg, "FirstDial")) {
    const AnsiString fdName = ReadTextOrEmpty(reg, "FDName");
    TComboBox* names = FormMain->cbDialList;
    TComboBox* types = FormMain->cbModemType;
    for (int i = 0; i < names->Items->Count; ++i) {
      if (names->Items->Get(i) == fdName && ItemText(types, i) != RASDT_Vpn) {
        found = i;
        if (!lastMatch) break;
      }
    }
  }
  reg.CloseKey();
  return found;
}

bool ConnectionListed(const AnsiString& name) {
  TListItems* rows = FormMain->lviewConnections->Items;
  for (int i = 0; i < rows->Count(); ++i)
    if (rows->Item(i)->Caption == name) return true;
  return false;
}

// Views of the hidden table's rows (valid until the table changes).
void ReadRows(TListView* table, std::vector<ConnectionRow>& rows) {
  static const AnsiString kNone;
  rows.clear();
  TListItems* items = table->Items;
  rows.reserve(static_cast<std::size_t>(items->Count()));
  for (int i = 0; i < items->Count(); ++i) {
    TListItem* it = items->Item(i);
    TStrings* sub = it->SubItems;
    const int n = sub->Count;
    rows.push_back({it->GetCaption().str(), (n > 0 ? sub->Get(0) : kNone).str(), (n > 1 ? sub->Get(1) : kNone).str(),
                    (n > 2 ? sub->Get(2) : kNone).str()});
  }
}

// Sub-item `index` of a row, written only when it changes.
void SetSubItem(TListItem* row, int index, const AnsiString& text) {
  while (row->SubItems->Count <= index) row->SubItems->Add(AnsiString());
  if (row->SubItems->Get(index) != text) row->SubItems->Put(index, text);
}

void SetButtonCaption(TButton* button, const char* text) {
  if (button->Caption != text) button->Caption = text;
}

void SetDialingLook(const AnsiString& name) {
  FormStatus->Caption = "Connecting to " + name;
  FormStatus->LabConnName->Caption = "Connecting to " + name + "...";
  FormStatus->Image1->Visible = false;
  FormStatus->Image2->Visible = true;
  FormStatus->bbtnRedial->Enabled = false;
  FormStatus->bbtnRedial->Caption = kRedialCaption;
}

void SetErrorLook(const AnsiString& name) {
  FormStatus->Caption = "Error Connecting to " + name;
  FormStatus->Image1->Visible = true;
  FormStatus->Image2->Visible = false;
  FormStatus->bbtnRedial->Enabled = true;
}

void ShowCountdown() { FormStatus->bbtnRedial->Caption = AnsiString(kRedialCaption) + " = " + IntToStr(RedialCountdown); }

// The status bar already names the entry as the connected VPN connection.
bool AlreadyConnected(const AnsiString& name) { return FormMain->StatusBar1->SimpleText == kVpnText + name; }

void AddLine(const AnsiString& line) {
  FormMain->lboxMessages->Items->Add(line);
  FormStatus->LabStatus->Caption = line;
}

// The first-dial entry is up: dial the VPN entry in the same status window.
void ContinueWithVpnEntry(TFormMain* f) {
  f->FirstDialActive = false;
  f->cbDialList->ItemIndex = VpnEntryIndex;
  if (!f->AskCredentials()) return;
  if (!f->StartDial()) return;
  f->LoadRedialSettings(DialledName());
  RedialCount = 0;
  FormStatus->Dialing = true;
}

// The one automatic connect of the default entry, in the first tick.
void AutoConnectCheck(TFormMain* f) {
  if (!AutoConnectPending) return;
  AutoConnectPending = false;
  if (f->ListView1->Items->Count() >= 1 && DefaultRowIndex != -1 && f->btnConnect->Caption == kConnectCaption)
    f->btnConnectClick(nullptr);
}

}  // namespace

// ---- the dialling engine ----

void TFormMain::RasEventWndProc(TMessage& Message) {
  if (Message.Msg != Ras.GetDialEventMsg()) {
    SavedWindowProc(Message);
    return;
  }
  Message.Result = 0;
  if (Message.LParam != 0) {
    const int error = static_cast<int>(Message.LParam);
    AddLine("Error " + IntToStr(error) + " : " + TRasObj::GetErrorText(error));
    if (IsWin9x() && error == 645 && DialUpConnected && DialUpClassCount == 1) FormStatus->ShowAdapterWarning();
    // Read afresh: the warning's loop may have run other handlers.
    Ras.HangUp(Ras.GetEntryName(cbDialList->ItemIndex));
    SetErrorLook(DialledName());
    if (RedialCount <= RedialLimit && FormStatus->Visible) {
      RedialCountdown = RedialDelay;
      ShowCountdown();
      TimerDialing->Enabled = true;
    } else {
      FormStatus->bbtnRedial->Caption = kRedialCaption;
    }
    return;
  }
  AddLine(TRasObj::GetStateText(static_cast<int>(Message.WParam)));
  TStrings* lines = lboxMessages->Items;
  if (lines->Count == 0 || lines->Get(lines->Count - 1) != kConnectedLine) return;
  if (FirstDialActive) {
    ContinueWithVpnEntry(this);
    return;
  }
  TimerDialing->Enabled = false;
  FormStatus->Dialing = false;  // so that the close leaves the new connection up
  FormStatus->Close();
}

bool TFormMain::StartDial() {
  const int index = cbDialList->ItemIndex;
  lboxMessages->Items->Clear();
  SetDialingLook(ItemText(cbDialList, index));
  if (!Ras.Dial(index, Handle())) {
    // The refusal may come from a connection or dial of this entry made elsewhere: it is not
    // ours to hang up, and closing the window must not hang it up either.
    FormStatus->Dialing = false;
    MessageBoxA(Handle(), "Another program is dialing the selected connection.", nullptr, MB_ICONWARNING);
    return false;
  }
  return true;
}

void TFormMain::LoadRedialSettings(const AnsiString& EntryName) {
  const RedialSettings s = ReadRedialSettings(EntryName.str());
  RedialLimit = s.Limit;
  RedialDelay = s.Delay;
}

void TFormMain::TimerDialingTimer(TObject*) {
  RedialCountdown -= 1;
  ShowCountdown();
  if (RedialCountdown != 0) return;
  FormStatus->bbtnRedial->Caption = kRedialCaption;
  TimerDialing->Enabled = false;
  RedialCount += 1;
  if (RedialCount > RedialLimit) return;
  if (AlreadyConnected(DialledName())) return;
  if (StartDial()) FormStatus->Dialing = true;
}

void TFormMain::RedialNow() {
  if (RedialWaiting) return;  // redials never nest
  TimerDialing->Enabled = false;
  if (RedialCountdown == 5) {
    RedialWaiting = true;
    struct Reset {
      ~Reset() { RedialWaiting = false; }
    } reset;
    WaitWithMessages(1000, true);
  }
  const AnsiString name = DialledName();
  SetDialingLook(name);
  RedialCountdown = RedialDelay;
  RedialCount += 1;
  if (AlreadyConnected(name)) {
    TimerDialing->Enabled = false;
    return;
  }
  if (StartDial()) FormStatus->Dialing = true;
}

void TFormMain::WaitWithMessages(DWORD ms, bool pump) {
  // Waits on the clock rather than spinning on it; the unsigned difference survives the wrap
  // of the millisecond counter.
  const DWORD t0 = timeGetTime();
  for (;;) {
    const DWORD elapsed = timeGetTime() - t0;
    if (elapsed > ms) return;
    const DWORD left = ms - elapsed + 1;
    if (pump) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, left, QS_ALLINPUT);
      Application->ProcessMessages();
    } else {
      Sleep(left);
    }
  }
}

// ---- connect and hang-up ----

void TFormMain::btnConnectClick(TObject*) {
  TListItem* row = ListView1->Selected;
  if (!row || row->Index == 0) return;  // no entry row ("Make New Connection" is none)
  const AnsiString name = row->Caption;

  if (btnConnect->Caption != kConnectCaption) {
    lboxMessages->Items->Clear();
    StatusBar1->SimpleText = kNoVpnText;
    Ras.HangUp(name);
    if (!IsWin9x()) return;
    const int first = FirstDialIndex(name, false);
    const AnsiString firstName = ItemText(cbDialList, first);
    if (first < 0 || !ConnectionListed(firstName)) return;
    const AnsiString question = "Do you want to hang up the initial connection - \"" + firstName + "\" ?";
    if (MessageBoxA(Handle(), question.c_str(), "Confirmation", MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) == IDYES)
      Ras.HangUp(firstName);
    return;
  }

  if (VpnConnected) {
    const AnsiString text = "You already have a VPN connection on the system. To use \"" + name +
                            "\" to establish the VPN connection, you must disconnect that existing VPN connection.";
    MessageBoxA(Handle(), text.c_str(), "Warning", MB_ICONWARNING);
    return;
  }
  if (OsKind == 3 || OsKind == 4) {
    RoutesPending = true;
    WinExec(RasphoneCommandLine(name.str()).c_str(), SW_SHOWNORMAL);
    return;
  }

  VpnEntryIndex = cbDialList->ItemIndex;
  FirstDialActive = false;
  const int first = FirstDialIndex(name, true);
  if (first >= 0) {
    cbDialList->ItemIndex = first;
    FirstDialActive = true;
  }
  if (!FirstDialActive) cbDialList->ItemIndex = VpnEntryIndex;
  if (FirstDialActive && ConnectionListed(DialledName())) {
    // Already connected or connecting: dial the VPN entry directly.
    FirstDialActive = false;
    cbDialList->ItemIndex = VpnEntryIndex;
  }
  if (FirstDialActive) {
    const AnsiString firstName = DialledName();
    bool ask = true;
    {
      TRegistry reg;
      reg.RootKey = HKEY_CURRENT_USER;
      if (reg.OpenKey(ProgramKeyPath(), true) && reg.ValueExists("ShowMessageFirstDial") &&
          reg.GetDataType("ShowMessageFirstDial") == rdInteger)
        ask = reg.ReadInteger("ShowMessageFirstDial") == 1;
      reg.CloseKey();
    }
    if (ask) {
      FormMessage3->Label1->Caption = "To connect to \"" + name + "\", you must first be connected to \"" + firstName +
                                      "\". Do you want to connect to \"" + firstName + "\" now?";
      FormMessage3->Accepted = false;
      FormMessage3->ShowModal();
      if (!FormMessage3->Accepted) return;
    }
  }
  if (!AskCredentials()) return;
  if (!StartDial()) return;
  LoadRedialSettings(DialledName());
  RedialCount = 0;
  FormStatus->Dialing = true;
  FormStatus->ShowModal();
}

bool TFormMain::AskCredentials() {
  const int index = cbDialList->ItemIndex;
  const AnsiString name = ItemText(cbDialList, index);
  bool ask = false;
  {
    TRegistry reg;
    reg.RootKey = HKEY_CURRENT_USER;
    if (reg.OpenKeyReadOnly(EntryKeyPath(name))) ask = FlagIsSet(reg, "Prompt");
    reg.CloseKey();
  }
  if (!ask && !FirstDialActive && FormProperties->CheckBoxP->Enabled) return true;

  DialConfirmed = false;
  if (RASDIALPARAMSA* params = Ras.GetDialParams(index)) {
    FormDial->edtUserName->Text = win32::fieldText(params->szUserName);
    FormDial->edtPassword->Text = win32::fieldText(params->szPassword);
  } else {
    // Never show the credentials of the entry dialled before.
    FormDial->edtUserName->Text = "";
    FormDial->edtPassword->Text = "";
  }
  FormDial->LabConnName->Caption = name;
  FormDial->CheckBoxSP->Checked = FormDial->CheckBoxSP->Enabled;
  FormDial->ShowModal();
  return DialConfirmed;
}

// ---- the connection poll ----

void TFormMain::TimerEnumConnTimer(TObject*) {
  DialUpConnected = false;
  VpnConnected = false;
  const int n = Ras.CheckConnections(&TFormMain::OnConnectionStatus, this);
  if (n == 0 || !VpnConnected) {
    ConnectedVpnName = "";
    SetButtonCaption(btnConnect, kConnectCaption);
    StatusBar1->SimpleText = kNoVpnText;
    TListItems* rows = ListView1->Items;
    for (int i = 1; i < rows->Count(); ++i) SetSubItem(rows->Item(i), 1, kDisconnectedStatus);
    AutoConnectCheck(this);
  }
  AutoConnectPending = false;
}

void TFormMain::OnConnectionStatus(TForm* Form, const AnsiString& EntryName, DWORD State, const AnsiString& DeviceName,
                                   const AnsiString& DeviceType) {
  auto* f = static_cast<TFormMain*>(Form);
  TListItems* conns = f->lviewConnections->Items;
  std::vector<ConnectionRow> rows;
  ReadRows(f->lviewConnections, rows);
  const AnsiString stateText = TRasObj::GetStateText(static_cast<int>(State));
  const ReportPlan plan = PlanReport(rows, EntryName.str(), State, stateText.str());
  switch (plan.Change) {
    case ReportChange::Append: {
      TListItem* it = conns->Add();
      it->Caption = EntryName;
      it->SubItems->Add(stateText);
      it->SubItems->Add(DeviceName);
      it->SubItems->Add(DeviceType);
      break;
    }
    case ReportChange::Delete:
      conns->Delete(plan.Row);
      break;
    case ReportChange::RewriteName:
    case ReportChange::Rewrite: {
      TListItem* it = conns->Item(plan.Row);
      if (plan.Change == ReportChange::RewriteName) it->Caption = EntryName;
      SetSubItem(it, 0, stateText);
      SetSubItem(it, 1, DeviceName);
      SetSubItem(it, 2, DeviceType);
      break;
    }
    case ReportChange::None:
      break;
  }
  if (plan.Change != ReportChange::None) ReadRows(f->lviewConnections, rows);

  const ConnectionSummary summary = SummarizeConnections(rows);
  DialUpConnected = summary.DialUpConnected;
  VpnConnected = summary.VpnConnected;
  if (summary.LastVpnRow >= 0) {
    ConnectedVpnName = AnsiString(std::string(rows[static_cast<std::size_t>(summary.LastVpnRow)].Name));
    f->StatusBar1->SimpleText = kVpnText + ConnectedVpnName;
  }

  if (RoutesPending && OsKind == 4) {
    RoutesPending = false;
    f->TimerConnAct->Enabled = true;
  }

  TListItem* selected = f->ListView1->Selected;
  SetButtonCaption(f->btnConnect, selected && selected->Caption == ConnectedVpnName ? kHangUpCaption : kConnectCaption);

  TListItems* entries = f->ListView1->Items;
  for (int i = 1; i < entries->Count(); ++i) {
    TListItem* it = entries->Item(i);
    SetSubItem(it, 1, it->Caption == ConnectedVpnName ? kConnectedStatus : kDisconnectedStatus);
  }
  AutoConnectCheck(f);
}
