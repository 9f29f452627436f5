#include "vpn_dialer/Rasclass.h"

#include <cstring>

#include "win32/buffers.h"
#include "win32/kernel32.h"
#include "win32/user32.h"

using namespace vcl;

namespace {

// The entry list as far as the first block goes; a longer phone book is read whole through
// the size RAS reports.
constexpr DWORD kEntryNameRecords = 30;

}  // namespace

TRasObj::TRasObj() : ConnectedNames(std::make_unique<TStringList>()) {
  EnumDevices();
  EnumEntries();
  DialEventMsg = RegisterWindowMessageA("RasDialEvent");
  if (DialEventMsg == 0) DialEventMsg = WM_RASDIALEVENT;
}

TRasObj::~TRasObj() = default;

void TRasObj::EnumDevices() {
  DeviceCount = 0;
  RasListRead r = ReadDevices(Devices);
  if (!r.ok() || r.count == 0) {
    Devices.Release();
    return;
  }
  DeviceCount = static_cast<int>(r.count);
}

void TRasObj::EnumEntries() {
  EntryCount = 0;
  Entries.Release();
  DialParams.Release();
  EntryRead.clear();
  RasListRead r = ReadEntryNames(EntryNames, kEntryNameRecords);
  if (!r.ok() || r.count == 0) {
    Entries.Release();
    DialParams.Release();
    return;
  }
  const int n = static_cast<int>(r.count);
  Entries.Reset(static_cast<std::size_t>(n) * sizeof(RASENTRYA));
  DialParams.Reset(static_cast<std::size_t>(n) * sizeof(RASDIALPARAMSA));
  EntryRead.assign(static_cast<std::size_t>(n), false);
  for (int i = 0; i < n; ++i) {
    const char* name = EntryNames.Record<RASENTRYNAMEA>(i)->szEntryName;
    RASENTRYA* entry = Entries.Record<RASENTRYA>(i);
    bool read = false;
    // One retry, stating the structure's size again (never a size RAS reported back).
    for (int attempt = 0; attempt < 2 && !read; ++attempt) {
      std::memset(entry, 0, sizeof *entry);
      entry->dwSize = sizeof(RASENTRYA);
      DWORD size = sizeof(RASENTRYA);
      read = RasGetEntryPropertiesA(nullptr, name, entry, &size, nullptr, nullptr) == 0;
    }
    // An unreadable entry keeps its place, so that the index stays the phone book's.
    if (!read) std::memset(entry, 0, sizeof *entry);
    EntryRead[static_cast<std::size_t>(i)] = read;

    RASDIALPARAMSA* params = DialParams.Record<RASDIALPARAMSA>(i);
    params->dwSize = sizeof(RASDIALPARAMSA);
    win32::putField(params->szEntryName, win32::fieldText(EntryNames.Record<RASENTRYNAMEA>(i)->szEntryName));
    BOOL hasPassword = FALSE;
    if (RasGetEntryDialParamsA(nullptr, params, &hasPassword) != 0) {
      std::memset(params->szUserName, 0, sizeof params->szUserName);
      std::memset(params->szPassword, 0, sizeof params->szPassword);
      std::memset(params->szDomain, 0, sizeof params->szDomain);
    }
  }
  EntryCount = n;
}

RASENTRYA* TRasObj::GetEntry(int index) {
  if (index < 0 || index >= EntryCount || !EntryRead[static_cast<std::size_t>(index)]) return nullptr;
  return Entries.Record<RASENTRYA>(static_cast<std::size_t>(index));
}

RASDIALPARAMSA* TRasObj::GetDialParams(int index) {
  if (index < 0 || index >= EntryCount) return nullptr;
  return DialParams.Record<RASDIALPARAMSA>(static_cast<std::size_t>(index));
}

AnsiString TRasObj::GetEntryName(int index) const {
  if (index < 0 || index >= EntryCount) return AnsiString();
  return AnsiString(win32::fieldText(EntryNames.Record<RASENTRYNAMEA>(static_cast<std::size_t>(index))->szEntryName));
}

bool TRasObj::SaveDialParams(int index, bool removePassword) {
  RASDIALPARAMSA* params = GetDialParams(index);
  if (!params) return false;
  return RasSetEntryDialParamsA(nullptr, params, removePassword ? TRUE : FALSE) == 0;
}

bool TRasObj::Dial(int index, HWND notifier) {
  RASDIALPARAMSA* params = GetDialParams(index);
  if (!params) return false;
  HRASCONN connection = 0;
  if (RasDialA(nullptr, nullptr, params, RASDIAL_NOTIFIER_HWND, notifier, &connection) == 0) return true;
  // A dial refused after it took a port hands back that port's handle: free it, and only it
  // (hanging up by name would end a connection of the entry that someone else made).
  if (connection != 0) RasHangUpA(connection);
  return false;
}

bool TRasObj::HangUp(const AnsiString& entryName) {
  HRASCONN connection = 0;
  if (!FindConnection(entryName, connection)) return false;
  return RasHangUpA(connection) == 0;
}

bool TRasObj::FindConnection(const AnsiString& entryName, HRASCONN& connection) {
  RasBlock block;
  RasListRead r = ReadConnections(block);
  bool found = false;
  for (DWORD i = 0; i < r.count; ++i) {
    const RASCONNA* c = block.Record<RASCONNA>(i);
    if (lstrcmpiA(win32::fieldText(c->szEntryName).c_str(), entryName.c_str()) == 0) {
      connection = c->hrasconn;
      found = true;
    }
  }
  return found;
}

int TRasObj::CheckConnections(TConnectionReport report, TForm* form) {
  // A report may run a modal loop whose ticks poll again: that later poll has the newer
  // picture, so this one stops reporting and leaves ConnectedNames to it.
  const unsigned poll = ++PollCount;
  RasBlock block;
  RasListRead r = ReadConnections(block);
  // An enumeration that cannot be made says nothing about which connections went away.
  if (!r.ok()) return 0;
  TStringList current;
  for (DWORD i = 0; i < r.count; ++i) {
    const RASCONNA* c = block.Record<RASCONNA>(i);
    RASCONNSTATUSA status{};
    status.dwSize = sizeof status;
    if (RasGetConnectStatusA(c->hrasconn, &status) != 0) continue;
    AnsiString name(win32::fieldText(c->szEntryName));
    report(form, name, status.rasconnstate, AnsiString(win32::fieldText(status.szDeviceName)),
           AnsiString(win32::fieldText(status.szDeviceType)));
    if (PollCount != poll) return static_cast<int>(r.count);
    current.Add(name);
  }
  for (int i = 0; i < ConnectedNames->Count; ++i) {
    const AnsiString name = ConnectedNames->Get(i);  // a copy: a nested poll may replace the list
    bool still = false;
    for (int j = 0; j < current.Count && !still; ++j) still = lstrcmpiA(current.Get(j).c_str(), name.c_str()) == 0;
    if (!still) {
      report(form, name, RASCS_Disconnected, AnsiString(), AnsiString());
      if (PollCount != poll) return static_cast<int>(r.count);
    }
  }
  ConnectedNames->Assign(current);
  return static_cast<int>(r.count);
}

AnsiString TRasObj::GetStateText(int state) {
  switch (state) {
    case RASCS_OpenPort: return "Opening the port...";
    case RASCS_PortOpened: return "Port has been opened successfully";
    case RASCS_ConnectDevice: return "Connecting to the device...";
    case RASCS_DeviceConnected: return "The device has connected successfully.";
    case RASCS_AllDevicesConnected: return "All devices in the device chain have successfully connected.";
    case RASCS_Authenticate: return "Verify your user name and password...";
    case RASCS_AuthNotify: return "An authentication event has occurred.";
    case RASCS_AuthRetry: return "Requested another validation attempt with a new user.";
    case RASCS_AuthCallback: return "Server has requested a callback number.";
    case RASCS_AuthChangePassword: return "The client has requested to change the password";
    case RASCS_AuthProject: return "Registering your computer on the network...";
    case RASCS_AuthLinkSpeed: return "The link-speed calculation phase is starting...";
    case RASCS_AuthAck: return "An authentication request is being acknowledged.";
    case RASCS_ReAuthenticate: return "Reauthentication (after callback) is starting. ";
    case RASCS_Authenticated: return "Authenticated.";
    case RASCS_PrepareForCallback: return "The line is about to disconnect for callback.";
    case RASCS_WaitForModemReset: return "Delaying to give the modem time to reset for callback.";
    case RASCS_WaitForCallback: return "Waiting for an incoming call from server.";
    case RASCS_Projected: return "Projection result information is available.";
    case RASCS_StartAuthentication: return "User authentication is being initiated or retried.";
    case RASCS_CallbackComplete: return "Client has been called back and is about to resume authentication.";
    case RASCS_LogonNetwork: return "Logging on to the network...";
    case RASCS_SubEntryConnected: return "Subentry has been connected";
    case RASCS_SubEntryDisconnected: return "Subentry has been disconnected";
    case RASCS_Interactive: return "Terminal state supported by RASPHONE.EXE.";
    case RASCS_RetryAuthentication: return "Retry authentication state supported by RASPHONE.EXE.";
    case RASCS_CallbackSetByCaller: return "Callback state supported by RASPHONE.EXE.";
    case RASCS_PasswordExpired: return "Change password state supported by RASPHONE.EXE.";
    case RASCS_Connected: return "Successful connection.";
    case RASCS_Disconnected: return "Disconnected";
    default: return AnsiString();
  }
}

AnsiString TRasObj::GetErrorText(int code) {
  if (code == 0) return AnsiString();
  char text[512] = {};
  if (RasGetErrorStringA(static_cast<UINT>(code), text, sizeof text) != 0) return AnsiString();
  return AnsiString(win32::fieldText(text));
}
