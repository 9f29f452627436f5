#include "host/spooler_store.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/files.h"
#include "host/ini.h"

namespace host::spooler {
namespace {

std::string str(const reg::Key* k, const std::string& name, const std::string& def = "") {
  const reg::Value* v = k ? k->value(name) : nullptr;
  if (!v || (v->type != reg::kSz && v->type != reg::kExpandSz)) return def;
  std::string s = v->data;
  size_t z = s.find('\0');
  if (z != std::string::npos) s.resize(z);
  return s;
}

std::uint32_t dword(const reg::Key* k, const std::string& name, std::uint32_t def) {
  const reg::Value* v = k ? k->value(name) : nullptr;
  if (!v || v->type != reg::kDword || v->data.size() < 4) return def;
  const auto* b = reinterpret_cast<const unsigned char*>(v->data.data());
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

void setStr(reg::Key& k, const std::string& name, const std::string& value) {
  k.set(name, reg::kSz, reg::szData(value));
}

void setDword(reg::Key& k, const std::string& name, std::uint32_t value) {
  k.set(name, reg::kDword, reg::dwordData(value));
}

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

std::string jobStem(std::uint32_t id) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%05u", static_cast<unsigned>(id));
  return buf;
}

std::filesystem::path sidecar(const std::filesystem::path& root, std::uint32_t id) {
  return spoolDir(root) / (jobStem(id) + ".job");
}

void writeSidecar(const std::filesystem::path& root, const JobRecord& j) {
  IniFile ini;
  ini.set("job", "Id", std::to_string(j.id));
  // Text fields are escaped: a document name holding a line break cannot write fields of its own.
  ini.set("job", "Printer", recordEscape(j.printer));
  ini.set("job", "Port", recordEscape(j.port));
  ini.set("job", "Document", recordEscape(j.document));
  ini.set("job", "Datatype", recordEscape(j.datatype));
  if (j.hasServerAddress) ini.set("job", "Server Address", recordEscape(j.serverAddress));
  ini.set("job", "Status", recordEscape(j.status));
  ini.set("job", "Pages", std::to_string(j.pages));
  ini.set("job", "Bytes", std::to_string(j.bytes));
  ini.save(sidecar(root, j.id));
}

}  // namespace

bool sameName(const std::string& a, const std::string& b) { return reg::sameName(a, b); }

std::vector<PrinterRecord> printers(const reg::Key& hklm) {
  std::vector<PrinterRecord> out;
  const reg::Key* list = hklm.findPath(reg::splitPath(kPrintersKey));
  if (!list) return out;
  out.reserve(list->subkeys.size());
  for (const reg::Key& k : list->subkeys) {
    PrinterRecord p;
    p.name = str(&k, "Name", k.name);
    p.port = str(&k, "Port");
    p.driver = str(&k, "Printer Driver");
    p.share = str(&k, "Share Name");
    p.comment = str(&k, "Description");
    p.location = str(&k, "Location");
    p.sepFile = str(&k, "Separator File");
    p.printProcessor = str(&k, "Print Processor", "WinPrint");
    p.datatype = str(&k, "Datatype", "RAW");
    p.parameters = str(&k, "Parameters");
    p.attributes = dword(&k, "Attributes", 0x40);
    p.priority = dword(&k, "Priority", 1);
    p.defaultPriority = dword(&k, "Default Priority", 0);
    p.startTime = dword(&k, "StartTime", 0);
    p.untilTime = dword(&k, "UntilTime", 0);
    p.status = dword(&k, "Status", 0);
    p.dnsTimeout = dword(&k, "dnsTimeout", 15000);
    p.txTimeout = dword(&k, "txTimeout", 45000);
    out.push_back(std::move(p));
  }
  return out;
}

void putPrinter(reg::Key& hklm, const PrinterRecord& p) {
  reg::Key& list = hklm.createPath(reg::splitPath(kPrintersKey));
  reg::Key& k = list.child(p.name);
  setStr(k, "Name", p.name);
  setStr(k, "Port", p.port);
  setStr(k, "Printer Driver", p.driver);
  setStr(k, "Share Name", p.share);
  setStr(k, "Description", p.comment);
  setStr(k, "Location", p.location);
  setStr(k, "Separator File", p.sepFile);
  setStr(k, "Print Processor", p.printProcessor);
  setStr(k, "Datatype", p.datatype);
  setStr(k, "Parameters", p.parameters);
  setDword(k, "Attributes", p.attributes);
  setDword(k, "Priority", p.priority);
  setDword(k, "Default Priority", p.defaultPriority);
  setDword(k, "StartTime", p.startTime);
  setDword(k, "UntilTime", p.untilTime);
  setDword(k, "Status", p.status);
  setDword(k, "dnsTimeout", p.dnsTimeout);
  setDword(k, "txTimeout", p.txTimeout);
}

std::vector<MonitorRecord> monitors(const reg::Key& hklm) {
  std::vector<MonitorRecord> out;
  const reg::Key* list = hklm.findPath(reg::splitPath(kMonitorsKey));
  if (!list) return out;
  for (const reg::Key& k : list->subkeys)
    if (k.value("Driver")) out.push_back({k.name, str(&k, "Driver")});
  std::stable_partition(out.begin(), out.end(),
                        [](const MonitorRecord& m) { return sameName(m.name, kLocalMonitor); });
  return out;
}

void putMonitor(reg::Key& hklm, const std::string& name, const std::string& driver) {
  reg::Key& k = hklm.createPath(reg::splitPath(kMonitorsKey)).child(name);
  setStr(k, "Driver", driver);
}

bool removeMonitor(reg::Key& hklm, const std::string& name) {
  reg::Key* list = hklm.findPath(reg::splitPath(kMonitorsKey));
  return list && list->removeChild(name);
}

std::string monitorValue(const reg::Key& hklm, const std::string& monitor, const std::string& value) {
  const reg::Key* list = hklm.findPath(reg::splitPath(kMonitorsKey));
  return str(list ? list->find(monitor) : nullptr, value);
}

std::vector<std::string> localPorts(const reg::Key& hklm) {
  std::vector<std::string> out;
  if (const reg::Key* k = hklm.findPath(reg::splitPath(kPortsKey)))
    for (const reg::Value& v : k->values)
      if (!v.name.empty()) out.push_back(v.name);
  return out;
}

void putLocalPort(reg::Key& hklm, const std::string& port) {
  reg::Key& k = hklm.createPath(reg::splitPath(kPortsKey));
  if (!k.value(port)) setStr(k, port, "");
}

std::vector<std::string> monitorPorts(const reg::Key& hklm, const std::string& monitor) {
  if (sameName(monitor, kLocalMonitor)) return localPorts(hklm);
  if (sameName(monitor, kSharingMonitor)) return {kRemotePort};
  return {};
}

std::vector<std::string> allPorts(const reg::Key& hklm) {
  std::vector<std::string> out;
  for (const MonitorRecord& m : monitors(hklm))
    for (std::string& p : monitorPorts(hklm, m.name)) out.push_back(std::move(p));
  return out;
}

std::vector<std::string> splitPorts(const std::string& list) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t comma = list.find(',', start);
    std::string part = trim(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (!part.empty()) out.push_back(part);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

std::string deviceValue(const reg::Key& hkcu) { return str(hkcu.findPath(reg::splitPath(kWindowsKey)), "Device"); }

void setDeviceValue(reg::Key& hkcu, const std::string& value) {
  reg::Key& k = hkcu.createPath(reg::splitPath(kWindowsKey));
  if (value.empty())
    k.removeValue("Device");
  else
    setStr(k, "Device", value);
}

std::string deviceLine(const PrinterRecord& p) {
  std::vector<std::string> ports = splitPorts(p.port);
  return p.name + ",winspool," + (ports.empty() ? std::string() : ports.front());
}

std::filesystem::path spoolDir(const std::filesystem::path& hostRoot) { return hostRoot / "spool"; }

std::filesystem::path jobDataFile(const std::filesystem::path& hostRoot, std::uint32_t id) {
  return spoolDir(hostRoot) / (jobStem(id) + ".prn");
}

std::uint32_t createJob(const std::filesystem::path& hostRoot, JobRecord& job) {
  std::filesystem::path dir = spoolDir(hostRoot);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) throw FileError("cannot create " + dir.string() + ": " + ec.message(), ec.value());
  std::filesystem::path counter = dir / "next-job";
  FileLock lock(lockPathFor(counter));
  std::string text;
  readFileIfExists(counter, text);
  unsigned long id = std::strtoul(text.c_str(), nullptr, 10);
  if (id == 0) id = 1;
  atomicWrite(counter, std::to_string(id + 1) + "\n");
  job.id = static_cast<std::uint32_t>(id);
  atomicWrite(jobDataFile(hostRoot, job.id), "");
  writeSidecar(hostRoot, job);
  return job.id;
}

void appendJob(const std::filesystem::path& hostRoot, std::uint32_t id, const void* data, std::size_t n) {
  std::filesystem::path file = jobDataFile(hostRoot, id);
  FILE* f = std::fopen(file.c_str(), "ab");
  if (!f) throw FileError("cannot open " + file.string() + ": " + std::strerror(errno), errno);
  size_t written = n ? std::fwrite(data, 1, n, f) : 0;
  int err = written == n ? 0 : errno;
  if (std::fclose(f) != 0 && !err) err = errno;
  if (err || written != n) throw FileError("cannot write " + file.string() + ": " + std::strerror(err), err);
}

void finishJob(const std::filesystem::path& hostRoot, const JobRecord& job) { writeSidecar(hostRoot, job); }

std::vector<JobRecord> jobs(const std::filesystem::path& hostRoot) {
  std::vector<JobRecord> out;
  std::error_code ec;
  std::filesystem::path dir = spoolDir(hostRoot);
  if (!std::filesystem::is_directory(dir, ec)) return out;
  for (auto& e : std::filesystem::directory_iterator(dir, ec)) {
    if (e.path().extension() != ".job") continue;
    IniFile ini;
    try {
      ini = IniFile::load(e.path());
    } catch (const FileError&) {
      continue;
    }
    JobRecord j;
    j.id = static_cast<std::uint32_t>(ini.getInt("job", "Id", 0));
    auto text = [&](const char* key) {
      const std::string raw = ini.get("job", key);
      std::string out;
      return recordUnescape(raw, out) ? out : raw;  // a record of an older writer reads as it stands
    };
    j.printer = text("Printer");
    j.port = text("Port");
    j.document = text("Document");
    j.datatype = text("Datatype");
    j.hasServerAddress = ini.has("job", "Server Address");
    j.serverAddress = text("Server Address");
    j.status = text("Status");
    j.pages = static_cast<std::uint32_t>(ini.getInt("job", "Pages", 0));
    j.bytes = std::strtoull(ini.get("job", "Bytes", "0").c_str(), nullptr, 10);
    out.push_back(std::move(j));
  }
  std::sort(out.begin(), out.end(), [](const JobRecord& a, const JobRecord& b) { return a.id < b.id; });
  return out;
}

}  // namespace host::spooler
