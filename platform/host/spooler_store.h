// Where the spooler keeps its state: printers, port monitors and local ports in the
// HKEY_LOCAL_MACHINE hive, the default printer in HKEY_CURRENT_USER, print jobs in <root>/spool.
// Plain data on hive trees, so that the seed (on a root being made) and the spooler calls (on
// the current root) share one layout:
//   HKLM\System\CurrentControlSet\Control\Print\Printers\<name>: Name, Port, Printer Driver,
//        Attributes, Priority, Default Priority, StartTime, UntilTime, Status, Share Name,
//        Description, Location, Print Processor, Datatype, Parameters, Separator File,
//        dnsTimeout, txTimeout
//   HKLM\System\CurrentControlSet\Control\Print\Monitors\<name>: Driver (a monitor is installed
//        only while its key holds "Driver"; the key may hold other values without it)
//   HKLM\Software\Microsoft\Windows NT\CurrentVersion\Ports: one value per local port
//   HKCU\Software\Microsoft\Windows NT\CurrentVersion\Windows: Device = "name,winspool,port"
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/hive.h"

namespace host::spooler {

inline constexpr const char* kPrintersKey = "System\\CurrentControlSet\\Control\\Print\\Printers";
inline constexpr const char* kMonitorsKey = "System\\CurrentControlSet\\Control\\Print\\Monitors";
inline constexpr const char* kPortsKey = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Ports";
inline constexpr const char* kWindowsKey = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows";
inline constexpr const char* kLocalMonitor = "Local Port";
inline constexpr const char* kLocalMonitorDll = "localspl.dll";
inline constexpr const char* kSharingMonitor = "Printer Sharing Port Monitor";
inline constexpr const char* kRemotePort = "Remote Port";

struct PrinterRecord {
  std::string name, port, driver, share, comment, location, sepFile, printProcessor = "WinPrint",
      datatype = "RAW", parameters;
  std::uint32_t attributes = 0x40 /* local */, priority = 1, defaultPriority = 0, startTime = 0,
                untilTime = 0, status = 0, dnsTimeout = 15000, txTimeout = 45000;
};

struct MonitorRecord {
  std::string name, driver;
};

// ASCII case-insensitive comparison (printer, port and monitor names).
bool sameName(const std::string& a, const std::string& b);

// Printers in key order.
std::vector<PrinterRecord> printers(const reg::Key& hklm);
// Adds or replaces (by name) a printer's key.
void putPrinter(reg::Key& hklm, const PrinterRecord& p);

// Installed monitors (keys with "Driver"), the local monitor first.
std::vector<MonitorRecord> monitors(const reg::Key& hklm);
void putMonitor(reg::Key& hklm, const std::string& name, const std::string& driver);
// Removes the monitor's whole key; false when there was none.
bool removeMonitor(reg::Key& hklm, const std::string& name);
// A string value under the monitor's key ("" when absent), e.g. "Server Address".
std::string monitorValue(const reg::Key& hklm, const std::string& monitor, const std::string& value);

std::vector<std::string> localPorts(const reg::Key& hklm);
void putLocalPort(reg::Key& hklm, const std::string& port);
// The ports a monitor provides: the local ports for "Local Port", "Remote Port" for the
// print-sharing monitor, none for others.
std::vector<std::string> monitorPorts(const reg::Key& hklm, const std::string& monitor);
// Every port of every installed monitor.
std::vector<std::string> allPorts(const reg::Key& hklm);
// "Remote Port,LPT1:" -> {"Remote Port", "LPT1:"} (blanks around each part dropped).
std::vector<std::string> splitPorts(const std::string& list);

// The "Device" value ("" when absent) and its printer name part.
std::string deviceValue(const reg::Key& hkcu);
void setDeviceValue(reg::Key& hkcu, const std::string& value);  // "" removes it
std::string deviceLine(const PrinterRecord& p);                 // "name,winspool,port"

// Print jobs in <root>/spool: <id>.prn holds the data, <id>.job (INI, section [job]) the
// sidecar: Id, Printer, Port, Document, Datatype, Server Address (for "Remote Port"), Status
// ("spooling" until the document ends, then "complete"), Pages, Bytes.
struct JobRecord {
  std::uint32_t id = 0;
  std::string printer, port, document, datatype, serverAddress, status = "spooling";
  std::uint32_t pages = 0;
  unsigned long long bytes = 0;
  bool hasServerAddress = false;
};
std::filesystem::path spoolDir(const std::filesystem::path& hostRoot);
// Takes the next job id (shared between processes) and writes an empty data file and the
// sidecar. Throws FileError.
std::uint32_t createJob(const std::filesystem::path& hostRoot, JobRecord& job);
// Appends to a job's data file. Throws FileError.
void appendJob(const std::filesystem::path& hostRoot, std::uint32_t id, const void* data, std::size_t n);
// Rewrites the sidecar with the job's final counts and status. Throws FileError.
void finishJob(const std::filesystem::path& hostRoot, const JobRecord& job);
std::filesystem::path jobDataFile(const std::filesystem::path& hostRoot, std::uint32_t id);
// Every job with a readable sidecar, by id.
std::vector<JobRecord> jobs(const std::filesystem::path& hostRoot);

}  // namespace host::spooler
