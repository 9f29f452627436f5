// The port monitor "Printer Sharing Port Monitor": whether the spooler has it, the version its
// files report, installing it from the utility suite's folder, removing it again, and the
// server address kept under its registry key.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "printer_setup/wizprompt.h"
#include "vcl/sysutils.h"
#include "win32/beyond_windows.h"
#include "win32/types.h"
#include "win32/winspool.h"

constexpr const char* MONITOR_NAME = "Printer Sharing Port Monitor";
// Taken from the root of HKEY_LOCAL_MACHINE (the leading backslash).
constexpr const char* MONITOR_KEY = "\\System\\CurrentControlSet\\Control\\Print\\Monitors\\Printer Sharing Port Monitor";
constexpr const char* SERVER_ADDRESS_VALUE = "Server Address";
// The port the monitor gives the PC, and the port printers go back to when it is removed.
constexpr const char* REMOTE_PORT = "Remote Port";
constexpr const char* FALLBACK_PORT = "LPT1:";
// The utility suites whose "AppPath" folder offers the monitor files, in the order they are tried.
constexpr const char* PERLINDE_KEY = "\\Software\\Tavo\\Perlinde";
constexpr const char* SOVENTA_KEY = "\\Software\\Tavo\\Soventa";
constexpr const char* APP_PATH_VALUE = "AppPath";

// The driver version the last monitor step settled on (0 after a fresh install); the test
// page prints it.
extern DWORD dwDrvVersion;

// 1 when the spooler lists a monitor named exactly `name` (case counts), else 0. A monitor
// list that cannot be read is reported in a notice and counts as 0.
int IsMonitorInstalled(const char* name);

// Loads the monitor file at `path`, asks its LanGetVersion and unloads it again; `missing`
// when the file cannot be loaded or lacks the export.
DWORD LanFileVersion(const vcl::AnsiString& path, DWORD missing);

// The system directory ("" when it cannot be read).
vcl::AnsiString SystemDirectory();

// The installed monitor file of this Windows family in the system directory:
// "<system>\zavimon.dll" (NT family) or "<system>\lanmon.dll".
vcl::AnsiString InstalledMonitorDll();

// "Server Address" under the monitor's key, opened with creation; "" when absent. A value of
// another type raises the registry class's error.
vcl::AnsiString ReadServerAddress();

// ---- spooler reads and printer changes ----

// The spooler's two-call read: the size with an empty buffer, then the read into a zero-filled
// buffer of that size.
struct SpoolerBuffer {
  enum Status {
    Read,        // `data` holds the answer
    Empty,       // the size query succeeded: there is nothing to read
    SizeFailed,  // the size query failed with another error than ERROR_INSUFFICIENT_BUFFER
    ReadFailed,  // the second call failed
  } status = Empty;
  std::vector<BYTE> data;
  DWORD error = 0;  // GetLastError of the failed call
};
// `call(buffer, size, &needed)` is the spooler call with everything else bound.
SpoolerBuffer SpoolerRead(const std::function<BOOL(LPBYTE, DWORD, LPDWORD)>& call);

// The local printers' level-2 records, as the spooler lists them for PRINTER_ENUM_LOCAL.
struct LocalPrinters {
  enum Status { Listed, None, Failed } status = None;
  std::vector<BYTE> buffer;  // the records and their strings
  DWORD count = 0;
  const PRINTER_INFO_2A* records() const { return reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data()); }
  PRINTER_INFO_2A* records() { return reinterpret_cast<PRINTER_INFO_2A*>(buffer.data()); }
  std::vector<std::string> names() const;
};
// Two-call enumeration. None: the size query succeeded with the empty buffer (no printer).
// Failed: a call failed (GetLastError tells why).
LocalPrinters EnumLocalPrinters();

// Opens a printer to change it: on the NT family with PRINTER_ACCESS_ADMINISTER, no data type
// and no device mode; on the older family without a defaults record. Empty on failure.
winspool::PrinterHandle OpenPrinterToChange(const char* name);

// Writes `record` back with `port` as its port and a null security descriptor (the printer's
// security stays as it is), SetPrinterA level 2. False, with the last error, on failure.
bool WritePrinterPort(HANDLE printer, PRINTER_INFO_2A& record, const char* port);

// ---- what differs by Windows family ----

struct MonitorFiles {
  const char* environment;          // "Windows NT x86" / "Windows 4.0"
  const char* dllName;              // given to the spooler
  const char* versionStem;          // the file asked for its version
  std::vector<const char*> copied;  // stems copied from ".dl_" to ".dll", in this order
};
MonitorFiles MonitorFilesFor(bool ntFamily);
// The family this PC runs.
MonitorFiles CurrentMonitorFiles();

// ---- the offered files ----

// An "AppPath" that names a folder on a local drive: a drive letter, a colon, a backslash and
// no further colon, wildcard or forward slash. Anything else (empty, relative, a share name)
// counts as no folder: nothing is loaded or copied from it.
bool IsLocalFolderPath(const vcl::AnsiString& path);

// "<folder>\<stem>.dl_" and "<folder>\<stem>.dll".
vcl::AnsiString OfferedFile(const vcl::AnsiString& folder, const char* stem);
vcl::AnsiString InstalledFile(const vcl::AnsiString& folder, const char* stem);

// The folder the monitor files are offered from: "AppPath" of Perlinde when it holds
// zavimon.dl_ (on either family), else "AppPath" of Soventa, unprobed. Both keys are opened
// with creation. An "AppPath" that is not a local folder reads as "".
vcl::AnsiString OfferedFolder();

// Whether every file an install would copy exists in `folder` (false for no folder).
bool OfferedFilesComplete(const vcl::AnsiString& folder, const MonitorFiles& files);

// ---- the version step ----

enum class MonitorStep {
  Install,  // the monitor is not there: install it
  Keep,     // it stays; no question
  Ask,      // offer the replacement with the newer files
};
struct MonitorPlan {
  MonitorStep step = MonitorStep::Install;
  DWORD version = 0;       // dwDrvVersion for Install and Keep
  DWORD versionYes = 0;    // for Ask, answered Yes
  DWORD versionNo = 0;     // for Ask, answered No
};
// installed: the monitor was there at the start of the step; usrVer/insVer: the versions of
// the installed and the offered file; offeredComplete: every file a copy needs is offered.
// A replacement is offered only for a higher offered version whose files are all there, so
// a replacement never leaves the PC without a monitor for want of a file.
MonitorPlan PlanMonitorStep(bool installed, DWORD usrVer, DWORD insVer, bool offeredComplete);

// Copies the family's files from `folder` into the system directory and adds the monitor.
// Failures are reported ("Failed to Copy file !", "AddMonitor Failed\nCode %d"); false then.
bool CopyAndAddMonitor(const vcl::AnsiString& folder, const MonitorFiles& files);

// Makes sure the monitor is registered: installs it from the offered folder, or offers to
// replace an installed one with newer files. Sets dwDrvVersion. False after a copy or
// registration failure (already reported); true when the flow may go on. A replacement that
// fails leaves the old monitor, its files, its key's values and the printers' ports as they
// were; after a removal that fails the old monitor and its version stay.
bool InstallPortMonitor();

// Offers `address` as "Server Address": a stored text of 8 characters or more is replaced
// only after the user agrees; a shorter one without asking; an equal one is left alone.
void StoreServerAddress(const vcl::AnsiString& address);

// 1 when a local printer uses "Remote Port" exactly, 0 when none does, -1 when the printers
// cannot be listed ("EnumPrinters Failed!!"). doIt == 1 also switches each such printer to
// "LPT1:" (a printer that cannot be opened or changed keeps its port); `switched`, when given,
// collects the names of the printers switched.
int ResetRemotePorts(int doIt, std::vector<std::string>* switched = nullptr);

// Removes the monitor without asking (the server page's hidden "UnInstall", run before a
// replacement): printers on "Remote Port" go to "LPT1:" (their names into `switched`, when
// given), then the monitor is deleted.
void HiddenUninstall(std::vector<std::string>* switched = nullptr);

// The start page's "Uninstall": asks before switching printers away from "Remote Port",
// deletes the monitor and reports it. `busy` brackets the work (hourglass). True when the
// monitor was removed (the program then ends).
bool UninstallPortMonitor(const BusyHook& busy);
