#include "win32/rasapi32.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "host/clock.h"
#include "host/files.h"
#include "host/launcher.h"
#include "host/net.h"
#include "host/ras_store.h"
#include "host/root.h"
#include "win32/buffers.h"
#include "win32/faults.h"
#include "win32/user32.h"

namespace {

namespace store = host::ras;
using store::Entry;


using win32::fieldText;
using win32::fits;
using win32::putField;

RASIPADDR toAddr(const std::array<std::uint8_t, 4>& a) { return RASIPADDR{a[0], a[1], a[2], a[3]}; }
std::array<std::uint8_t, 4> fromAddr(const RASIPADDR& a) { return {a.a, a.b, a.c, a.d}; }

void toStruct(const Entry& e, RASENTRYA& r) {
  std::memset(&r, 0, sizeof r);
  r.dwSize = sizeof(RASENTRYA);
  r.dwfOptions = e.options;
  r.dwCountryID = e.countryId;
  r.dwCountryCode = e.countryCode;
  putField(r.szAreaCode, e.areaCode);
  putField(r.szLocalPhoneNumber, e.phoneNumber);
  r.dwAlternateOffset = e.alternateOffset;
  r.ipaddr = toAddr(e.ip);
  r.ipaddrDns = toAddr(e.dns);
  r.ipaddrDnsAlt = toAddr(e.dnsAlt);
  r.ipaddrWins = toAddr(e.wins);
  r.ipaddrWinsAlt = toAddr(e.winsAlt);
  r.dwFrameSize = e.frameSize;
  r.dwfNetProtocols = e.netProtocols;
  r.dwFramingProtocol = e.framingProtocol;
  putField(r.szScript, e.script);
  putField(r.szAutodialDll, e.autodialDll);
  putField(r.szAutodialFunc, e.autodialFunc);
  putField(r.szDeviceType, e.deviceType);
  putField(r.szDeviceName, e.deviceName);
  putField(r.szX25PadType, e.x25PadType);
  putField(r.szX25Address, e.x25Address);
  putField(r.szX25Facilities, e.x25Facilities);
  putField(r.szX25UserData, e.x25UserData);
  r.dwChannels = e.channels;
  r.dwReserved1 = e.reserved1;
  r.dwReserved2 = e.reserved2;
}

Entry fromStruct(const std::string& name, const RASENTRYA& r) {
  Entry e;
  e.name = name;
  e.options = r.dwfOptions;
  e.countryId = r.dwCountryID;
  e.countryCode = r.dwCountryCode;
  e.areaCode = fieldText(r.szAreaCode);
  e.phoneNumber = fieldText(r.szLocalPhoneNumber);
  e.alternateOffset = r.dwAlternateOffset;
  e.ip = fromAddr(r.ipaddr);
  e.dns = fromAddr(r.ipaddrDns);
  e.dnsAlt = fromAddr(r.ipaddrDnsAlt);
  e.wins = fromAddr(r.ipaddrWins);
  e.winsAlt = fromAddr(r.ipaddrWinsAlt);
  e.frameSize = r.dwFrameSize;
  e.netProtocols = r.dwfNetProtocols;
  e.framingProtocol = r.dwFramingProtocol;
  e.script = fieldText(r.szScript);
  e.autodialDll = fieldText(r.szAutodialDll);
  e.autodialFunc = fieldText(r.szAutodialFunc);
  e.deviceType = fieldText(r.szDeviceType);
  e.deviceName = fieldText(r.szDeviceName);
  e.x25PadType = fieldText(r.szX25PadType);
  e.x25Address = fieldText(r.szX25Address);
  e.x25Facilities = fieldText(r.szX25Facilities);
  e.x25UserData = fieldText(r.szX25UserData);
  e.channels = r.dwChannels;
  e.reserved1 = r.dwReserved1;
  e.reserved2 = r.dwReserved2;
  return e;
}

// What an empty entry name reads: the settings a new entry starts with.
Entry newEntryDefaults() {
  Entry e;
  e.options = RASEO_RemoteDefaultGateway | RASEO_IpHeaderCompression | RASEO_ModemLights | RASEO_SwCompression;
  e.netProtocols = RASNP_Ip;
  e.framingProtocol = RASFP_Ppp;
  return e;
}

// Finds an entry by name (without regard to case). Returns 0 or the error.
DWORD findEntry(const std::string& name, Entry& out) {
  std::shared_ptr<const std::vector<Entry>> list = store::entries();
  for (const Entry& e : *list)
    if (store::sameName(e.name, name)) {
      out = e;
      return 0;
    }
  return ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;
}

// Runs a call's body; phone-book and file failures become the RAS error codes.
template <class F>
DWORD guarded(F&& body) {
  try {
    return body();
  } catch (const store::PhonebookError& e) {
    return e.code();
  } catch (const host::FileError&) {
    return ERROR_CANNOT_WRITE_PHONEBOOK;
  }
}

// ---- dialling ----

struct ActiveDial {
  HWND notifier = nullptr;
  UINT message = 0;
  std::string entry;
  std::vector<store::DialStep> steps;
  size_t next = 0;
  host::Millis due = 0;  // when the last step fell due: the next one's delay counts from it
  host::Clock::EventId event = 0;
};

struct Dials {
  std::mutex mu;
  std::map<HRASCONN, ActiveDial> active;
};

Dials& dials() {
  static Dials d;
  return d;
}

// Dials of a root that was replaced (a test's fresh root) are forgotten; their clock events
// went with the clock's reset.
void forgetDials() {
  std::lock_guard<std::mutex> g(dials().mu);
  dials().active.clear();
}

// At start: forget dials with the root, and be the dialer behind "rasphone.exe -d".
struct RasSetup {
  RasSetup() {
    host::onRootReset(&forgetDials);
    host::setRasDialer([](const std::string& entry) -> std::uint32_t { return rasapi::dialEntry(entry); });
  }
} rasSetup;

int freeLink(const std::vector<store::Connection>& list) {
  for (int link = 0;; ++link)
    if (std::none_of(list.begin(), list.end(), [&](const store::Connection& c) { return c.link == link; }))
      return link;
}

// Applies one step to the shared table. False when the connection is gone (hung up).
bool applyStep(HRASCONN h, const std::string& entry, const store::DialStep& step) {
  bool found = false;
  int upLink = -1, downLink = -1;
  std::uint32_t address = 0;
  store::modifyConnections([&](std::vector<store::Connection>& list, std::uint32_t&) {
    auto it = std::find_if(list.begin(), list.end(), [&](const store::Connection& c) { return c.handle == h; });
    if (it == list.end()) return false;
    found = true;
    if (step.state == RASCS_Disconnected) {
      downLink = it->link;
      list.erase(it);
      return true;
    }
    it->state = step.state;
    it->error = step.error;
    if (step.error) it->pid = 0;  // the dial is over; the caller hangs the port up
    if (step.state == RASCS_Connected && !step.error && it->link < 0) {
      it->pid = 0;
      it->link = freeLink(list);
      it->address = store::dialAddress(entry, it->link);
      upLink = it->link;
      address = it->address;
    }
    return true;
  });
  if (upLink >= 0) host::net::setPppAdapter(static_cast<unsigned>(upLink), address);
  if (downLink >= 0) host::net::clearPppAdapter(static_cast<unsigned>(downLink));
  return found;
}

bool finalStep(const store::DialStep& s) { return s.error != 0 || s.state == RASCS_Disconnected; }

void runStep(HRASCONN h);

// Each step's delay counts from the time the step before it was due, not from when it ran,
// so that a script keeps its times whichever thread moves the clock past its steps.
void scheduleNext(HRASCONN h, ActiveDial& d) {
  d.due += d.steps[d.next].delay;
  d.event = host::Clock::instance().schedule(d.due, [h] { runStep(h); });
}

void runStep(HRASCONN h) {
  ActiveDial d;
  store::DialStep step;
  {
    Dials& ds = dials();
    std::lock_guard<std::mutex> g(ds.mu);
    auto it = ds.active.find(h);
    if (it == ds.active.end()) return;
    d = it->second;
    step = d.steps[d.next];
  }
  bool alive = false;
  try {
    alive = applyStep(h, d.entry, step);
  } catch (const std::exception&) {
    alive = false;
  }
  bool more = false;
  {
    Dials& ds = dials();
    std::lock_guard<std::mutex> g(ds.mu);
    auto it = ds.active.find(h);
    if (it == ds.active.end()) return;  // hung up meanwhile
    more = alive && !finalStep(step) && it->second.next + 1 < it->second.steps.size();
    if (!more) ds.active.erase(it);
  }
  // The step is posted before the next one is scheduled: another thread may move the clock past
  // the next step at once, and the window must get the states in the order they were reached.
  if (alive && d.notifier) PostMessageA(d.notifier, d.message, step.state, static_cast<LPARAM>(step.error));
  if (!more) return;
  Dials& ds = dials();
  std::lock_guard<std::mutex> g(ds.mu);
  auto it = ds.active.find(h);
  if (it == ds.active.end()) return;  // hung up on this step's message
  ++it->second.next;
  scheduleNext(h, it->second);
}

UINT eventMessage() {
  UINT m = RegisterWindowMessageA("RasDialEvent");
  return m ? m : WM_RASDIALEVENT;
}

// Starts a dial. `async`: the steps run on the clock (posting to `notifier` when there is one);
// otherwise they run here and the result is the dial's error.
DWORD startDial(const std::string& name, HWND notifier, bool async, HRASCONN* out) {
  Entry e;
  if (DWORD r = findEntry(name, e)) return r;
  std::vector<store::DialStep> steps = store::dialScript(e.name);
  const DWORD refusal = store::dialRefusal(e.name);
  HRASCONN h = 0;
  DWORD refused = 0;
  store::modifyConnections([&](std::vector<store::Connection>& list, std::uint32_t& next) {
    for (auto& c : list)
      if (store::sameName(c.entry, e.name)) return refused = ERROR_PORT_ALREADY_OPEN, false;
    store::Connection c;
    c.handle = h = next++;
    c.entry = e.name;
    c.deviceType = e.deviceType;
    c.deviceName = e.deviceName;
    c.state = RASCS_OpenPort;
    c.error = refusal;
    c.pid = static_cast<int>(::getpid());
    list.push_back(c);
    return true;
  });
  if (refused) return refused;
  if (out) *out = h;
  // Refused after the port was taken: as on Windows, the caller holds a handle to hang up.
  if (refusal) return refusal;
  if (async) {
    Dials& ds = dials();
    std::lock_guard<std::mutex> g(ds.mu);
    ActiveDial& d = ds.active[h];
    d.notifier = notifier;
    d.message = eventMessage();
    d.entry = e.name;
    d.steps = steps;
    d.next = 0;
    d.due = host::Clock::instance().now();
    scheduleNext(h, d);
    return 0;
  }
  for (const store::DialStep& step : steps) {
    host::Clock::instance().sleep(step.delay);
    if (!applyStep(h, e.name, step)) return ERROR_USER_DISCONNECTION;
    if (step.error) return step.error;
    if (step.state == RASCS_Disconnected) return ERROR_PORT_DISCONNECTED;
  }
  return 0;
}

// ---- error texts ----

struct ErrorText {
  DWORD code;
  const char* text;
};

const ErrorText kErrorTexts[] = {
    {600, "An operation is pending."},
    {601, "The port handle is invalid."},
    {602, "The port is already open."},
    {603, "Caller's buffer is too small."},
    {604, "Wrong information specified."},
    {606, "The port is not connected."},
    {608, "The device does not exist."},
    {609, "The device type does not exist."},
    {610, "The buffer is invalid."},
    {611, "The route is not available."},
    {612, "The route is not allocated."},
    {613, "Invalid compression specified."},
    {615, "The port was not found."},
    {616, "An asynchronous request is pending."},
    {617, "The port or device is already disconnecting."},
    {618, "The port is not open."},
    {619, "The port is disconnected."},
    {620, "There are no endpoints."},
    {621, "Cannot open the phone book file."},
    {622, "Cannot load the phone book file."},
    {623, "Cannot find the phone book entry."},
    {624, "Cannot write the phone book file."},
    {625, "Invalid information found in the phone book file."},
    {626, "Cannot load a string."},
    {627, "Cannot find key."},
    {628, "The port was disconnected."},
    {629, "The port was disconnected by the remote machine."},
    {630, "The port was disconnected due to hardware failure."},
    {631, "The port was disconnected by the user."},
    {632, "The structure size is incorrect."},
    {633, "The port is already in use or is not configured for Remote Access dial out."},
    {634, "Cannot register your computer on the remote network."},
    {635, "Unknown error."},
    {636, "The wrong device is attached to the port."},
    {638, "The request has timed out."},
    {645, "Internal authentication error."},
    {646, "The account is not permitted to log on at this time of day."},
    {647, "The account is disabled."},
    {648, "The password has expired."},
    {649, "The account does not have Remote Access permission."},
    {650, "The Remote Access server is not responding."},
    {651, "Your modem (or other connecting device) has reported an error."},
    {652, "Unrecognized response from the device."},
    {668, "The connection dropped."},
    {676, "The line is busy."},
    {677, "A person answered instead of a modem."},
    {678, "There is no answer."},
    {679, "Cannot detect carrier."},
    {680, "There is no dial tone."},
    {691, "Access denied because username and/or password is invalid on the domain."},
    {692, "Hardware failure in port or attached device."},
    {718, "PPP timeout."},
    {720, "No PPP control protocols configured."},
    {721, "Remote PPP peer is not responding."},
    {734, "The PPP link control protocol was terminated."},
    {735, "The requested address was rejected by the server."},
    {738, "The server did not assign an address."},
    {752, "A syntax error was encountered while processing a script."},
    {769, "The specified destination is not reachable."},
    {800, "Unable to establish the VPN connection."},
};

struct DialogHook {
  std::mutex mu;
  rasapi::EntryDialogHandler handler;
};

DialogHook& dialogHook() {
  static DialogHook h;
  return h;
}

DWORD runEntryDialog(const rasapi::EntryDialogRequest& request) {
  rasapi::EntryDialogHandler handler;
  {
    std::lock_guard<std::mutex> g(dialogHook().mu);
    handler = dialogHook().handler;
  }
  return handler ? handler(request) : ERROR_CANCELLED;
}

// The record lists of the enumerations: `*count` is the number of records either way; a buffer
// of `*cb` bytes too small for them gives ERROR_BUFFER_TOO_SMALL with the bytes needed, else
// each record gets its dwSize and `fill(record, item)`.
template <class Rec, class Item, class Fill>
DWORD putRecords(const std::vector<Item>& list, Rec* out, LPDWORD cb, LPDWORD count, Fill fill) {
  DWORD need = static_cast<DWORD>(list.size() * sizeof(Rec));
  *count = static_cast<DWORD>(list.size());
  if (!fits(out, *cb, need)) {
    *cb = need;
    return ERROR_BUFFER_TOO_SMALL;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    out[i].dwSize = sizeof(Rec);
    fill(out[i], list[i]);
  }
  *cb = need;
  return 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

DWORD WINAPI RasEnumDevicesA(LPRASDEVINFOA lpRasDevInfo, LPDWORD lpcb, LPDWORD lpcDevices) {
  DWORD code = 0;
  if (win32::faults::check("RasEnumDevicesA", code)) return code;
  if (!lpcb || !lpcDevices) return ERROR_INVALID_PARAMETER;
  if (lpRasDevInfo && lpRasDevInfo->dwSize != sizeof(RASDEVINFOA)) return ERROR_INVALID_SIZE;
  return putRecords(store::devices(), lpRasDevInfo, lpcb, lpcDevices, [](RASDEVINFOA& d, const store::Device& dev) {
    putField(d.szDeviceType, dev.type);
    putField(d.szDeviceName, dev.name);
  });
}

DWORD WINAPI RasEnumEntriesA(LPCSTR reserved, LPCSTR lpszPhonebook, LPRASENTRYNAMEA lprasentryname, LPDWORD lpcb,
                             LPDWORD lpcEntries) {
  (void)lpszPhonebook;
  DWORD code = 0;
  if (win32::faults::check("RasEnumEntriesA", code)) return code;
  if (reserved || !lpcb || !lpcEntries) return ERROR_INVALID_PARAMETER;
  if (lprasentryname && lprasentryname->dwSize != sizeof(RASENTRYNAMEA)) return ERROR_INVALID_SIZE;
  return guarded([&]() -> DWORD {
    std::shared_ptr<const std::vector<Entry>> list = store::entries();
    return putRecords(*list, lprasentryname, lpcb, lpcEntries,
                      [](RASENTRYNAMEA& r, const Entry& e) { putField(r.szEntryName, e.name); });
  });
}

DWORD WINAPI RasGetEntryPropertiesA(LPCSTR lpszPhonebook, LPCSTR lpszEntry, LPRASENTRYA lpRasEntry,
                                    LPDWORD lpdwEntryInfoSize, LPBYTE lpbDeviceInfo, LPDWORD lpdwDeviceInfoSize) {
  (void)lpszPhonebook;
  (void)lpbDeviceInfo;
  DWORD code = 0;
  if (win32::faults::check("RasGetEntryPropertiesA", code)) return code;
  if (!lpdwEntryInfoSize) return ERROR_INVALID_PARAMETER;
  if (lpRasEntry && *lpdwEntryInfoSize >= sizeof(DWORD) && lpRasEntry->dwSize != sizeof(RASENTRYA))
    return ERROR_INVALID_SIZE;
  return guarded([&]() -> DWORD {
    Entry e = newEntryDefaults();
    if (lpszEntry && *lpszEntry) {
      if (DWORD r = findEntry(lpszEntry, e)) return r;
    }
    if (lpdwDeviceInfoSize) *lpdwDeviceInfoSize = 0;  // no device-specific information
    if (!fits(lpRasEntry, *lpdwEntryInfoSize, sizeof(RASENTRYA))) {
      *lpdwEntryInfoSize = sizeof(RASENTRYA);
      return ERROR_BUFFER_TOO_SMALL;
    }
    toStruct(e, *lpRasEntry);
    *lpdwEntryInfoSize = sizeof(RASENTRYA);
    return 0;
  });
}

DWORD WINAPI RasSetEntryPropertiesA(LPCSTR lpszPhonebook, LPCSTR lpszEntry, LPRASENTRYA lpRasEntry,
                                    DWORD dwEntryInfoSize, LPBYTE lpbDeviceInfo, DWORD dwDeviceInfoSize) {
  (void)lpszPhonebook;
  (void)lpbDeviceInfo;
  (void)dwDeviceInfoSize;
  DWORD code = 0;
  if (win32::faults::check("RasSetEntryPropertiesA", code)) return code;
  if (!lpRasEntry) return ERROR_INVALID_PARAMETER;
  if (dwEntryInfoSize < sizeof(RASENTRYA) || lpRasEntry->dwSize != sizeof(RASENTRYA)) return ERROR_INVALID_SIZE;
  std::string name = lpszEntry ? lpszEntry : "";
  if (!store::validEntryName(name)) return ERROR_INVALID_NAME;
  return guarded([&]() -> DWORD {
    store::modifyEntries([&](std::vector<Entry>& list) {
      for (Entry& e : list)
        if (store::sameName(e.name, name)) {
          e = fromStruct(e.name, *lpRasEntry);  // the entry keeps the name it was created with
          return true;
        }
      list.push_back(fromStruct(name, *lpRasEntry));
      return true;
    });
    return 0;
  });
}

DWORD WINAPI RasRenameEntryA(LPCSTR lpszPhonebook, LPCSTR lpszOldEntry, LPCSTR lpszNewEntry) {
  (void)lpszPhonebook;
  DWORD code = 0;
  if (win32::faults::check("RasRenameEntryA", code)) return code;
  if (!lpszOldEntry || !lpszNewEntry) return ERROR_INVALID_PARAMETER;
  std::string from = lpszOldEntry, to = lpszNewEntry;
  if (!store::validEntryName(to)) return ERROR_INVALID_NAME;
  return guarded([&]() -> DWORD {
    DWORD error = 0;
    std::string oldName;
    store::modifyEntries([&](std::vector<Entry>& list) {
      Entry* src = nullptr;
      for (Entry& e : list)
        if (store::sameName(e.name, from)) src = &e;
      if (!src) return error = ERROR_CANNOT_FIND_PHONEBOOK_ENTRY, false;
      for (Entry& e : list)
        if (&e != src && store::sameName(e.name, to)) return error = ERROR_ALREADY_EXISTS, false;
      if (src->name == to) return false;  // nothing to do
      oldName = src->name;
      src->name = to;  // the same name in other letter case only changes the case
      return true;
    });
    if (error) return error;
    if (!oldName.empty()) store::renameCredentials(oldName, to);
    return 0;
  });
}

DWORD WINAPI RasDeleteEntryA(LPCSTR lpszPhonebook, LPCSTR lpszEntry) {
  (void)lpszPhonebook;
  DWORD code = 0;
  if (win32::faults::check("RasDeleteEntryA", code)) return code;
  if (!lpszEntry) return ERROR_INVALID_PARAMETER;
  return guarded([&]() -> DWORD {
    DWORD error = ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;
    std::string name;
    store::modifyEntries([&](std::vector<Entry>& list) {
      for (size_t i = 0; i < list.size(); ++i)
        if (store::sameName(list[i].name, lpszEntry)) {
          name = list[i].name;
          list.erase(list.begin() + static_cast<long>(i));
          error = 0;
          return true;
        }
      return false;
    });
    if (!error) store::removeCredentials(name);
    return error;
  });
}

DWORD WINAPI RasGetEntryDialParamsA(LPCSTR lpszPhonebook, LPRASDIALPARAMSA lprasdialparams, LPBOOL lpfPassword) {
  (void)lpszPhonebook;
  DWORD code = 0;
  if (win32::faults::check("RasGetEntryDialParamsA", code)) return code;
  if (!lprasdialparams || !lpfPassword) return ERROR_INVALID_PARAMETER;
  if (lprasdialparams->dwSize != sizeof(RASDIALPARAMSA)) return ERROR_INVALID_SIZE;
  return guarded([&]() -> DWORD {
    Entry e;
    if (DWORD r = findEntry(fieldText(lprasdialparams->szEntryName), e)) return r;
    store::Credentials c;
    store::credentials(e.name, c);
    putField(lprasdialparams->szPhoneNumber, "");
    putField(lprasdialparams->szCallbackNumber, "");
    putField(lprasdialparams->szUserName, c.user);
    putField(lprasdialparams->szPassword, c.hasPassword ? c.password.str() : std::string());
    putField(lprasdialparams->szDomain, c.domain);
    *lpfPassword = c.hasPassword ? TRUE : FALSE;
    return 0;
  });
}

DWORD WINAPI RasSetEntryDialParamsA(LPCSTR lpszPhonebook, LPRASDIALPARAMSA lprasdialparams, BOOL fRemovePassword) {
  (void)lpszPhonebook;
  DWORD code = 0;
  if (win32::faults::check("RasSetEntryDialParamsA", code)) return code;
  if (!lprasdialparams) return ERROR_INVALID_PARAMETER;
  if (lprasdialparams->dwSize != sizeof(RASDIALPARAMSA)) return ERROR_INVALID_SIZE;
  return guarded([&]() -> DWORD {
    Entry e;
    if (DWORD r = findEntry(fieldText(lprasdialparams->szEntryName), e)) return r;
    store::Secret password;
    const CHAR* pw = lprasdialparams->szPassword;
    password.assign(pw, strnlen(pw, sizeof lprasdialparams->szPassword - 1));
    store::setCredentials(e.name, fieldText(lprasdialparams->szUserName), fieldText(lprasdialparams->szDomain),
                          fRemovePassword ? nullptr : &password);
    return 0;
  });
}

DWORD WINAPI RasDialA(LPRASDIALEXTENSIONS lpRasDialExtensions, LPCSTR lpszPhonebook, LPRASDIALPARAMSA lpRasDialParams,
                      DWORD dwNotifierType, LPVOID lpvNotifier, LPHRASCONN lphRasConn) {
  (void)lpszPhonebook;
  DWORD code = 0;
  if (win32::faults::check("RasDialA", code)) return code;
  if (!lpRasDialParams || !lphRasConn) return ERROR_INVALID_PARAMETER;
  if (lpRasDialParams->dwSize != sizeof(RASDIALPARAMSA)) return ERROR_INVALID_SIZE;
  if (lpRasDialExtensions && lpRasDialExtensions->dwSize != sizeof(RASDIALEXTENSIONS)) return ERROR_INVALID_SIZE;
  // Only a window can be notified; the callback functions are not offered.
  if (lpvNotifier && dwNotifierType != RASDIAL_NOTIFIER_HWND) return ERROR_INVALID_PARAMETER;
  *lphRasConn = 0;
  HWND notifier = static_cast<HWND>(lpvNotifier);
  return guarded([&]() -> DWORD {
    return startDial(fieldText(lpRasDialParams->szEntryName), notifier, notifier != nullptr, lphRasConn);
  });
}

DWORD WINAPI RasHangUpA(HRASCONN hrasconn) {
  DWORD code = 0;
  if (win32::faults::check("RasHangUpA", code)) return code;
  {
    Dials& ds = dials();
    std::lock_guard<std::mutex> g(ds.mu);
    auto it = ds.active.find(hrasconn);
    if (it != ds.active.end()) {
      host::Clock::instance().cancel(it->second.event);
      ds.active.erase(it);
    }
  }
  return guarded([&]() -> DWORD {
    bool found = false;
    int link = -1;
    store::modifyConnections([&](std::vector<store::Connection>& list, std::uint32_t&) {
      auto it = std::find_if(list.begin(), list.end(), [&](const store::Connection& c) { return c.handle == hrasconn; });
      if (it == list.end()) return false;
      found = true;
      link = it->link;
      list.erase(it);
      return true;
    });
    if (!found) return ERROR_INVALID_HANDLE;
    if (link >= 0) host::net::clearPppAdapter(static_cast<unsigned>(link));
    return 0;
  });
}

DWORD WINAPI RasEnumConnectionsA(LPRASCONNA lprasconn, LPDWORD lpcb, LPDWORD lpcConnections) {
  DWORD code = 0;
  if (win32::faults::check("RasEnumConnectionsA", code)) return code;
  if (!lprasconn || !lpcb || !lpcConnections) return ERROR_INVALID_PARAMETER;
  if (lprasconn->dwSize != sizeof(RASCONNA)) return ERROR_INVALID_SIZE;
  return guarded([&]() -> DWORD {
    return putRecords(store::connections(), lprasconn, lpcb, lpcConnections,
                      [](RASCONNA& c, const store::Connection& conn) {
                        c.hrasconn = conn.handle;
                        putField(c.szEntryName, conn.entry);
                        putField(c.szDeviceType, conn.deviceType);
                        putField(c.szDeviceName, conn.deviceName);
                      });
  });
}

DWORD WINAPI RasGetConnectStatusA(HRASCONN hrasconn, LPRASCONNSTATUSA lprasconnstatus) {
  DWORD code = 0;
  if (win32::faults::check("RasGetConnectStatusA", code)) return code;
  if (!lprasconnstatus) return ERROR_INVALID_PARAMETER;
  if (lprasconnstatus->dwSize != sizeof(RASCONNSTATUSA)) return ERROR_INVALID_SIZE;
  return guarded([&]() -> DWORD {
    store::Connection c;
    if (!store::connection(hrasconn, c)) return ERROR_INVALID_HANDLE;
    lprasconnstatus->rasconnstate = static_cast<RASCONNSTATE>(c.state);
    lprasconnstatus->dwError = c.error;
    putField(lprasconnstatus->szDeviceType, c.deviceType);
    putField(lprasconnstatus->szDeviceName, c.deviceName);
    return 0;
  });
}

DWORD WINAPI RasGetErrorStringA(UINT uErrorValue, LPSTR lpszErrorString, DWORD cBufSize) {
  DWORD code = 0;
  if (win32::faults::check("RasGetErrorStringA", code)) return code;
  if (!lpszErrorString) return ERROR_INVALID_PARAMETER;
  for (const ErrorText& t : kErrorTexts)
    if (t.code == uErrorValue) {
      return win32::copyTextIfFits(t.text, lpszErrorString, cBufSize) ? 0 : ERROR_INSUFFICIENT_BUFFER;
    }
  return ERROR_INVALID_PARAMETER;  // no text for that number
}

DWORD WINAPI RasEditPhonebookEntryA(HWND hwnd, LPCSTR lpszPhonebook, LPCSTR lpszEntryName) {
  (void)lpszPhonebook;
  DWORD code = 0;
  if (win32::faults::check("RasEditPhonebookEntryA", code)) return code;
  if (!lpszEntryName) return ERROR_INVALID_PARAMETER;
  return guarded([&]() -> DWORD {
    Entry e;
    if (DWORD r = findEntry(lpszEntryName, e)) return r;
    return runEntryDialog({hwnd, false, e.name});
  });
}

DWORD WINAPI RasCreatePhonebookEntryA(HWND hwnd, LPCSTR lpszPhonebook) {
  (void)lpszPhonebook;
  DWORD code = 0;
  if (win32::faults::check("RasCreatePhonebookEntryA", code)) return code;
  return guarded([&]() -> DWORD { return runEntryDialog({hwnd, true, ""}); });
}

namespace rasapi {

void setEntryDialogHandler(EntryDialogHandler handler) {
  std::lock_guard<std::mutex> g(dialogHook().mu);
  dialogHook().handler = std::move(handler);
}

EntryDialogHandler entryDialogHandler() {
  std::lock_guard<std::mutex> g(dialogHook().mu);
  return dialogHook().handler;
}

DWORD dialEntry(const std::string& entryName, HRASCONN* connection) {
  HRASCONN h = 0;
  DWORD r = guarded([&]() -> DWORD { return startDial(entryName, nullptr, true, &h); });
  if (connection) *connection = h;
  return r;
}

UINT dialEventMessage() { return eventMessage(); }

}  // namespace rasapi
