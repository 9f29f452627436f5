#include "win32/winspool.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "host/drive.h"
#include "host/files.h"
#include "host/hive.h"
#include "host/root.h"
#include "host/spooler_store.h"
#include "win32/buffers.h"
#include "win32/faults.h"
#include "win32/kernel32.h"
#include "win32/kernel32_host.h"
#include "win32/modules.h"
#include "win32/modules_host.h"

namespace {

namespace sp = host::spooler;
using host::reg::Key;
using host::reg::Root;
using sp::PrinterRecord;
using sp::sameName;

bool fail(DWORD code) {
  SetLastError(code);
  return false;
}

using win32::faults::failNow;

// Runs a call's body; a hive that cannot be read or written fails the call with a registry
// error instead of leaving an exception to the program.
template <class R, class F>
R guarded(R failValue, F&& body) {
  try {
    return body();
  } catch (const host::reg::HiveError&) {
    SetLastError(ERROR_BADDB);
  } catch (const host::FileError& e) {
    SetLastError(e.diskFull() ? ERROR_DISK_FULL : ERROR_CANTWRITE);
  }
  return failValue;
}

bool localName(LPCSTR name) { return name == nullptr || name[0] == '\0'; }

void readHklm(const std::function<void(const Key&)>& fn) { host::reg::hive(Root::LocalMachine)->read(fn); }
void modifyHklm(const std::function<bool(Key&)>& fn) { host::reg::hive(Root::LocalMachine)->modify(fn); }

std::vector<PrinterRecord> loadPrinters() {
  std::vector<PrinterRecord> out;
  readHklm([&](const Key& k) { out = sp::printers(k); });
  return out;
}

const PrinterRecord* findIn(const std::vector<PrinterRecord>& list, const std::string& name) {
  for (auto& p : list)
    if (sameName(p.name, name)) return &p;
  return nullptr;
}

bool findPrinter(const std::string& name, PrinterRecord& out) {
  std::vector<PrinterRecord> list = loadPrinters();
  const PrinterRecord* p = findIn(list, name);
  if (p) out = *p;
  return p != nullptr;
}

// The default printer: the printer "Device" names, when that printer exists.
std::string defaultName(const std::vector<PrinterRecord>& list) {
  std::string device;
  host::reg::hive(Root::CurrentUser)->read([&](const Key& k) { device = sp::deviceValue(k); });
  const PrinterRecord* p = findIn(list, device.substr(0, device.find(',')));
  return p ? p->name : "";
}
std::string defaultName() { return defaultName(loadPrinters()); }

void writeDefault(const PrinterRecord* p) {
  std::string line = p ? sp::deviceLine(*p) : "";
  host::reg::hive(Root::CurrentUser)->modify([&](Key& k) {
    if (sp::deviceValue(k) == line) return false;
    sp::setDeviceValue(k, line);
    return true;
  });
}

bool ntFamily() { return host::drive::ntFamily(); }

bool portsKnown(const Key& hklm, const std::string& list) {
  std::vector<std::string> known = sp::allPorts(hklm);
  std::vector<std::string> parts = sp::splitPorts(list);
  if (parts.empty()) return false;
  for (auto& p : parts)
    if (std::none_of(known.begin(), known.end(), [&](const std::string& k) { return sameName(k, p); }))
      return false;
  return true;
}

bool validEnvironment(LPCSTR env) {
  // Both families' environments are accepted on every version: programs pick the string by
  // the major version, which files NT 4.0 with the older family.
  return env == nullptr || env[0] == '\0' || sameName(env, "Windows NT x86") || sameName(env, "Windows 4.0");
}

bool systemFileExists(const std::string& dll) {
  if (dll.empty() || dll.find_first_of("\\/:") != std::string::npos) return false;
  host::drive::Resolved r = host::drive::resolve(host::drive::systemDirectory() + "\\" + dll);
  std::error_code ec;
  return r.ok() && std::filesystem::is_regular_file(r.host, ec);
}

bool validPrinterName(const std::string& name) {
  return !name.empty() && name.size() < 221 && name.find_first_of("\\,") == std::string::npos;
}

// ---- handles ----

struct OpenPrinter {
  std::string name;  // the printer's name as registered
  DWORD access = 0;
  bool inDoc = false;
  bool inPage = false;
  sp::JobRecord job;
};

struct Handles {
  std::mutex mu;
  std::map<std::uintptr_t, OpenPrinter> open;
  std::uintptr_t next = 0x5100;
};

Handles& handles() {
  static Handles h;
  return h;
}

// Copies the state of an open handle; false (ERROR_INVALID_HANDLE) when it is not open.
bool lookup(HANDLE h, OpenPrinter& out) {
  Handles& hs = handles();
  std::lock_guard<std::mutex> g(hs.mu);
  auto it = hs.open.find(reinterpret_cast<std::uintptr_t>(h));
  if (it == hs.open.end()) return fail(ERROR_INVALID_HANDLE);
  out = it->second;
  return true;
}

void store(HANDLE h, const OpenPrinter& p) {
  Handles& hs = handles();
  std::lock_guard<std::mutex> g(hs.mu);
  auto it = hs.open.find(reinterpret_cast<std::uintptr_t>(h));
  if (it != hs.open.end()) it->second = p;
}

// ---- packing records into the caller's buffer ----

// Records go at the start of the buffer, their strings at its end, growing downwards.
class Packer {
 public:
  Packer(LPBYTE buf, DWORD cb) : buf_(buf), top_(cb) {}
  LPSTR put(const std::string& s) {
    top_ -= static_cast<DWORD>(s.size() + 1);
    char* p = reinterpret_cast<char*>(buf_ + top_);
    std::memcpy(p, s.c_str(), s.size() + 1);
    return p;
  }
  template <class T>
  T* record(size_t i) {
    T* r = reinterpret_cast<T*>(buf_) + i;
    std::memset(static_cast<void*>(r), 0, sizeof(T));
    return r;
  }

 private:
  LPBYTE buf_;
  DWORD top_;
};

DWORD strSize(std::initializer_list<const std::string*> strs) {
  DWORD n = 0;
  for (auto* s : strs) n += static_cast<DWORD>(s->size() + 1);
  return n;
}

// The older family reports the default printer by its default flag; the NT family does not.
DWORD reportedAttributes(const PrinterRecord& r, const std::string& def, bool nt) {
  DWORD a = r.attributes & ~PRINTER_ATTRIBUTE_DEFAULT;
  if (!nt && !def.empty() && sameName(r.name, def)) a |= PRINTER_ATTRIBUTE_DEFAULT;
  return a;
}

DWORD sizeFor(const PrinterRecord& r, DWORD level) {
  if (level == 2)
    return sizeof(PRINTER_INFO_2A) + strSize({&r.name, &r.share, &r.port, &r.driver, &r.comment, &r.location,
                                              &r.sepFile, &r.printProcessor, &r.datatype, &r.parameters});
  return sizeof(PRINTER_INFO_5A) + strSize({&r.name, &r.port});
}

void packPrinter(Packer& pk, size_t i, const PrinterRecord& r, DWORD level, DWORD attributes) {
  if (level == 2) {
    PRINTER_INFO_2A* p = pk.record<PRINTER_INFO_2A>(i);
    p->pServerName = nullptr;  // a local printer has no server name
    p->pPrinterName = pk.put(r.name);
    p->pShareName = pk.put(r.share);
    p->pPortName = pk.put(r.port);
    p->pDriverName = pk.put(r.driver);
    p->pComment = pk.put(r.comment);
    p->pLocation = pk.put(r.location);
    p->pDevMode = nullptr;
    p->pSepFile = pk.put(r.sepFile);
    p->pPrintProcessor = pk.put(r.printProcessor);
    p->pDatatype = pk.put(r.datatype);
    p->pParameters = pk.put(r.parameters);
    p->pSecurityDescriptor = nullptr;  // the spooler keeps no security of its own
    p->Attributes = attributes;
    p->Priority = r.priority;
    p->DefaultPriority = r.defaultPriority;
    p->StartTime = r.startTime;
    p->UntilTime = r.untilTime;
    p->Status = r.status;
  } else {
    PRINTER_INFO_5A* p = pk.record<PRINTER_INFO_5A>(i);
    p->pPrinterName = pk.put(r.name);
    p->pPortName = pk.put(r.port);
    p->Attributes = attributes;
    p->DeviceNotSelectedTimeout = r.dnsTimeout;
    p->TransmissionRetryTimeout = r.txTimeout;
  }
}

std::string str(LPCSTR s) { return s ? s : ""; }

}  // namespace

// ---------------------------------------------------------------------------------------------

BOOL WINAPI EnumPrintersA(DWORD Flags, LPSTR Name, DWORD Level, LPBYTE pPrinterEnum, DWORD cbBuf,
                          LPDWORD pcbNeeded, LPDWORD pcReturned) {
  if (failNow("EnumPrintersA")) return FALSE;
  if (!pcbNeeded || !pcReturned) return fail(ERROR_INVALID_PARAMETER);
  *pcReturned = 0;
  if (Level != 2 && Level != 5) return fail(ERROR_INVALID_LEVEL);
  if (!localName(Name)) return fail(ERROR_INVALID_NAME);
  return guarded(FALSE, [&]() -> BOOL {
    std::vector<PrinterRecord> list;
    if (Flags & PRINTER_ENUM_LOCAL) list = loadPrinters();  // no connections, no network
    DWORD need = 0;
    for (auto& r : list) need += sizeFor(r, Level);
    *pcbNeeded = need;
    if (!win32::fits(pPrinterEnum, cbBuf, need)) return fail(ERROR_INSUFFICIENT_BUFFER);
    std::string def = defaultName(list);
    bool nt = ntFamily();
    Packer pk(pPrinterEnum, cbBuf);
    for (size_t i = 0; i < list.size(); ++i) packPrinter(pk, i, list[i], Level, reportedAttributes(list[i], def, nt));
    *pcReturned = static_cast<DWORD>(list.size());
    return TRUE;
  });
}

BOOL WINAPI OpenPrinterA(LPSTR pPrinterName, HANDLE* phPrinter, LPPRINTER_DEFAULTSA pDefault) {
  if (failNow("OpenPrinterA")) return FALSE;
  if (!phPrinter) return fail(ERROR_INVALID_PARAMETER);
  *phPrinter = nullptr;
  return guarded(FALSE, [&]() -> BOOL {
    // No name would be the print server itself, which nothing here opens.
    PrinterRecord r;
    if (!pPrinterName || !findPrinter(pPrinterName, r)) return fail(ERROR_INVALID_PRINTER_NAME);
    OpenPrinter op;
    op.name = r.name;
    if (!ntFamily()) {
      op.access = PRINTER_ALL_ACCESS;  // Windows 9x checks no access at all
    } else if (!pDefault || pDefault->DesiredAccess == 0) {
      op.access = PRINTER_ACCESS_USE;  // what an open without defaults is granted
    } else {
      op.access = pDefault->DesiredAccess;  // the interactive user administers the PC
    }
    Handles& hs = handles();
    std::lock_guard<std::mutex> g(hs.mu);
    std::uintptr_t id = hs.next;
    hs.next += 4;
    hs.open[id] = op;
    *phPrinter = reinterpret_cast<HANDLE>(id);
    return TRUE;
  });
}

BOOL WINAPI ClosePrinter(HANDLE hPrinter) {
  if (failNow("ClosePrinter")) return FALSE;
  OpenPrinter op;
  if (!lookup(hPrinter, op)) return FALSE;
  if (op.inDoc) EndDocPrinter(hPrinter);  // a document left open is finished, not lost
  Handles& hs = handles();
  std::lock_guard<std::mutex> g(hs.mu);
  hs.open.erase(reinterpret_cast<std::uintptr_t>(hPrinter));
  return TRUE;
}

BOOL WINAPI GetPrinterA(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD cbBuf, LPDWORD pcbNeeded) {
  if (failNow("GetPrinterA")) return FALSE;
  OpenPrinter op;
  if (!lookup(hPrinter, op)) return FALSE;
  if (!pcbNeeded) return fail(ERROR_INVALID_PARAMETER);
  if (Level != 2 && Level != 5) return fail(ERROR_INVALID_LEVEL);
  return guarded(FALSE, [&]() -> BOOL {
    std::vector<PrinterRecord> list = loadPrinters();
    const PrinterRecord* r = findIn(list, op.name);
    if (!r) return fail(ERROR_INVALID_PRINTER_NAME);  // deleted while open
    DWORD need = sizeFor(*r, Level);
    *pcbNeeded = need;
    if (!win32::fits(pPrinter, cbBuf, need)) return fail(ERROR_INSUFFICIENT_BUFFER);
    Packer pk(pPrinter, cbBuf);
    packPrinter(pk, 0, *r, Level, reportedAttributes(*r, defaultName(list), ntFamily()));
    return TRUE;
  });
}

BOOL WINAPI SetPrinterA(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD Command) {
  if (failNow("SetPrinterA")) return FALSE;
  OpenPrinter op;
  if (!lookup(hPrinter, op)) return FALSE;
  if (Level != 2 && Level != 5) return fail(ERROR_INVALID_LEVEL);
  if (!pPrinter || Command != 0) return fail(ERROR_INVALID_PARAMETER);
  if (!(op.access & PRINTER_ACCESS_ADMINISTER)) return fail(ERROR_ACCESS_DENIED);
  return guarded(FALSE, [&]() -> BOOL {
    DWORD error = 0;
    DWORD attributes = 0;
    PrinterRecord written;
    modifyHklm([&](Key& hklm) {
      std::vector<PrinterRecord> list = sp::printers(hklm);
      const PrinterRecord* found = findIn(list, op.name);
      if (!found) return error = ERROR_INVALID_PRINTER_NAME, false;
      PrinterRecord r = *found;
      if (Level == 2) {
        const PRINTER_INFO_2A* p = reinterpret_cast<const PRINTER_INFO_2A*>(pPrinter);
        if (p->pPrinterName && !sameName(p->pPrinterName, r.name)) return error = ERROR_NOT_SUPPORTED, false;
        if (!p->pPortName || !portsKnown(hklm, p->pPortName)) return error = ERROR_UNKNOWN_PORT, false;
        if (!p->pDriverName || !*p->pDriverName) return error = ERROR_UNKNOWN_PRINTER_DRIVER, false;
        r.port = p->pPortName;
        r.driver = p->pDriverName;
        r.share = str(p->pShareName);
        r.comment = str(p->pComment);
        r.location = str(p->pLocation);
        r.sepFile = str(p->pSepFile);
        if (p->pPrintProcessor && *p->pPrintProcessor) r.printProcessor = p->pPrintProcessor;
        if (p->pDatatype && *p->pDatatype) r.datatype = p->pDatatype;
        r.parameters = str(p->pParameters);
        // A null pSecurityDescriptor leaves the security as it is; the spooler keeps none.
        r.priority = p->Priority;
        r.defaultPriority = p->DefaultPriority;
        r.startTime = p->StartTime;
        r.untilTime = p->UntilTime;
        attributes = p->Attributes;
      } else {
        const PRINTER_INFO_5A* p = reinterpret_cast<const PRINTER_INFO_5A*>(pPrinter);
        if (p->pPrinterName && !sameName(p->pPrinterName, r.name)) return error = ERROR_NOT_SUPPORTED, false;
        if (!p->pPortName || !portsKnown(hklm, p->pPortName)) return error = ERROR_UNKNOWN_PORT, false;
        r.port = p->pPortName;
        r.dnsTimeout = p->DeviceNotSelectedTimeout;
        r.txTimeout = p->TransmissionRetryTimeout;
        attributes = p->Attributes;
      }
      // The default flag is not kept with the printer: the default printer is HKCU's "Device".
      r.attributes = attributes & ~PRINTER_ATTRIBUTE_DEFAULT;
      sp::putPrinter(hklm, r);
      written = r;
      return true;
    });
    if (error) return fail(error);
    // Windows 9x: a set default flag makes the printer the default printer (exclusive: there is
    // one "Device"); a cleared flag does not leave the PC without one. NT family: the flag
    // means nothing here; SetDefaultPrinterA sets the default. "Device" follows a port change.
    bool isDefault = sameName(defaultName(), written.name);
    if ((!ntFamily() && (attributes & PRINTER_ATTRIBUTE_DEFAULT)) || isDefault) writeDefault(&written);
    return TRUE;
  });
}

BOOL WINAPI EnumMonitorsA(LPSTR pName, DWORD Level, LPBYTE pMonitors, DWORD cbBuf, LPDWORD pcbNeeded,
                          LPDWORD pcReturned) {
  if (failNow("EnumMonitorsA")) return FALSE;
  if (!pcbNeeded || !pcReturned) return fail(ERROR_INVALID_PARAMETER);
  *pcReturned = 0;
  if (Level != 1 && Level != 2) return fail(ERROR_INVALID_LEVEL);
  if (!localName(pName)) return fail(ERROR_INVALID_NAME);
  return guarded(FALSE, [&]() -> BOOL {
    std::vector<sp::MonitorRecord> list;
    readHklm([&](const Key& k) { list = sp::monitors(k); });
    std::string env = ntFamily() ? "Windows NT x86" : "Windows 4.0";
    DWORD need = 0;
    for (auto& m : list)
      need += Level == 1 ? sizeof(MONITOR_INFO_1A) + strSize({&m.name})
                         : sizeof(MONITOR_INFO_2A) + strSize({&m.name, &env, &m.driver});
    *pcbNeeded = need;
    if (!win32::fits(pMonitors, cbBuf, need)) return fail(ERROR_INSUFFICIENT_BUFFER);
    Packer pk(pMonitors, cbBuf);
    for (size_t i = 0; i < list.size(); ++i) {
      if (Level == 1) {
        pk.record<MONITOR_INFO_1A>(i)->pName = pk.put(list[i].name);
      } else {
        MONITOR_INFO_2A* m = pk.record<MONITOR_INFO_2A>(i);
        m->pName = pk.put(list[i].name);
        m->pEnvironment = pk.put(env);
        m->pDLLName = pk.put(list[i].driver);
      }
    }
    *pcReturned = static_cast<DWORD>(list.size());
    return TRUE;
  });
}

BOOL WINAPI AddMonitorA(LPSTR pName, DWORD Level, LPBYTE pMonitors) {
  if (failNow("AddMonitorA")) return FALSE;
  if (Level != 2) return fail(ERROR_INVALID_LEVEL);
  if (!localName(pName)) return fail(ERROR_INVALID_NAME);
  const MONITOR_INFO_2A* m = reinterpret_cast<const MONITOR_INFO_2A*>(pMonitors);
  if (!m || !m->pName || !*m->pName || !m->pDLLName) return fail(ERROR_INVALID_PARAMETER);
  if (std::strchr(m->pName, '\\')) return fail(ERROR_INVALID_NAME);
  if (!validEnvironment(m->pEnvironment)) return fail(ERROR_INVALID_ENVIRONMENT);
  return guarded(FALSE, [&]() -> BOOL {
    DWORD error = 0;
    bool dllThere = systemFileExists(m->pDLLName);
    modifyHklm([&](Key& hklm) {
      for (auto& mon : sp::monitors(hklm))
        if (sameName(mon.name, m->pName)) return error = ERROR_PRINT_MONITOR_ALREADY_INSTALLED, false;
      if (!dllThere) return error = ERROR_MOD_NOT_FOUND, false;  // what loading the monitor gives
      // The key may already hold values of the monitor's own (such as "Server Address").
      sp::putMonitor(hklm, m->pName, m->pDLLName);
      return true;
    });
    return error ? fail(error) : TRUE;
  });
}

BOOL WINAPI DeleteMonitorA(LPSTR pName, LPSTR pEnvironment, LPSTR pMonitorName) {
  if (failNow("DeleteMonitorA")) return FALSE;
  if (!localName(pName)) return fail(ERROR_INVALID_NAME);
  if (!validEnvironment(pEnvironment)) return fail(ERROR_INVALID_ENVIRONMENT);
  if (!pMonitorName) return fail(ERROR_UNKNOWN_PRINT_MONITOR);
  return guarded(FALSE, [&]() -> BOOL {
    DWORD error = 0;
    modifyHklm([&](Key& hklm) {
      const sp::MonitorRecord* mon = nullptr;
      std::vector<sp::MonitorRecord> list = sp::monitors(hklm);
      for (auto& m : list)
        if (sameName(m.name, pMonitorName)) mon = &m;
      if (!mon) return error = ERROR_UNKNOWN_PRINT_MONITOR, false;
      std::vector<std::string> own = sp::monitorPorts(hklm, mon->name);
      for (auto& p : sp::printers(hklm))
        for (auto& port : sp::splitPorts(p.port))
          if (std::any_of(own.begin(), own.end(), [&](const std::string& o) { return sameName(o, port); }))
            return error = ERROR_PRINT_MONITOR_IN_USE, false;
      if (sameName(mon->name, sp::kLocalMonitor)) return error = ERROR_ACCESS_DENIED, false;  // built in
      // The spooler removes the monitor's whole key, the values the monitor kept there too.
      sp::removeMonitor(hklm, mon->name);
      return true;
    });
    return error ? fail(error) : TRUE;
  });
}

BOOL WINAPI SetDefaultPrinterA(LPCSTR pszPrinter) {
  if (failNow("SetDefaultPrinterA")) return FALSE;
  return guarded(FALSE, [&]() -> BOOL {
    std::vector<PrinterRecord> list = loadPrinters();
    if (!pszPrinter || !*pszPrinter) {
      // No name keeps an existing default, else makes the first printer the default.
      if (!defaultName(list).empty()) return TRUE;
      if (list.empty()) return fail(ERROR_INVALID_PRINTER_NAME);
      writeDefault(&list.front());
      return TRUE;
    }
    const PrinterRecord* r = findIn(list, pszPrinter);
    if (!r) return fail(ERROR_INVALID_PRINTER_NAME);
    writeDefault(r);
    return TRUE;
  });
}

BOOL WINAPI GetDefaultPrinterA(LPSTR pszBuffer, LPDWORD pcchBuffer) {
  if (failNow("GetDefaultPrinterA")) return FALSE;
  if (!pcchBuffer) return fail(ERROR_INVALID_PARAMETER);
  return guarded(FALSE, [&]() -> BOOL {
    std::string def = defaultName();
    if (def.empty()) return fail(ERROR_FILE_NOT_FOUND);
    return win32::copyTextOut(def, pszBuffer, pcchBuffer, ERROR_INSUFFICIENT_BUFFER, 1);  // counts the zero
  });
}

DWORD WINAPI StartDocPrinterA(HANDLE hPrinter, DWORD Level, LPBYTE pDocInfo) {
  if (failNow("StartDocPrinterA")) return 0;
  OpenPrinter op;
  if (!lookup(hPrinter, op)) return 0;
  if (Level != 1) return fail(ERROR_INVALID_LEVEL);
  if (!pDocInfo) return fail(ERROR_INVALID_PARAMETER);
  if (!(op.access & PRINTER_ACCESS_USE)) return fail(ERROR_ACCESS_DENIED);
  if (op.inDoc) return fail(ERROR_INVALID_PRINTER_STATE);
  return guarded(DWORD{0}, [&]() -> DWORD {
    const DOC_INFO_1A* d = reinterpret_cast<const DOC_INFO_1A*>(pDocInfo);
    sp::JobRecord job;
    std::string serverAddress;
    PrinterRecord r;
    bool found = false;
    readHklm([&](const Key& hklm) {
      std::vector<PrinterRecord> list = sp::printers(hklm);
      if (const PrinterRecord* p = findIn(list, op.name)) {
        r = *p;
        found = true;
      }
      serverAddress = sp::monitorValue(hklm, sp::kSharingMonitor, "Server Address");
    });
    if (!found) return fail(ERROR_INVALID_PRINTER_NAME);
    std::vector<std::string> ports = sp::splitPorts(r.port);
    job.printer = r.name;
    job.port = ports.empty() ? "" : ports.front();
    job.document = str(d->pDocName);
    job.datatype = d->pDatatype && *d->pDatatype ? d->pDatatype : r.datatype;
    if (sameName(job.port, sp::kRemotePort)) {
      // The monitor sends the job to the server registered now, whatever is stored later.
      job.hasServerAddress = true;
      job.serverAddress = serverAddress;
    }
    sp::createJob(host::rootPath(), job);
    op.inDoc = true;
    op.inPage = false;
    op.job = job;
    store(hPrinter, op);
    return job.id;
  });
}

BOOL WINAPI StartPagePrinter(HANDLE hPrinter) {
  if (failNow("StartPagePrinter")) return FALSE;
  OpenPrinter op;
  if (!lookup(hPrinter, op)) return FALSE;
  if (!op.inDoc) return fail(ERROR_SPL_NO_STARTDOC);
  op.inPage = true;
  store(hPrinter, op);
  return TRUE;
}

BOOL WINAPI WritePrinter(HANDLE hPrinter, LPVOID pBuf, DWORD cbBuf, LPDWORD pcWritten) {
  if (failNow("WritePrinter")) return FALSE;
  OpenPrinter op;
  if (!lookup(hPrinter, op)) return FALSE;
  if (!pcWritten || (cbBuf && !pBuf)) return fail(ERROR_INVALID_PARAMETER);
  *pcWritten = 0;
  if (!op.inDoc) return fail(ERROR_SPL_NO_STARTDOC);
  return guarded(FALSE, [&]() -> BOOL {
    sp::appendJob(host::rootPath(), op.job.id, pBuf, cbBuf);
    op.job.bytes += cbBuf;
    store(hPrinter, op);
    *pcWritten = cbBuf;
    return TRUE;
  });
}

BOOL WINAPI EndPagePrinter(HANDLE hPrinter) {
  if (failNow("EndPagePrinter")) return FALSE;
  OpenPrinter op;
  if (!lookup(hPrinter, op)) return FALSE;
  if (!op.inDoc) return fail(ERROR_SPL_NO_STARTDOC);
  if (op.inPage) ++op.job.pages;
  op.inPage = false;
  store(hPrinter, op);
  return TRUE;
}

BOOL WINAPI EndDocPrinter(HANDLE hPrinter) {
  if (failNow("EndDocPrinter")) return FALSE;
  OpenPrinter op;
  if (!lookup(hPrinter, op)) return FALSE;
  if (!op.inDoc) return fail(ERROR_SPL_NO_STARTDOC);
  if (op.inPage) ++op.job.pages;
  op.job.status = "complete";
  op.inDoc = false;
  op.inPage = false;
  store(hPrinter, op);
  return guarded(FALSE, [&]() -> BOOL {
    sp::finishJob(host::rootPath(), op.job);
    return TRUE;
  });
}

// ---------------------------------------------------------------------------------------------

namespace winspool {

std::vector<Printer> printers() {
  std::vector<Printer> out;
  std::vector<PrinterRecord> list = loadPrinters();
  std::string def = defaultName(list);
  bool nt = ntFamily();
  for (auto& r : list) {
    Printer p;
    p.name = r.name;
    p.port = r.port;
    p.driver = r.driver;
    p.comment = r.comment;
    p.location = r.location;
    p.shareName = r.share;
    p.attributes = reportedAttributes(r, def, nt);
    p.isDefault = !def.empty() && sameName(r.name, def);
    out.push_back(p);
  }
  return out;
}

DWORD addPrinter(const std::string& name, const std::string& driver, const std::string& port) {
  if (!validPrinterName(name)) return ERROR_INVALID_PRINTER_NAME;
  if (driver.empty()) return ERROR_UNKNOWN_PRINTER_DRIVER;
  DWORD error = 0;
  PrinterRecord r;
  r.name = name;
  r.port = port;
  r.driver = driver;
  modifyHklm([&](Key& hklm) {
    if (findIn(sp::printers(hklm), name)) return error = ERROR_PRINTER_ALREADY_EXISTS, false;
    if (!portsKnown(hklm, port)) return error = ERROR_UNKNOWN_PORT, false;
    sp::putPrinter(hklm, r);
    return true;
  });
  if (error) return error;
  if (defaultName().empty()) writeDefault(&r);  // the first printer becomes the default
  return 0;
}

std::vector<Monitor> monitors() {
  std::vector<Monitor> out;
  readHklm([&](const Key& k) {
    for (auto& m : sp::monitors(k)) out.push_back({m.name, m.driver});
  });
  return out;
}

std::vector<std::string> ports() {
  std::vector<std::string> out;
  readHklm([&](const Key& k) { out = sp::allPorts(k); });
  return out;
}

std::string defaultPrinter() { return defaultName(); }

std::vector<Job> jobs() {
  std::vector<Job> out;
  std::filesystem::path root = host::rootPath();
  for (auto& j : sp::jobs(root)) {
    Job o;
    o.id = j.id;
    o.printer = j.printer;
    o.port = j.port;
    o.document = j.document;
    o.datatype = j.datatype;
    o.serverAddress = j.serverAddress;
    o.status = j.status;
    o.pages = j.pages;
    o.bytes = j.bytes;
    o.dataFile = sp::jobDataFile(root, j.id).string();
    out.push_back(o);
  }
  return out;
}

int openHandleCount() {
  Handles& hs = handles();
  std::lock_guard<std::mutex> g(hs.mu);
  return static_cast<int>(hs.open.size());
}

}  // namespace winspool

namespace {
// winspool.drv as a module: the set-default-printer function is imported by ordinal 202.
win32::BuiltinModuleRegistrar winspoolModule("winspool.drv",
                                             {{"SetDefaultPrinterA", 202, win32::asFarproc(&SetDefaultPrinterA)},
                                              {"GetDefaultPrinterA", 0, win32::asFarproc(&GetDefaultPrinterA)}});
}  // namespace
