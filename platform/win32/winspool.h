// The print spooler of the simulated PC (winspool.drv): local printers, their ports, port
// monitors, the default printer and print jobs. Printers and monitors live in the registry
// where Windows keeps them:
//   HKLM\System\CurrentControlSet\Control\Print\Printers\<name>   Name, Port, Printer Driver,
//        Attributes, Priority, Default Priority, StartTime, UntilTime, Status, Share Name,
//        Description, Location, Print Processor, Datatype, Parameters, Separator File,
//        dnsTimeout, txTimeout
//   HKLM\System\CurrentControlSet\Control\Print\Monitors\<name>   Driver (a monitor counts as
//        installed only while its key holds "Driver"; other values such as "Server Address"
//        may stand there without it)
//   HKLM\Software\Microsoft\Windows NT\CurrentVersion\Ports        one value per local port
//   HKCU\Software\Microsoft\Windows NT\CurrentVersion\Windows      Device = "name,winspool,port"
// Jobs are files in <root>/spool/: <id>.prn holds the bytes written, <id>.job (INI) names the
// printer, port, document and, for "Remote Port", the "Server Address" read at StartDocPrinter.
//
// Record layouts with pointers are the native ones (they are never stored); strings of the
// returned records are packed into the caller's buffer behind the records, from its end
// downwards, as the Windows spooler does.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "win32/types.h"

// Opaque in this API: callers pass no device mode; the spooler reports none.
struct DEVMODEA;
using LPDEVMODEA = DEVMODEA*;
using PSECURITY_DESCRIPTOR = void*;

constexpr DWORD PRINTER_ENUM_DEFAULT = 0x00000001;
constexpr DWORD PRINTER_ENUM_LOCAL = 0x00000002;
constexpr DWORD PRINTER_ENUM_CONNECTIONS = 0x00000004;
constexpr DWORD PRINTER_ENUM_NAME = 0x00000008;
constexpr DWORD PRINTER_ENUM_REMOTE = 0x00000010;
constexpr DWORD PRINTER_ENUM_SHARED = 0x00000020;
constexpr DWORD PRINTER_ENUM_NETWORK = 0x00000040;

constexpr DWORD PRINTER_ACCESS_ADMINISTER = 0x00000004;
constexpr DWORD PRINTER_ACCESS_USE = 0x00000008;
// STANDARD_RIGHTS_REQUIRED (0x000F0000) | PRINTER_ACCESS_ADMINISTER | PRINTER_ACCESS_USE.
constexpr DWORD PRINTER_ALL_ACCESS = 0x000F000C;

constexpr DWORD PRINTER_ATTRIBUTE_QUEUED = 0x00000001;
constexpr DWORD PRINTER_ATTRIBUTE_DIRECT = 0x00000002;
constexpr DWORD PRINTER_ATTRIBUTE_DEFAULT = 0x00000004;
constexpr DWORD PRINTER_ATTRIBUTE_SHARED = 0x00000008;
constexpr DWORD PRINTER_ATTRIBUTE_NETWORK = 0x00000010;
constexpr DWORD PRINTER_ATTRIBUTE_HIDDEN = 0x00000020;
constexpr DWORD PRINTER_ATTRIBUTE_LOCAL = 0x00000040;

struct PRINTER_INFO_2A {
  LPSTR pServerName;
  LPSTR pPrinterName;
  LPSTR pShareName;
  LPSTR pPortName;
  LPSTR pDriverName;
  LPSTR pComment;
  LPSTR pLocation;
  LPDEVMODEA pDevMode;
  LPSTR pSepFile;
  LPSTR pPrintProcessor;
  LPSTR pDatatype;
  LPSTR pParameters;
  PSECURITY_DESCRIPTOR pSecurityDescriptor;
  DWORD Attributes;
  DWORD Priority;
  DWORD DefaultPriority;
  DWORD StartTime;
  DWORD UntilTime;
  DWORD Status;
  DWORD cJobs;
  DWORD AveragePPM;
};
using PPRINTER_INFO_2A = PRINTER_INFO_2A*;
using LPPRINTER_INFO_2A = PRINTER_INFO_2A*;

struct PRINTER_INFO_5A {
  LPSTR pPrinterName;
  LPSTR pPortName;
  DWORD Attributes;
  DWORD DeviceNotSelectedTimeout;
  DWORD TransmissionRetryTimeout;
};
using PPRINTER_INFO_5A = PRINTER_INFO_5A*;
using LPPRINTER_INFO_5A = PRINTER_INFO_5A*;

struct PRINTER_DEFAULTSA {
  LPSTR pDatatype;
  LPDEVMODEA pDevMode;
  DWORD DesiredAccess;
};
using PPRINTER_DEFAULTSA = PRINTER_DEFAULTSA*;
using LPPRINTER_DEFAULTSA = PRINTER_DEFAULTSA*;

struct MONITOR_INFO_1A {
  LPSTR pName;
};
using PMONITOR_INFO_1A = MONITOR_INFO_1A*;
using LPMONITOR_INFO_1A = MONITOR_INFO_1A*;

struct MONITOR_INFO_2A {
  LPSTR pName;
  LPSTR pEnvironment;
  LPSTR pDLLName;
};
using PMONITOR_INFO_2A = MONITOR_INFO_2A*;
using LPMONITOR_INFO_2A = MONITOR_INFO_2A*;

struct DOC_INFO_1A {
  LPSTR pDocName;
  LPSTR pOutputFile;
  LPSTR pDatatype;
};
using PDOC_INFO_1A = DOC_INFO_1A*;
using LPDOC_INFO_1A = DOC_INFO_1A*;

// Native layouts: pointers, then DWORDs, no packing of our own.
static_assert(sizeof(PRINTER_INFO_2A) == 13 * sizeof(void*) + 8 * sizeof(DWORD), "PRINTER_INFO_2A");
static_assert(offsetof(PRINTER_INFO_2A, pPrinterName) == sizeof(void*) &&
                  offsetof(PRINTER_INFO_2A, pPortName) == 3 * sizeof(void*) &&
                  offsetof(PRINTER_INFO_2A, pDevMode) == 7 * sizeof(void*) &&
                  offsetof(PRINTER_INFO_2A, pSecurityDescriptor) == 12 * sizeof(void*) &&
                  offsetof(PRINTER_INFO_2A, Attributes) == 13 * sizeof(void*) &&
                  offsetof(PRINTER_INFO_2A, Status) == 13 * sizeof(void*) + 5 * sizeof(DWORD) &&
                  offsetof(PRINTER_INFO_2A, AveragePPM) == 13 * sizeof(void*) + 7 * sizeof(DWORD),
              "PRINTER_INFO_2A fields");
static_assert(offsetof(PRINTER_INFO_5A, pPortName) == sizeof(void*) &&
                  offsetof(PRINTER_INFO_5A, Attributes) == 2 * sizeof(void*) &&
                  offsetof(PRINTER_INFO_5A, TransmissionRetryTimeout) == 2 * sizeof(void*) + 2 * sizeof(DWORD) &&
                  sizeof(PRINTER_INFO_5A) % sizeof(void*) == 0,
              "PRINTER_INFO_5A");
static_assert(offsetof(PRINTER_DEFAULTSA, DesiredAccess) == 2 * sizeof(void*), "PRINTER_DEFAULTSA");
static_assert(sizeof(MONITOR_INFO_1A) == sizeof(void*) && sizeof(MONITOR_INFO_2A) == 3 * sizeof(void*) &&
                  sizeof(DOC_INFO_1A) == 3 * sizeof(void*),
              "MONITOR_INFO_1A, MONITOR_INFO_2A, DOC_INFO_1A");

// Printers. Name: NULL or "" (the local machine). Levels 2 and 5.
BOOL WINAPI EnumPrintersA(DWORD Flags, LPSTR Name, DWORD Level, LPBYTE pPrinterEnum, DWORD cbBuf,
                          LPDWORD pcbNeeded, LPDWORD pcReturned);
BOOL WINAPI OpenPrinterA(LPSTR pPrinterName, HANDLE* phPrinter, LPPRINTER_DEFAULTSA pDefault);
BOOL WINAPI ClosePrinter(HANDLE hPrinter);
BOOL WINAPI GetPrinterA(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD cbBuf, LPDWORD pcbNeeded);
BOOL WINAPI SetPrinterA(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD Command);

// Port monitors. pName: NULL or "" (the local machine). EnumMonitorsA levels 1 and 2,
// AddMonitorA level 2.
BOOL WINAPI EnumMonitorsA(LPSTR pName, DWORD Level, LPBYTE pMonitors, DWORD cbBuf, LPDWORD pcbNeeded,
                          LPDWORD pcReturned);
BOOL WINAPI AddMonitorA(LPSTR pName, DWORD Level, LPBYTE pMonitors);
BOOL WINAPI DeleteMonitorA(LPSTR pName, LPSTR pEnvironment, LPSTR pMonitorName);

// The default printer. SetDefaultPrinterA is the function exported at ordinal 202.
BOOL WINAPI SetDefaultPrinterA(LPCSTR pszPrinter);
BOOL WINAPI GetDefaultPrinterA(LPSTR pszBuffer, LPDWORD pcchBuffer);

// Printing. StartDocPrinterA level 1; returns the job id, 0 on failure.
DWORD WINAPI StartDocPrinterA(HANDLE hPrinter, DWORD Level, LPBYTE pDocInfo);
BOOL WINAPI StartPagePrinter(HANDLE hPrinter);
BOOL WINAPI WritePrinter(HANDLE hPrinter, LPVOID pBuf, DWORD cbBuf, LPDWORD pcWritten);
BOOL WINAPI EndPagePrinter(HANDLE hPrinter);
BOOL WINAPI EndDocPrinter(HANDLE hPrinter);

// What the rest of the simulated PC (simhost, the add-printer dialog, the class library's
// printer list, tests) uses beside the Windows calls.
namespace winspool {

// Fixed names.
inline constexpr const char* kLocalMonitor = "Local Port";
inline constexpr const char* kSharingMonitor = "Printer Sharing Port Monitor";
inline constexpr const char* kRemotePort = "Remote Port";

struct Printer {
  std::string name, port, driver, comment, location, shareName;
  DWORD attributes = 0;  // PRINTER_ATTRIBUTE_DEFAULT set for the default printer
  bool isDefault = false;
};
struct Monitor {
  std::string name, driver;
};
struct Job {
  DWORD id = 0;
  std::string printer, port, document, datatype, serverAddress, status;
  DWORD pages = 0;
  unsigned long long bytes = 0;
  std::string dataFile;  // path of the .prn file
};

// Local printers in the spooler's order (the order of their registry keys).
std::vector<Printer> printers();
// Adds a local printer. Returns 0 or ERROR_PRINTER_ALREADY_EXISTS, ERROR_UNKNOWN_PORT,
// ERROR_INVALID_PRINTER_NAME (empty or containing '\' or ','), ERROR_UNKNOWN_PRINTER_DRIVER
// (empty driver).
DWORD addPrinter(const std::string& name, const std::string& driver, const std::string& port);
// Installed monitors, the local monitor first.
std::vector<Monitor> monitors();
// Every port any installed monitor provides: the local ports, then "Remote Port" while the
// print-sharing monitor is installed.
std::vector<std::string> ports();
// The default printer's name, "" when none.
std::string defaultPrinter();
// Jobs in <root>/spool/, oldest first.
std::vector<Job> jobs();

// Printer handles open in this process (for balance tests).
int openHandleCount();

}  // namespace winspool
