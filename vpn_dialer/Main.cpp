#include "vpn_dialer/Main.h"

#include <algorithm>
#include <cstring>

#include "vcl/registry.h"
#include "vpn_dialer/aboutdlg.h"
#include "win32/beyond_windows.h"
#include "win32/modules.h"
#include "win32/sysinfo.h"

using namespace vcl;

TFormMain* FormMain = nullptr;

int OsKind = 0;
bool FirstActivation = false;
bool AutoConnectPending = false;
AnsiString DialUpClassKey1, DialUpClassKey2;
int DialUpClassCount = 0;
int SortColumn = 0;
bool SortNameAscending = false, SortOtherAscending = false;
AnsiString ConnectedVpnName;
bool RoutesPending = false;
AnsiString DefaultEntryName;
int DefaultRowIndex = 0;
bool VpnConnected = false, DialUpConnected = false;
int VpnEntryIndex = 0;
int RedialLimit = 0, RedialDelay = 0, RedialCount = 0, RedialCountdown = 0;
RasBlock DeviceBuf, EntryNameBuf, EntryBuf;

namespace {

constexpr const char* kRefusal = "Please run it only on Win98/Win ME/Win 2000/Win XP, thank you!";

// The folder of the running program, with its last backslash.
AnsiString programFolder() {
  std::string path = Application->GetExeName().str();
  std::size_t slash = path.rfind('\\');
  return AnsiString(slash == std::string::npos ? std::string() : path.substr(0, slash + 1));
}

}  // namespace

int OsKindOf(DWORD platformId, DWORD majorVersion, DWORD minorVersion) {
  int kind = 0;
  if (platformId == VER_PLATFORM_WIN32_WINDOWS) {
    if (minorVersion >= 90)
      kind = 0;
    else if (minorVersion == 10)
      kind = 1;
    else if (minorVersion == 0)
      kind = 2;
  } else if (platformId == VER_PLATFORM_WIN32_NT) {
    if (majorVersion == 4)
      kind = 3;
    else if (majorVersion >= 5)
      kind = 4;
  } else {
    kind = 5;
  }
  return kind;
}

TFormMain::TFormMain(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_HANDLER(TFormMain, FormCreate);
  VCL_HANDLER(TFormMain, FormShow);
  VCL_HANDLER(TFormMain, FormResize);
  VCL_HANDLER(TFormMain, FormKeyDown);
  VCL_HANDLER(TFormMain, FormActivate);
  VCL_HANDLER(TFormMain, btnCloseClick);
  VCL_HANDLER(TFormMain, bbtnHelpClick);
  VCL_HANDLER(TFormMain, ListView1Click);
  VCL_HANDLER(TFormMain, ListView1DblClick);
  VCL_HANDLER(TFormMain, ListView1KeyDown);
  VCL_HANDLER(TFormMain, ListView1KeyUp);
  VCL_HANDLER(TFormMain, ListView1ColumnClick);
  VCL_HANDLER(TFormMain, btnRemoveClick);
  VCL_HANDLER(TFormMain, btnConnectClick);
  VCL_HANDLER(TFormMain, btnEditClick);
  VCL_HANDLER(TFormMain, btnAddClick);
  VCL_HANDLER(TFormMain, btnRefreshClick);
  VCL_HANDLER(TFormMain, TimerEnumConnTimer);
  VCL_HANDLER(TFormMain, TimerDialingTimer);
  VCL_HANDLER(TFormMain, TimerConnActTimer);
  VCL_FIELD(ListView1);
  VCL_FIELD(btnConnect);
  VCL_FIELD(btnEdit);
  VCL_FIELD(btnRemove);
  VCL_FIELD(btnClose);
  VCL_FIELD(bbtnHelp);
  VCL_FIELD(StatusBar1);
  VCL_FIELD(ImageList1);
  VCL_FIELD(TimerEnumConn);
  VCL_FIELD(TimerDialing);
  VCL_FIELD(TimerConnAct);
  VCL_FIELD(cbDialList);
  VCL_FIELD(cbModemType);
  VCL_FIELD(cbHost);
  VCL_FIELD(cbModem);
  VCL_FIELD(cbAdapterList);
  VCL_FIELD(cbIpAddr);
  VCL_FIELD(cbSubMask);
  VCL_FIELD(editUserName);
  VCL_FIELD(editPassword);
  VCL_FIELD(lviewConnections);
  VCL_FIELD(ListViewRoute);
  VCL_FIELD(lboxMessages);
  VCL_FIELD(btnAdd);
  VCL_FIELD(btnRefresh);
  LoadFromResource("Main.dfm");
  SelectName = "";
  WindowProc = MakeWndMethod(this, &TFormMain::SysMenuWndProc);
}

TFormMain::~TFormMain() = default;

void TFormMain::FormCreate(TObject*) {
  HMENU menu = GetSystemMenu(Handle(), FALSE);
  AppendMenuA(menu, MF_SEPARATOR, 0x800, nullptr);
  AppendMenuA(menu, MF_STRING, IDM_ABOUT, "&About Tunvia...");

  // Every form loads scaled to the screen; the main window keeps its design size in pixels
  // until the show step enlarges it.
  ScaleBy(96, Screen->PixelsPerInch);

  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  GetVersionExA(&version);
  OsKind = OsKindOf(version.dwPlatformId, version.dwMajorVersion, version.dwMinorVersion);
  if (OsKind == 2 || OsKind == 3 || OsKind == 5) {
    MessageBoxA(Handle(), kRefusal, nullptr, MB_ICONWARNING);
    ExitProcess(1);
  }

  FirstActivation = true;
  AutoConnectPending = true;

  // From the system directory by its full path, never from the program's or the current folder.
  char systemDir[MAX_PATH] = {};
  UINT n = GetSystemDirectoryA(systemDir, sizeof systemDir);
  if (n > 0 && n < sizeof systemDir) {
    HelpModule = LoadLibraryA((std::string(systemDir) + "\\hhctrl.ocx").c_str());
    if (HelpModule)
      HtmlHelpProc = win32::procAs<HTMLHELPPROCA>(GetProcAddress(HelpModule, MAKEINTRESOURCEA(HTMLHELP_ORDINAL_A)));
  }

  ListView1->SmallImages = ImageList1;

  DialUpClassKey1 = "";
  DialUpClassKey2 = "";
  SortColumn = 0;
  SortNameAscending = true;
  SortOtherAscending = true;
  FirstDialActive = false;
  ConnectedVpnName = "";
  RoutesPending = false;
  // Nothing is known to be connected before the first poll (also when the unit's globals
  // outlive an earlier main window in the same process).
  VpnConnected = false;
  DialUpConnected = false;

  DefaultEntryName = "";
  try {
    TRegistry reg;
    reg.RootKey = HKEY_CURRENT_USER;
    if (reg.OpenKey(TUNVIA_KEY, true)) DefaultEntryName = reg.ReadString("DefaultEntry");
    reg.CloseKey();
  } catch (const Exception& e) {
    // A DefaultEntry of another type: the run goes on without a default entry.
    DefaultEntryName = "";
    Application->ShowException(e);
  }
  SelectName = DefaultEntryName;
}

void TFormMain::FormShow(TObject*) {
  ShowVersion();
  if (Screen->PixelsPerInch >= 120) {
    Width = Width + 50;
    Height = Height + 30;
  }
  ListView1->Columns->Items(2)->Width =
      ListView1->Width - ListView1->Columns->Items(0)->Width - ListView1->Columns->Items(1)->Width - 5;
  SavedWindowProc = WindowProc;
  WindowProc = MakeWndMethod(this, &TFormMain::RasEventWndProc);
}

void TFormMain::FormResize(TObject*) {
  const int top = StatusBar1->Top - 33;
  for (TControl* b : {static_cast<TControl*>(btnConnect), static_cast<TControl*>(btnEdit),
                      static_cast<TControl*>(btnRemove), static_cast<TControl*>(btnClose),
                      static_cast<TControl*>(bbtnHelp)})
    b->Top = top;
  if (ListView1->Top + ListView1->Height > btnConnect->Top)
    ListView1->Height = btnConnect->Top - ListView1->Top - 5;
}

void TFormMain::FormKeyDown(TObject* Sender, WORD& Key, TShiftState) {
  switch (Key) {
    case VK_ESCAPE: Close(); break;
    case VK_F1: ShowHelp(HELP_MAIN_WINDOW); break;
    case VK_F5: FormActivate(Sender); break;
    default: break;
  }
}

void TFormMain::btnCloseClick(TObject*) { Close(); }

void TFormMain::bbtnHelpClick(TObject*) { ShowHelp(HELP_MAIN_WINDOW); }

void TFormMain::SysMenuWndProc(TMessage& Message) {
  if (Message.Msg == WM_SYSCOMMAND && LOWORD(Message.WParam) == IDM_ABOUT) {
    dialog1->ShowModal();
    return;
  }
  TForm::WndProc(Message);
}

void TFormMain::ShowVersion() {
  WORD parts[4] = {1, 0, 0, 0};
  const AnsiString exe = Application->ExeName;
  try {
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(exe.c_str(), &handle);
    if (size != 0) {
      VersionInfoBuf.reset(new BYTE[size]());
      if (!GetFileVersionInfoA(exe.c_str(), handle, size, VersionInfoBuf.get())) RaiseLastOSError();
      void* fixed = nullptr;
      UINT len = 0;
      if (!VerQueryValueA(VersionInfoBuf.get(), "\\", &fixed, &len)) RaiseLastOSError();
      std::memcpy(&FixedFileInfo, fixed, std::min<std::size_t>(len, sizeof FixedFileInfo));
      parts[0] = HIWORD(FixedFileInfo.dwFileVersionMS);
      parts[1] = LOWORD(FixedFileInfo.dwFileVersionMS);
      parts[2] = HIWORD(FixedFileInfo.dwFileVersionLS);
      parts[3] = LOWORD(FixedFileInfo.dwFileVersionLS);
    }
    dialog1->LabAppVer->Caption = AnsiString::Format("Version %u.%u.%u.%u", parts[0], parts[1], parts[2], parts[3]);
  } catch (const Exception& e) {
    Application->ShowException(e);
  }
  VersionInfoBuf.reset();
}

void ShowHelp(DWORD contextId) {
  if (!FormMain || !FormMain->HtmlHelpProc) return;
  const AnsiString path = programFolder() + "Tunvia.chm";
  FormMain->HtmlHelpProc(nullptr, path.c_str(), HH_HELP_CONTEXT, contextId);
}
