// The Remote Access Service of the simulated PC (rasapi32.dll): devices, the default phone
// book, stored dial parameters, dialling with a notifier window, connections and error texts.
//
// The structures have the Windows 95 / NT 4.0 layouts (ras.h at WINVER 0x0400) of the 32-bit
// ABI: 4-byte packing and fixed-width fields. HRASCONN is kept as a 32-bit value so that the
// records keep their sizes on a 64-bit build: 0 is no connection.
//
// State (see host/ras_store.h): the phone book <root>/ras/rasphone.pbk, the credentials
// <root>/ras/credentials (mode 0600), the active connections <root>/ras/connections (shared
// by every process), RAS devices and dial scripts in host.ini. The phone-book path argument
// of every call is ignored: there is only the default phone book.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "win32/types.h"

constexpr int RAS_MaxEntryName = 256;
constexpr int RAS_MaxDeviceName = 128;
constexpr int RAS_MaxDeviceType = 16;
constexpr int RAS_MaxPhoneNumber = 128;
constexpr int RAS_MaxCallbackNumber = 128;
constexpr int RAS_MaxAreaCode = 10;
constexpr int RAS_MaxPadType = 32;
constexpr int RAS_MaxX25Address = 200;
constexpr int RAS_MaxFacilities = 200;
constexpr int RAS_MaxUserData = 200;

// RAS error codes (raserror.h values).
constexpr DWORD RASBASE = 600;
constexpr DWORD ERROR_INVALID_PORT_HANDLE = 601;
constexpr DWORD ERROR_PORT_ALREADY_OPEN = 602;
constexpr DWORD ERROR_BUFFER_TOO_SMALL = 603;
constexpr DWORD ERROR_WRONG_INFO_SPECIFIED = 604;
constexpr DWORD ERROR_PORT_NOT_CONNECTED = 606;
constexpr DWORD ERROR_DEVICE_DOES_NOT_EXIST = 608;
constexpr DWORD ERROR_DEVICETYPE_DOES_NOT_EXIST = 609;
constexpr DWORD ERROR_BUFFER_INVALID = 610;
constexpr DWORD ERROR_PORT_NOT_FOUND = 615;
constexpr DWORD ERROR_PORT_DISCONNECTED = 619;
constexpr DWORD ERROR_CANNOT_OPEN_PHONEBOOK = 621;
constexpr DWORD ERROR_CANNOT_LOAD_PHONEBOOK = 622;
constexpr DWORD ERROR_CANNOT_FIND_PHONEBOOK_ENTRY = 623;
constexpr DWORD ERROR_CANNOT_WRITE_PHONEBOOK = 624;
constexpr DWORD ERROR_CORRUPT_PHONEBOOK = 625;
constexpr DWORD ERROR_REMOTE_DISCONNECTION = 629;
constexpr DWORD ERROR_HARDWARE_FAILURE = 630;
constexpr DWORD ERROR_USER_DISCONNECTION = 631;
constexpr DWORD ERROR_INVALID_SIZE = 632;
constexpr DWORD ERROR_PORT_NOT_AVAILABLE = 633;
constexpr DWORD ERROR_UNKNOWN = 635;
constexpr DWORD ERROR_REQUEST_TIMEOUT = 638;
constexpr DWORD ERROR_AUTH_INTERNAL = 645;
constexpr DWORD ERROR_NO_DIALIN_PERMISSION = 649;
constexpr DWORD ERROR_SERVER_NOT_RESPONDING = 650;
constexpr DWORD ERROR_FROM_DEVICE = 651;
constexpr DWORD ERROR_LINE_BUSY = 676;
constexpr DWORD ERROR_NO_ANSWER = 678;
constexpr DWORD ERROR_NO_CARRIER = 679;
constexpr DWORD ERROR_NO_DIALTONE = 680;
constexpr DWORD ERROR_AUTHENTICATION_FAILURE = 691;
constexpr DWORD ERROR_PPP_TIMEOUT = 718;
constexpr DWORD ERROR_PPP_REMOTE_TERMINATED = 734;
constexpr DWORD ERROR_IP_CONFIGURATION = 738;
constexpr DWORD ERROR_AUTOMATIC_VPN_FAILED = 800;

using HRASCONN = std::uint32_t;
using LPHRASCONN = HRASCONN*;

enum RASCONNSTATE : std::uint32_t {
  RASCS_OpenPort = 0,
  RASCS_PortOpened,
  RASCS_ConnectDevice,
  RASCS_DeviceConnected,
  RASCS_AllDevicesConnected,
  RASCS_Authenticate,
  RASCS_AuthNotify,
  RASCS_AuthRetry,
  RASCS_AuthCallback,
  RASCS_AuthChangePassword,
  RASCS_AuthProject,
  RASCS_AuthLinkSpeed,
  RASCS_AuthAck,
  RASCS_ReAuthenticate,
  RASCS_Authenticated,
  RASCS_PrepareForCallback,
  RASCS_WaitForModemReset,
  RASCS_WaitForCallback,
  RASCS_Projected,
  RASCS_StartAuthentication,
  RASCS_CallbackComplete,
  RASCS_LogonNetwork,
  RASCS_SubEntryConnected,
  RASCS_SubEntryDisconnected,
  RASCS_Interactive = 0x1000,
  RASCS_RetryAuthentication,
  RASCS_CallbackSetByCaller,
  RASCS_PasswordExpired,
  RASCS_Connected = 0x2000,
  RASCS_Disconnected,
};
using LPRASCONNSTATE = RASCONNSTATE*;

// RASENTRY options.
constexpr DWORD RASEO_UseCountryAndAreaCodes = 0x00000001;
constexpr DWORD RASEO_SpecificIpAddr = 0x00000002;
constexpr DWORD RASEO_SpecificNameServers = 0x00000004;
constexpr DWORD RASEO_IpHeaderCompression = 0x00000008;
constexpr DWORD RASEO_RemoteDefaultGateway = 0x00000010;
constexpr DWORD RASEO_DisableLcpExtensions = 0x00000020;
constexpr DWORD RASEO_TerminalBeforeDial = 0x00000040;
constexpr DWORD RASEO_TerminalAfterDial = 0x00000080;
constexpr DWORD RASEO_ModemLights = 0x00000100;
constexpr DWORD RASEO_SwCompression = 0x00000200;
constexpr DWORD RASEO_RequireEncryptedPw = 0x00000400;
constexpr DWORD RASEO_RequireMsEncryptedPw = 0x00000800;
constexpr DWORD RASEO_RequireDataEncryption = 0x00001000;
constexpr DWORD RASEO_NetworkLogon = 0x00002000;
constexpr DWORD RASEO_UseLogonCredentials = 0x00004000;
constexpr DWORD RASEO_PromoteAlternates = 0x00008000;
constexpr DWORD RASEO_PreviewUserPw = 0x01000000;
constexpr DWORD RASEO_ShowDialingProgress = 0x04000000;
constexpr DWORD RASEO_RequireCHAP = 0x08000000;
constexpr DWORD RASEO_RequireMsCHAP = 0x10000000;
constexpr DWORD RASEO_RequireMsCHAP2 = 0x20000000;

constexpr DWORD RASNP_NetBEUI = 0x00000001;
constexpr DWORD RASNP_Ipx = 0x00000002;
constexpr DWORD RASNP_Ip = 0x00000004;
constexpr DWORD RASFP_Ppp = 0x00000001;
constexpr DWORD RASFP_Slip = 0x00000002;
constexpr DWORD RASFP_Ras = 0x00000004;

// Device types as RAS names them.
inline constexpr const char* RASDT_Modem = "modem";
inline constexpr const char* RASDT_Isdn = "isdn";
inline constexpr const char* RASDT_X25 = "x25";
inline constexpr const char* RASDT_Vpn = "vpn";

// The message number dial events use when "RasDialEvent" cannot be registered.
constexpr UINT WM_RASDIALEVENT = 0xCCCD;
// RasDialA notifier type: lpvNotifier is a window handle.
constexpr DWORD RASDIAL_NOTIFIER_HWND = 0xFFFFFFFFu;

#pragma pack(push, 4)

struct RASIPADDR {
  BYTE a, b, c, d;
};

struct RASDEVINFOA {
  DWORD dwSize;
  CHAR szDeviceType[RAS_MaxDeviceType + 1];
  CHAR szDeviceName[RAS_MaxDeviceName + 1];
};
using LPRASDEVINFOA = RASDEVINFOA*;

struct RASENTRYNAMEA {
  DWORD dwSize;
  CHAR szEntryName[RAS_MaxEntryName + 1];
};
using LPRASENTRYNAMEA = RASENTRYNAMEA*;

struct RASENTRYA {
  DWORD dwSize;
  DWORD dwfOptions;
  DWORD dwCountryID;
  DWORD dwCountryCode;
  CHAR szAreaCode[RAS_MaxAreaCode + 1];
  CHAR szLocalPhoneNumber[RAS_MaxPhoneNumber + 1];
  DWORD dwAlternateOffset;
  RASIPADDR ipaddr;
  RASIPADDR ipaddrDns;
  RASIPADDR ipaddrDnsAlt;
  RASIPADDR ipaddrWins;
  RASIPADDR ipaddrWinsAlt;
  DWORD dwFrameSize;
  DWORD dwfNetProtocols;
  DWORD dwFramingProtocol;
  CHAR szScript[MAX_PATH];
  CHAR szAutodialDll[MAX_PATH];
  CHAR szAutodialFunc[MAX_PATH];
  CHAR szDeviceType[RAS_MaxDeviceType + 1];
  CHAR szDeviceName[RAS_MaxDeviceName + 1];
  CHAR szX25PadType[RAS_MaxPadType + 1];
  CHAR szX25Address[RAS_MaxX25Address + 1];
  CHAR szX25Facilities[RAS_MaxFacilities + 1];
  CHAR szX25UserData[RAS_MaxUserData + 1];
  DWORD dwChannels;
  DWORD dwReserved1;
  DWORD dwReserved2;
};
using LPRASENTRYA = RASENTRYA*;

struct RASDIALPARAMSA {
  DWORD dwSize;
  CHAR szEntryName[RAS_MaxEntryName + 1];
  CHAR szPhoneNumber[RAS_MaxPhoneNumber + 1];
  CHAR szCallbackNumber[RAS_MaxCallbackNumber + 1];
  CHAR szUserName[UNLEN + 1];
  CHAR szPassword[PWLEN + 1];
  CHAR szDomain[DNLEN + 1];
};
using LPRASDIALPARAMSA = RASDIALPARAMSA*;

struct RASCONNA {
  DWORD dwSize;
  HRASCONN hrasconn;
  CHAR szEntryName[RAS_MaxEntryName + 1];
  CHAR szDeviceType[RAS_MaxDeviceType + 1];
  CHAR szDeviceName[RAS_MaxDeviceName + 1];
};
using LPRASCONNA = RASCONNA*;

struct RASCONNSTATUSA {
  DWORD dwSize;
  RASCONNSTATE rasconnstate;
  DWORD dwError;
  CHAR szDeviceType[RAS_MaxDeviceType + 1];
  CHAR szDeviceName[RAS_MaxDeviceName + 1];
};
using LPRASCONNSTATUSA = RASCONNSTATUSA*;

#pragma pack(pop)

// Not stored and never part of a sized record: native layout.
struct RASDIALEXTENSIONS {
  DWORD dwSize;
  DWORD dwfOptions;
  HWND hwndParent;
  ULONG_PTR reserved;
};
using LPRASDIALEXTENSIONS = RASDIALEXTENSIONS*;

static_assert(sizeof(RASIPADDR) == 4);
static_assert(sizeof(RASDEVINFOA) == 152);
static_assert(offsetof(RASDEVINFOA, szDeviceType) == 4 && offsetof(RASDEVINFOA, szDeviceName) == 21);
static_assert(sizeof(RASENTRYNAMEA) == 264);
static_assert(offsetof(RASENTRYNAMEA, szEntryName) == 4);
static_assert(sizeof(RASENTRYA) == 1768);
static_assert(offsetof(RASENTRYA, dwfOptions) == 4 && offsetof(RASENTRYA, dwCountryID) == 8 &&
              offsetof(RASENTRYA, dwCountryCode) == 12 && offsetof(RASENTRYA, szAreaCode) == 16 &&
              offsetof(RASENTRYA, szLocalPhoneNumber) == 27 && offsetof(RASENTRYA, dwAlternateOffset) == 156 &&
              offsetof(RASENTRYA, ipaddr) == 160 && offsetof(RASENTRYA, ipaddrDns) == 164 &&
              offsetof(RASENTRYA, ipaddrDnsAlt) == 168 && offsetof(RASENTRYA, ipaddrWins) == 172 &&
              offsetof(RASENTRYA, ipaddrWinsAlt) == 176 && offsetof(RASENTRYA, dwFrameSize) == 180 &&
              offsetof(RASENTRYA, dwfNetProtocols) == 184 && offsetof(RASENTRYA, dwFramingProtocol) == 188 &&
              offsetof(RASENTRYA, szScript) == 192 && offsetof(RASENTRYA, szAutodialDll) == 452 &&
              offsetof(RASENTRYA, szAutodialFunc) == 712 && offsetof(RASENTRYA, szDeviceType) == 972 &&
              offsetof(RASENTRYA, szDeviceName) == 989 && offsetof(RASENTRYA, szX25PadType) == 1118 &&
              offsetof(RASENTRYA, szX25Address) == 1151 && offsetof(RASENTRYA, szX25Facilities) == 1352 &&
              offsetof(RASENTRYA, szX25UserData) == 1553 && offsetof(RASENTRYA, dwChannels) == 1756 &&
              offsetof(RASENTRYA, dwReserved1) == 1760 && offsetof(RASENTRYA, dwReserved2) == 1764);
static_assert(sizeof(RASDIALPARAMSA) == 1052);
static_assert(offsetof(RASDIALPARAMSA, szEntryName) == 4 && offsetof(RASDIALPARAMSA, szPhoneNumber) == 261 &&
              offsetof(RASDIALPARAMSA, szCallbackNumber) == 390 && offsetof(RASDIALPARAMSA, szUserName) == 519 &&
              offsetof(RASDIALPARAMSA, szPassword) == 776 && offsetof(RASDIALPARAMSA, szDomain) == 1033);
static_assert(sizeof(RASCONNA) == 412);
static_assert(offsetof(RASCONNA, hrasconn) == 4 && offsetof(RASCONNA, szEntryName) == 8 &&
              offsetof(RASCONNA, szDeviceType) == 265 && offsetof(RASCONNA, szDeviceName) == 282);
static_assert(sizeof(RASCONNSTATUSA) == 160);
static_assert(offsetof(RASCONNSTATUSA, rasconnstate) == 4 && offsetof(RASCONNSTATUSA, dwError) == 8 &&
              offsetof(RASCONNSTATUSA, szDeviceType) == 12 && offsetof(RASCONNSTATUSA, szDeviceName) == 29);

// Each returns 0 or a RAS (600...) or system error code. Sized reads follow the two-call
// protocol: a buffer that is missing or too small gives ERROR_BUFFER_TOO_SMALL (603) with the
// size needed (and, for the lists, the number of records) filled in; a record whose dwSize is
// not the structure's size gives ERROR_INVALID_SIZE (632).
DWORD WINAPI RasEnumDevicesA(LPRASDEVINFOA lpRasDevInfo, LPDWORD lpcb, LPDWORD lpcDevices);
DWORD WINAPI RasEnumEntriesA(LPCSTR reserved, LPCSTR lpszPhonebook, LPRASENTRYNAMEA lprasentryname, LPDWORD lpcb,
                             LPDWORD lpcEntries);
// An empty or NULL entry name reads the defaults of a new entry.
DWORD WINAPI RasGetEntryPropertiesA(LPCSTR lpszPhonebook, LPCSTR lpszEntry, LPRASENTRYA lpRasEntry,
                                    LPDWORD lpdwEntryInfoSize, LPBYTE lpbDeviceInfo, LPDWORD lpdwDeviceInfoSize);
// Creates the entry or replaces its properties.
DWORD WINAPI RasSetEntryPropertiesA(LPCSTR lpszPhonebook, LPCSTR lpszEntry, LPRASENTRYA lpRasEntry,
                                    DWORD dwEntryInfoSize, LPBYTE lpbDeviceInfo, DWORD dwDeviceInfoSize);
DWORD WINAPI RasRenameEntryA(LPCSTR lpszPhonebook, LPCSTR lpszOldEntry, LPCSTR lpszNewEntry);
DWORD WINAPI RasDeleteEntryA(LPCSTR lpszPhonebook, LPCSTR lpszEntry);
DWORD WINAPI RasGetEntryDialParamsA(LPCSTR lpszPhonebook, LPRASDIALPARAMSA lprasdialparams, LPBOOL lpfPassword);
DWORD WINAPI RasSetEntryDialParamsA(LPCSTR lpszPhonebook, LPRASDIALPARAMSA lprasdialparams, BOOL fRemovePassword);
// dwNotifierType RASDIAL_NOTIFIER_HWND with a window: returns at once and posts each state to
// that window as the message registered for "RasDialEvent" (WParam the RASCONNSTATE, LParam
// the error, 0 for none). No notifier: dials synchronously (on the one clock). A dial refused
// once its port was taken (host.ini "refuse") returns the error with *lphRasConn written; the
// caller hangs that handle up. A dial of an entry already dialling or connected returns
// ERROR_PORT_ALREADY_OPEN with *lphRasConn 0.
DWORD WINAPI RasDialA(LPRASDIALEXTENSIONS lpRasDialExtensions, LPCSTR lpszPhonebook,
                      LPRASDIALPARAMSA lpRasDialParams, DWORD dwNotifierType, LPVOID lpvNotifier,
                      LPHRASCONN lphRasConn);
DWORD WINAPI RasHangUpA(HRASCONN hrasconn);
DWORD WINAPI RasEnumConnectionsA(LPRASCONNA lprasconn, LPDWORD lpcb, LPDWORD lpcConnections);
DWORD WINAPI RasGetConnectStatusA(HRASCONN hrasconn, LPRASCONNSTATUSA lprasconnstatus);
DWORD WINAPI RasGetErrorStringA(UINT uErrorValue, LPSTR lpszErrorString, DWORD cBufSize);
// The system's entry dialogs, run by the handler set with rasapi::setEntryDialogHandler.
DWORD WINAPI RasEditPhonebookEntryA(HWND hwnd, LPCSTR lpszPhonebook, LPCSTR lpszEntryName);
DWORD WINAPI RasCreatePhonebookEntryA(HWND hwnd, LPCSTR lpszPhonebook);

namespace rasapi {

// The system's entry dialogs. The handler shows (or, in tests, scripts) the dialog and makes
// its changes through the Ras* calls; it returns 0 when the user confirmed, ERROR_CANCELLED
// (or another code) otherwise. Without a handler both calls return ERROR_CANCELLED, as a
// dialog the user closed.
struct EntryDialogRequest {
  HWND owner = nullptr;
  bool create = false;    // RasCreatePhonebookEntryA
  std::string entryName;  // RasEditPhonebookEntryA: the entry, known to exist
};
using EntryDialogHandler = std::function<DWORD(const EntryDialogRequest&)>;
void setEntryDialogHandler(EntryDialogHandler handler);  // an empty function removes it
EntryDialogHandler entryDialogHandler();                 // the handler set now; empty when none

// Starts a dial of an entry with its stored dial parameters and no notifier, as the system's
// dial-up program does ("rasphone.exe -d"). Returns 0 or the RasDialA error.
DWORD dialEntry(const std::string& entryName, HRASCONN* connection = nullptr);

// The message number RAS posts dial events with in this process.
UINT dialEventMessage();

}  // namespace rasapi
