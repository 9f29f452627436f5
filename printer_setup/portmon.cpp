#include "printer_setup/portmon.h"

#include <cctype>
#include <cstring>
#include <string>

#include "printer_setup/wizcommon.h"
#include "vcl/registry.h"
#include "win32/advapi32.h"
#include "win32/beyond_windows.h"
#include "win32/files.h"
#include "win32/kernel32.h"
#include "win32/modules.h"
#include "win32/sysinfo.h"
#include "win32/user32.h"
#include "win32/winspool.h"

DWORD dwDrvVersion = 0;

namespace {

// A library loaded for one question, unloaded on every path.
class LoadedModule {
 public:
  explicit LoadedModule(const char* path) : module_(LoadLibraryA(path)) {}
  ~LoadedModule() {
    if (module_) FreeLibrary(module_);
  }
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;
  HMODULE get() const { return module_; }

 private:
  HMODULE module_;
};

using LanGetVersionFn = DWORD (*)();

constexpr UINT kQuestion = MB_YESNO | MB_ICONINFORMATION;
constexpr UINT kInfo = MB_OK | MB_ICONINFORMATION;

// "AppPath" of a utility suite's key, opened with creation as the suites expect to find it.
vcl::AnsiString ReadAppPath(const char* key) {
  vcl::TRegistry reg;
  reg.RootKey = HKEY_LOCAL_MACHINE;
  reg.OpenKey(key, true);
  return reg.ReadString(APP_PATH_VALUE);
}

bool FileExists(const vcl::AnsiString& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The spooler wants writable strings in its records.
std::string Writable(const char* text) { return std::string(text); }

}  // namespace

SpoolerBuffer SpoolerRead(const std::function<BOOL(LPBYTE, DWORD, LPDWORD)>& call) {
  SpoolerBuffer result;
  DWORD needed = 0;
  if (call(nullptr, 0, &needed)) {
    result.status = SpoolerBuffer::Empty;
    return result;
  }
  DWORD error = GetLastError();
  if (error != ERROR_INSUFFICIENT_BUFFER || needed == 0) {
    result.status = SpoolerBuffer::SizeFailed;
    result.error = error;
    return result;
  }
  result.data.assign(needed, 0);
  if (!call(result.data.data(), needed, &needed)) {
    result.status = SpoolerBuffer::ReadFailed;
    result.error = GetLastError();
    result.data.clear();
    return result;
  }
  result.status = SpoolerBuffer::Read;
  return result;
}

std::vector<std::string> LocalPrinters::names() const {
  std::vector<std::string> out;
  for (DWORD i = 0; i < count; ++i) out.emplace_back(records()[i].pPrinterName ? records()[i].pPrinterName : "");
  return out;
}

LocalPrinters EnumLocalPrinters() {
  LocalPrinters list;
  DWORD returned = 0;
  SpoolerBuffer read = SpoolerRead([&](LPBYTE buffer, DWORD size, LPDWORD needed) {
    return EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer, size, needed, &returned);
  });
  switch (read.status) {
    case SpoolerBuffer::Empty:
      list.status = LocalPrinters::None;
      break;
    case SpoolerBuffer::Read:
      list.status = returned ? LocalPrinters::Listed : LocalPrinters::None;
      list.buffer = std::move(read.data);
      list.count = returned;
      break;
    default:
      list.status = LocalPrinters::Failed;
      SetLastError(read.error);
      break;
  }
  return list;
}

winspool::PrinterHandle OpenPrinterToChange(const char* name) {
  std::string printerName(name ? name : "");
  HANDLE h = nullptr;
  BOOL opened;
  if (IsNTFamily()) {
    PRINTER_DEFAULTSA defaults{nullptr, nullptr, PRINTER_ACCESS_ADMINISTER};
    opened = OpenPrinterA(printerName.data(), &h, &defaults);
  } else {
    opened = OpenPrinterA(printerName.data(), &h, nullptr);
  }
  return winspool::PrinterHandle(opened ? h : nullptr);
}

bool WritePrinterPort(HANDLE printer, PRINTER_INFO_2A& record, const char* port) {
  std::string portName(port);
  record.pPortName = portName.data();
  record.pSecurityDescriptor = nullptr;  // the printer's security stays as it is
  BOOL written = SetPrinterA(printer, 2, reinterpret_cast<LPBYTE>(&record), 0);
  record.pPortName = nullptr;  // portName ends here
  return written != FALSE;
}

int IsMonitorInstalled(const char* name) {
  DWORD returned = 0;
  SpoolerBuffer list = SpoolerRead([&](LPBYTE buffer, DWORD size, LPDWORD needed) {
    return EnumMonitorsA(nullptr, 1, buffer, size, needed, &returned);
  });
  if (list.status == SpoolerBuffer::Empty) return 0;  // no monitor at all
  if (list.status != SpoolerBuffer::Read) {
    Prompts().Notice("EnumMonitors Failed!!");
    return 0;
  }
  const auto* monitors = reinterpret_cast<const MONITOR_INFO_1A*>(list.data.data());
  for (DWORD i = 0; i < returned; ++i) {
    if (monitors[i].pName && std::strcmp(monitors[i].pName, name) == 0) return 1;
  }
  return 0;
}

DWORD LanFileVersion(const vcl::AnsiString& path, DWORD missing) {
  LoadedModule module(path.c_str());
  if (!module.get()) return missing;
  FARPROC proc = GetProcAddress(module.get(), "LanGetVersion");
  if (!proc) return missing;
  return win32::procAs<LanGetVersionFn>(proc)();
}

vcl::AnsiString SystemDirectory() {
  char systemDir[512] = {};
  UINT length = GetSystemDirectoryA(systemDir, sizeof systemDir);
  if (length == 0 || length >= sizeof systemDir) return "";
  return vcl::AnsiString(systemDir);
}

vcl::AnsiString InstalledMonitorDll() { return InstalledFile(SystemDirectory(), CurrentMonitorFiles().versionStem); }

vcl::AnsiString ReadServerAddress() {
  vcl::TRegistry reg;
  reg.RootKey = HKEY_LOCAL_MACHINE;
  if (!reg.OpenKey(MONITOR_KEY, true)) return "";
  return reg.ReadString(SERVER_ADDRESS_VALUE);
}

MonitorFiles MonitorFilesFor(bool ntFamily) {
  if (ntFamily) return {"Windows NT x86", "zavimon.dll", "zavimon", {"zavimon", "zaviui"}};
  return {"Windows 4.0", "lanmon.dll", "lanmon", {"lanmon"}};
}

MonitorFiles CurrentMonitorFiles() { return MonitorFilesFor(IsNTFamily()); }

bool IsLocalFolderPath(const vcl::AnsiString& path) {
  const std::string& s = path.str();
  if (s.size() < 3 || !std::isalpha(static_cast<unsigned char>(s[0])) || s[1] != ':' || s[2] != '\\') return false;
  return s.find_first_of(":*?\"<>|/", 2) == std::string::npos;
}

vcl::AnsiString OfferedFile(const vcl::AnsiString& folder, const char* stem) {
  return folder + "\\" + stem + ".dl_";
}

vcl::AnsiString InstalledFile(const vcl::AnsiString& folder, const char* stem) {
  return folder + "\\" + stem + ".dll";
}

vcl::AnsiString OfferedFolder() {
  vcl::AnsiString folder = ReadAppPath(PERLINDE_KEY);
  // Both families look for the NT family's file to choose the suite.
  if (!IsLocalFolderPath(folder) || !FileExists(OfferedFile(folder, "zavimon"))) folder = ReadAppPath(SOVENTA_KEY);
  return IsLocalFolderPath(folder) ? folder : vcl::AnsiString();
}

bool OfferedFilesComplete(const vcl::AnsiString& folder, const MonitorFiles& files) {
  if (!IsLocalFolderPath(folder)) return false;
  for (const char* stem : files.copied) {
    if (!FileExists(OfferedFile(folder, stem))) return false;
  }
  return true;
}

MonitorPlan PlanMonitorStep(bool installed, DWORD usrVer, DWORD insVer, bool offeredComplete) {
  MonitorPlan plan;
  if (!installed) return plan;  // Install, version 0
  if (insVer > usrVer && offeredComplete) {
    plan.step = MonitorStep::Ask;
    plan.versionYes = insVer;
    plan.versionNo = usrVer;
    return plan;
  }
  plan.step = MonitorStep::Keep;
  // A newer version that cannot be installed is not the driver in use.
  plan.version = insVer > usrVer ? usrVer : insVer;
  return plan;
}

namespace {

// AddMonitorA for this family's files; a failure is reported with the spooler's code.
bool AddFamilyMonitor(const MonitorFiles& files, bool report) {
  std::string name = Writable(MONITOR_NAME), environment = Writable(files.environment), dll = Writable(files.dllName);
  MONITOR_INFO_2A info{name.data(), environment.data(), dll.data()};
  if (AddMonitorA(nullptr, 2, reinterpret_cast<LPBYTE>(&info))) return true;
  if (report) Prompts().Notice(vcl::AnsiString::Format("AddMonitor Failed\nCode %d", static_cast<int>(GetLastError())));
  return false;
}

// The values under the monitor's key, which the spooler drops with the monitor ("Server
// Address" among them), read so that they can be put back.
class MonitorKeyValues {
 public:
  void Read() {
    win32::ScopedHKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, MONITOR_KEY + 1, 0, KEY_READ, key.out()) != ERROR_SUCCESS) return;
    for (DWORD i = 0;; ++i) {
      char name[256];
      DWORD nameSize = sizeof name, size = 0;
      Value v;
      if (RegEnumValueA(key.get(), i, name, &nameSize, nullptr, &v.type, nullptr, &size) != ERROR_SUCCESS) break;
      v.name = name;
      v.data.resize(size);
      nameSize = sizeof name;
      if (RegEnumValueA(key.get(), i, name, &nameSize, nullptr, &v.type, v.data.data(), &size) != ERROR_SUCCESS) break;
      v.data.resize(size);
      values_.push_back(std::move(v));
    }
  }
  void Write() const {
    win32::ScopedHKey key;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, MONITOR_KEY + 1, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, key.out(), nullptr) != ERROR_SUCCESS)
      return;
    for (const Value& v : values_) {
      RegSetValueExA(key.get(), v.name.c_str(), 0, v.type, v.data.data(), static_cast<DWORD>(v.data.size()));
    }
  }

 private:
  struct Value {
    std::string name;
    DWORD type = 0;
    std::vector<BYTE> data;
  };
  std::vector<Value> values_;
};

// Sets the port of the printer named `name`; false when it cannot be opened, read or changed.
bool SetPrinterPort(const std::string& name, const char* port) {
  winspool::PrinterHandle printer = OpenPrinterToChange(name.c_str());
  if (!printer) return false;
  SpoolerBuffer read = SpoolerRead([&](LPBYTE buffer, DWORD size, LPDWORD needed) {
    return GetPrinterA(printer.get(), 2, buffer, size, needed);
  });
  if (read.status != SpoolerBuffer::Read) return false;
  return WritePrinterPort(printer.get(), *reinterpret_cast<PRINTER_INFO_2A*>(read.data.data()), port);
}

// Replaces the installed monitor by the offered files and leaves the PC as it was when a step
// fails. The offered files are first copied beside the installed ones under temporary names,
// so a copy that fails (access denied, a full disk) stops before anything is removed; after
// the removal the copies are renamed into place, which needs no room, and the old files stay
// under backup names until the new monitor is registered. A rename or a registration that
// fails puts back the old files, the old monitor with the values of its key, and the ports of
// the printers the removal switched to "LPT1:".
class MonitorReplacement {
 public:
  enum Outcome {
    Installed,      // the new monitor is registered
    RemovalFailed,  // the old monitor could not be removed and stays (reported)
    Failed,         // a rename or the registration failed (reported); the old monitor is back
  };

  MonitorReplacement(const vcl::AnsiString& folder, const MonitorFiles& files)
      : folder_(folder), files_(files), systemDir_(SystemDirectory()) {}
  ~MonitorReplacement() {
    for (const char* stem : files_.copied) {
      DeleteFileA(Staged(stem).c_str());
      if (committed_) DeleteFileA(Backup(stem).c_str());
    }
  }
  MonitorReplacement(const MonitorReplacement&) = delete;
  MonitorReplacement& operator=(const MonitorReplacement&) = delete;

  // False, reported, when an offered file could not be copied beside its target.
  bool Stage() {
    for (const char* stem : files_.copied) {
      if (!IsLocalFolderPath(folder_) || systemDir_.IsEmpty() ||
          !CopyFileA(OfferedFile(folder_, stem).c_str(), Staged(stem).c_str(), FALSE)) {
        Prompts().Notice("Failed to Copy file !");
        return false;
      }
    }
    return true;
  }

  Outcome Run() {
    MonitorKeyValues keyValues;
    keyValues.Read();
    std::vector<std::string> switched;
    HiddenUninstall(&switched);
    if (IsMonitorInstalled(MONITOR_NAME) == 1) {
      PutPortsBack(switched);
      return RemovalFailed;
    }
    if (PlaceStaged() && AddFamilyMonitor(files_, true)) {
      committed_ = true;
      return Installed;
    }
    RestoreOldFiles();
    if (AddFamilyMonitor(files_, false)) keyValues.Write();
    PutPortsBack(switched);
    return Failed;
  }

 private:
  vcl::AnsiString Staged(const char* stem) const { return systemDir_ + "\\" + stem + ".dl~"; }
  vcl::AnsiString Backup(const char* stem) const { return systemDir_ + "\\" + stem + ".ol~"; }

  // Each old file to its backup name, then its staged copy in its place.
  bool PlaceStaged() {
    for (const char* stem : files_.copied) {
      vcl::AnsiString installed = InstalledFile(systemDir_, stem);
      bool hadOld = GetFileAttributesA(installed.c_str()) != INVALID_FILE_ATTRIBUTES;
      if (hadOld && !MoveFileExA(installed.c_str(), Backup(stem).c_str(), MOVEFILE_REPLACE_EXISTING)) {
        Prompts().Notice("Failed to Copy file !");
        return false;
      }
      moved_.push_back({stem, hadOld});
      if (!MoveFileExA(Staged(stem).c_str(), installed.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        Prompts().Notice("Failed to Copy file !");
        return false;
      }
    }
    return true;
  }

  void RestoreOldFiles() {
    for (const Moved& m : moved_) {
      vcl::AnsiString installed = InstalledFile(systemDir_, m.stem);
      if (m.hadOld) {
        MoveFileExA(Backup(m.stem).c_str(), installed.c_str(), MOVEFILE_REPLACE_EXISTING);
      } else {
        DeleteFileA(installed.c_str());
      }
    }
  }

  static void PutPortsBack(const std::vector<std::string>& printers) {
    for (const std::string& name : printers) SetPrinterPort(name, REMOTE_PORT);
  }

  struct Moved {
    const char* stem;
    bool hadOld;  // an old file went to its backup name
  };
  vcl::AnsiString folder_;
  MonitorFiles files_;
  vcl::AnsiString systemDir_;
  std::vector<Moved> moved_;
  bool committed_ = false;
};

}  // namespace

bool CopyAndAddMonitor(const vcl::AnsiString& folder, const MonitorFiles& files) {
  vcl::AnsiString systemDir = SystemDirectory();
  for (const char* stem : files.copied) {
    // No folder, no copy: nothing is taken from a path that is not a local folder.
    if (!IsLocalFolderPath(folder) || systemDir.IsEmpty() ||
        !CopyFileA(OfferedFile(folder, stem).c_str(), InstalledFile(systemDir, stem).c_str(), FALSE)) {
      Prompts().Notice("Failed to Copy file !");
      return false;
    }
  }
  return AddFamilyMonitor(files, true);
}

bool InstallPortMonitor() {
  MonitorFiles files = CurrentMonitorFiles();
  vcl::AnsiString folder = OfferedFolder();
  DWORD usrVer = 0, insVer = 0;
  bool installed = IsMonitorInstalled(MONITOR_NAME) == 1;
  if (installed) {
    usrVer = LanFileVersion(InstalledFile(SystemDirectory(), files.versionStem), 0);
    insVer = folder.IsEmpty() ? 1 : LanFileVersion(OfferedFile(folder, files.versionStem), 1);
  }
  MonitorPlan plan = PlanMonitorStep(installed, usrVer, insVer, installed && OfferedFilesComplete(folder, files));
  dwDrvVersion = plan.version;
  if (plan.step == MonitorStep::Ask) {
    // Until a replacement is registered the installed driver is the one in use.
    dwDrvVersion = plan.versionNo;
    if (Prompts().Box("Replace the old driver with newer one ?", "Information", kQuestion) != IDYES) return true;
    MonitorReplacement replacement(folder, files);
    if (!replacement.Stage()) return false;
    switch (replacement.Run()) {
      case MonitorReplacement::Installed:
        dwDrvVersion = plan.versionYes;
        return true;
      case MonitorReplacement::RemovalFailed:
        return true;  // the old monitor stays and the flow goes on
      case MonitorReplacement::Failed:
        return false;
    }
  }
  if (IsMonitorInstalled(MONITOR_NAME) == 1) return true;
  return CopyAndAddMonitor(folder, files);
}

void StoreServerAddress(const vcl::AnsiString& address) {
  vcl::TRegistry reg;
  reg.RootKey = HKEY_LOCAL_MACHINE;
  reg.OpenKey(MONITOR_KEY, true);  // when it fails, the write below raises the library's error
  vcl::AnsiString asCurrentIPAddr = reg.ReadString(SERVER_ADDRESS_VALUE);
  if (asCurrentIPAddr == address) return;
  if (asCurrentIPAddr.Length() >= 8) {
    vcl::AnsiString question = vcl::AnsiString::Format(
        "Change the server from \"%s\" \nto the new IP address \"%s\" ?", asCurrentIPAddr.c_str(), address.c_str());
    if (Prompts().Box(question, "Information", kQuestion) != IDYES) return;
  }
  reg.WriteString(SERVER_ADDRESS_VALUE, address);
  reg.CloseKey();
}

int ResetRemotePorts(int doIt, std::vector<std::string>* switched) {
  LocalPrinters list = EnumLocalPrinters();
  if (list.status == LocalPrinters::None) return 0;
  if (list.status == LocalPrinters::Failed) {
    Prompts().Box("EnumPrinters Failed!!", nullptr, MB_OK);
    return -1;
  }
  bool hit = false;
  PRINTER_INFO_2A* records = list.records();
  for (DWORD i = 0; i < list.count; ++i) {
    PRINTER_INFO_2A& record = records[i];
    if (!record.pPortName || std::strcmp(record.pPortName, REMOTE_PORT) != 0) continue;
    hit = true;
    if (doIt != 1) continue;
    winspool::PrinterHandle printer = OpenPrinterToChange(record.pPrinterName);
    if (printer && WritePrinterPort(printer.get(), record, FALLBACK_PORT) && switched) {
      switched->emplace_back(record.pPrinterName ? record.pPrinterName : "");
    }
  }
  return hit ? 1 : 0;
}

void HiddenUninstall(std::vector<std::string>* switched) {
  if (IsMonitorInstalled(MONITOR_NAME) == 0) {
    Prompts().Box(vcl::AnsiString::Format("%s does not exist!\n", MONITOR_NAME), nullptr, kInfo);
    return;
  }
  if (ResetRemotePorts(0) == 1) ResetRemotePorts(1, switched);
  std::string environment = Writable(CurrentMonitorFiles().environment), name = Writable(MONITOR_NAME);
  if (!DeleteMonitorA(nullptr, environment.data(), name.data())) Prompts().Box("DeleteMonitor Failed !", nullptr, kInfo);
}

bool UninstallPortMonitor(const BusyHook& busy) {
  auto setBusy = [&](bool on) {
    if (busy) busy(on);
  };
  setBusy(true);
  if (IsMonitorInstalled(MONITOR_NAME) == 0) {
    Prompts().Box(vcl::AnsiString::Format("%s does not exist!\n", MONITOR_NAME), "Information", kInfo);
    setBusy(false);
    return false;
  }
  if (ResetRemotePorts(0) == 1) {
    if (Prompts().Box("You have some printers using the printer sharing server!\nDo you want to remove this remote port ?",
                      "Information", kQuestion) != IDYES) {
      setBusy(false);
      return false;
    }
    ResetRemotePorts(1);
  }
  std::string environment = Writable(CurrentMonitorFiles().environment), name = Writable(MONITOR_NAME);
  if (!DeleteMonitorA(nullptr, environment.data(), name.data())) {
    Prompts().Box("DeleteMonitor Failed !", nullptr, kInfo);
    setBusy(false);
    return false;
  }
  setBusy(false);
  Prompts().Box("The Printer Sharing Drvier\nunistall successfully.", "Information", kInfo);
  return true;
}
