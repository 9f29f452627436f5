// The main window: the connection list and its commands, the help call every form uses, the
// window-procedure chain that lets dial events in, and the state the dialogs share.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"
#include "vpn_dialer/Rasclass.h"
#include "vpn_dialer/rasbuf.h"
#include "win32/htmlhelp.h"
#include "win32/iphlpapi.h"
#include "win32/version.h"

// The window title that, with the window class "TFormMain", marks a running copy.
constexpr const char* TUNVIA_TITLE = "Tavo Tunvia";
// The program's key under HKEY_CURRENT_USER; an entry's own key is this + "\" + its name.
constexpr const char* TUNVIA_KEY = "Software\\Tavo\\Tunvia";
// The caption of the list's first row, which opens the wizard.
constexpr const char* NEW_CONNECTION_ROW = "Make New Connection";
// System-menu command of "&About Tunvia...".
constexpr UINT IDM_ABOUT = 1;

// Help context ids of Tunvia.chm.
enum HelpContext : DWORD {
  HELP_MAIN_WINDOW = 2,
  HELP_INSTALL_VPN = 3,
  HELP_REINSTALL_VPN = 4,
  HELP_BIND_TCPIP = 5,
  HELP_ENTRY_PROPERTIES = 6,
  HELP_WIZARD = 7,
};

class TFormMain : public vcl::TForm {
 public:
  // Controls the user sees.
  vcl::TListView* ListView1 = nullptr;
  vcl::TButton* btnConnect = nullptr;
  vcl::TButton* btnEdit = nullptr;
  vcl::TButton* btnRemove = nullptr;
  vcl::TButton* btnClose = nullptr;
  vcl::TBitBtn* bbtnHelp = nullptr;
  vcl::TStatusBar* StatusBar1 = nullptr;
  vcl::TImageList* ImageList1 = nullptr;
  vcl::TTimer* TimerEnumConn = nullptr;
  vcl::TTimer* TimerDialing = nullptr;
  vcl::TTimer* TimerConnAct = nullptr;
  // Hidden controls that serve as tables and scratch fields.
  vcl::TComboBox* cbDialList = nullptr;
  vcl::TComboBox* cbModemType = nullptr;
  vcl::TComboBox* cbHost = nullptr;
  vcl::TComboBox* cbModem = nullptr;
  vcl::TComboBox* cbAdapterList = nullptr;
  vcl::TComboBox* cbIpAddr = nullptr;
  vcl::TComboBox* cbSubMask = nullptr;
  vcl::TEdit* editUserName = nullptr;
  vcl::TEdit* editPassword = nullptr;
  vcl::TListView* lviewConnections = nullptr;
  vcl::TListView* ListViewRoute = nullptr;
  vcl::TListBox* lboxMessages = nullptr;
  vcl::TButton* btnAdd = nullptr;
  vcl::TButton* btnRefresh = nullptr;

  explicit TFormMain(vcl::TComponent* Owner);
  ~TFormMain() override;
  static const char* StaticClassName() { return "TFormMain"; }

  // ---- start-up, show, resize, keys, help (Main.cpp) ----
  void FormCreate(vcl::TObject* Sender);
  void FormShow(vcl::TObject* Sender);
  void FormResize(vcl::TObject* Sender);
  void FormKeyDown(vcl::TObject* Sender, WORD& Key, vcl::TShiftState Shift);
  void btnCloseClick(vcl::TObject* Sender);
  void bbtnHelpClick(vcl::TObject* Sender);
  void SysMenuWndProc(vcl::TMessage& Message);
  void ShowVersion();

  // ---- the refresh and the connection list (Main_list.cpp) ----
  void FormActivate(vcl::TObject* Sender);
  void ListView1Click(vcl::TObject* Sender);
  void ListView1DblClick(vcl::TObject* Sender);
  void ListView1KeyDown(vcl::TObject* Sender, WORD& Key, vcl::TShiftState Shift);
  void ListView1KeyUp(vcl::TObject* Sender, WORD& Key, vcl::TShiftState Shift);
  void ListView1ColumnClick(vcl::TObject* Sender, vcl::TListColumn* Column);
  static int CompareRows(LPARAM Item1, LPARAM Item2, LPARAM Data);
  void btnRemoveClick(vcl::TObject* Sender);
  // The first-activation checks; false when they closed the program.
  bool RunFirstActivationChecks();

  // ---- dialling, connect and hang-up, the connection poll (Main_dial.cpp) ----
  void RasEventWndProc(vcl::TMessage& Message);
  bool StartDial();
  void LoadRedialSettings(const vcl::AnsiString& EntryName);
  void TimerDialingTimer(vcl::TObject* Sender);
  void RedialNow();
  void WaitWithMessages(DWORD ms, bool pump);
  void btnConnectClick(vcl::TObject* Sender);
  bool AskCredentials();
  void TimerEnumConnTimer(vcl::TObject* Sender);
  // The poll's report function, handed to TRasObj::CheckConnections with this form.
  static void OnConnectionStatus(vcl::TForm* Form, const vcl::AnsiString& EntryName, DWORD State,
                                 const vcl::AnsiString& DeviceName, const vcl::AnsiString& DeviceType);

  // ---- the wizard and the properties dialog (Main_edit.cpp) ----
  void btnAddClick(vcl::TObject* Sender);
  void btnEditClick(vcl::TObject* Sender);

  // ---- the route step (Main_routes.cpp) ----
  void TimerConnActTimer(vcl::TObject* Sender);
  void btnRefreshClick(vcl::TObject* Sender);
  bool RefreshRouteList();
  // The tables are read into blocks that own them: empty when none was read.
  using IpTable = std::vector<BYTE>;
  DWORD GetRouteTable(IpTable& Table, BOOL Order);
  DWORD GetAddressTable(IpTable& Table, BOOL Order);
  void FillRouteList(const IpTable& Table);
  bool FindInterfaceAddress(const IpTable& Table, DWORD IfIndex, char* Buffer, std::size_t BufferSize);
  // Loads the IP Helper library anew and looks up one of its functions (null when missing).
  FARPROC IpHelperProc(const char* name);

  // ---- state the main window and its dialogs share ----
  HMODULE IpHlpModule = nullptr;
  vcl::TWndMethod SavedWindowProc;
  std::unique_ptr<BYTE[]> VersionInfoBuf;
  VS_FIXEDFILEINFO FixedFileInfo{};
  TRasObj Ras;
  vcl::AnsiString SelectName;
  bool ConnectNow = false;
  bool FirstDialActive = false;
  bool DialConfirmed = false;
  HMODULE HelpModule = nullptr;
  HTMLHELPPROCA HtmlHelpProc = nullptr;
};

extern TFormMain* FormMain;

// Opens Tunvia.chm in the program's folder at a context id, through the main window's HTML
// Help entry point; nothing happens when that entry point could not be loaded.
void ShowHelp(DWORD contextId);

// ---- globals of the main window's unit ----
// The Windows family found at start: 0 Me, 1 98, 2 95, 3 NT 4.0, 4 2000 or later, 5 neither.
extern int OsKind;
extern bool FirstActivation;
extern bool AutoConnectPending;
extern vcl::AnsiString DialUpClassKey1, DialUpClassKey2;
extern int DialUpClassCount;
extern int SortColumn;
extern bool SortNameAscending, SortOtherAscending;
extern vcl::AnsiString ConnectedVpnName;
extern bool RoutesPending;
extern vcl::AnsiString DefaultEntryName;
extern int DefaultRowIndex;
extern bool VpnConnected, DialUpConnected;
extern int VpnEntryIndex;
extern int RedialLimit, RedialDelay, RedialCount, RedialCountdown;
// The shared RAS buffers: the device records of the last refresh, the entry names, one entry.
extern RasBlock DeviceBuf, EntryNameBuf, EntryBuf;

// Windows 98/Me (OsKind 0 or 1) and Windows 2000/XP (OsKind 4).
inline bool IsWin9x() { return OsKind == 0 || OsKind == 1; }
inline bool IsWinNT() { return OsKind == 4; }

// The OsKind of a version record; 2, 3 and 5 are refused at start.
int OsKindOf(DWORD platformId, DWORD majorVersion, DWORD minorVersion);
