#include "host/ras_store.h"

#include <signal.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "host/files.h"
#include "host/ini.h"
#include "host/net.h"
#include "host/root.h"

namespace host::ras {
namespace {

// ---- text escapes: the root's one record escape (host/ini.h) ----

std::string escape(const std::string& s) { return host::recordEscape(s); }
bool unescape(const std::string& s, std::string& out) { return host::recordUnescape(s, out); }

std::string trimBlanks(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

bool parseNumber(const std::string& s, std::uint32_t& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  unsigned long long v = std::strtoull(s.c_str(), &end, 0);
  if (errno || *end || v > 0xFFFFFFFFull || s[0] == '-' || s[0] == '+') return false;
  out = static_cast<std::uint32_t>(v);
  return true;
}

std::string hex(std::uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(v));
  return buf;
}

std::string quad(const std::array<std::uint8_t, 4>& a) {
  return std::to_string(a[0]) + "." + std::to_string(a[1]) + "." + std::to_string(a[2]) + "." + std::to_string(a[3]);
}

bool parseQuad(const std::string& s, std::array<std::uint8_t, 4>& out) {
  std::uint32_t v = 0;
  if (!host::net::parseDottedQuad(s, v)) return false;
  out = {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
         static_cast<std::uint8_t>(v)};
  return true;
}

// One table of the phone book's fields, used both ways.
struct Field {
  const char* key;
  std::uint32_t Entry::*num = nullptr;
  std::string Entry::*text = nullptr;
  std::array<std::uint8_t, 4> Entry::*addr = nullptr;
  size_t maxLen = 0;
  bool hexNum = false;
};

const std::vector<Field>& fields() {
  static const std::vector<Field> f = {
      {"Options", &Entry::options, nullptr, nullptr, 0, true},
      {"CountryID", &Entry::countryId},
      {"CountryCode", &Entry::countryCode},
      {"AreaCode", nullptr, &Entry::areaCode, nullptr, 10},
      {"PhoneNumber", nullptr, &Entry::phoneNumber, nullptr, 128},
      {"AlternateOffset", &Entry::alternateOffset},
      {"IpAddress", nullptr, nullptr, &Entry::ip},
      {"DnsAddress", nullptr, nullptr, &Entry::dns},
      {"DnsAltAddress", nullptr, nullptr, &Entry::dnsAlt},
      {"WinsAddress", nullptr, nullptr, &Entry::wins},
      {"WinsAltAddress", nullptr, nullptr, &Entry::winsAlt},
      {"FrameSize", &Entry::frameSize},
      {"NetProtocols", &Entry::netProtocols},
      {"FramingProtocol", &Entry::framingProtocol},
      {"Script", nullptr, &Entry::script, nullptr, 259},
      {"AutodialDll", nullptr, &Entry::autodialDll, nullptr, 259},
      {"AutodialFunc", nullptr, &Entry::autodialFunc, nullptr, 259},
      {"DeviceType", nullptr, &Entry::deviceType, nullptr, 16},
      {"DeviceName", nullptr, &Entry::deviceName, nullptr, 128},
      {"X25PadType", nullptr, &Entry::x25PadType, nullptr, 32},
      {"X25Address", nullptr, &Entry::x25Address, nullptr, 200},
      {"X25Facilities", nullptr, &Entry::x25Facilities, nullptr, 200},
      {"X25UserData", nullptr, &Entry::x25UserData, nullptr, 200},
      {"Channels", &Entry::channels},
      {"Reserved1", &Entry::reserved1},
      {"Reserved2", &Entry::reserved2},
  };
  return f;
}

std::filesystem::path rasDir(const std::filesystem::path& root) { return root / "ras"; }
std::filesystem::path credentialsPath() { return rasDir(host::rootPath()) / "credentials"; }
std::filesystem::path connectionsPath() { return rasDir(host::rootPath()) / "connections"; }

void ensureRasDir(const std::filesystem::path& root) {
  makePrivateDir(rasDir(root));
}

// ---- phone book cache ----

struct PhonebookCache {
  std::mutex mu;
  std::filesystem::path file;
  FileStamp stamp;
  std::shared_ptr<const std::vector<Entry>> entries;
};

PhonebookCache& cache() {
  static PhonebookCache c;
  return c;
}

std::vector<Entry> loadPhonebook(const std::filesystem::path& file) {
  std::string text;
  try {
    if (!readFileIfExists(file, text)) return {};
  } catch (const FileError& e) {
    throw PhonebookError(e.what(), kCannotOpen);
  }
  return parsePhonebook(text, file.string());
}

// ---- credentials file: "# simhost credentials 1", then entry TAB user TAB domain TAB flag TAB password ----

struct CredLine {
  std::string entry, user, domain;
  Secret password;
  bool hasPassword = false;
};

void wipeString(std::string& s) {
  wipeMemory(&s[0], s.size());
  s.clear();
}

std::vector<CredLine> loadCredentials() {
  std::vector<CredLine> out;
  std::string text;
  if (!readFileIfExists(credentialsPath(), text)) return out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    size_t end = nl == std::string::npos ? text.size() : nl;
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (line.empty() || line[0] == '#') {
      wipeString(line);
      continue;
    }
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
      size_t tab = line.find('\t', start);
      parts.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    if (parts.size() == 5) {
      CredLine c;
      std::string pw;
      if (unescape(parts[0], c.entry) && unescape(parts[1], c.user) && unescape(parts[2], c.domain) &&
          unescape(parts[4], pw)) {
        c.hasPassword = parts[3] == "1";
        c.password.assign(pw.data(), pw.size());
        out.push_back(c);
      }
      wipeString(pw);
    }
    for (auto& p : parts) wipeString(p);
    wipeString(line);
  }
  wipeString(text);
  return out;
}

void saveCredentials(const std::vector<CredLine>& lines) {
  ensureRasDir(host::rootPath());
  std::string text = "# simhost RAS credentials 1\n";
  for (const CredLine& c : lines) {
    std::string pw = escape(c.password.str());
    text += escape(c.entry) + "\t" + escape(c.user) + "\t" + escape(c.domain) + "\t" + (c.hasPassword ? "1" : "0") +
            "\t" + pw + "\n";
    wipeString(pw);
  }
  try {
    atomicWrite(credentialsPath(), text, 0600);
  } catch (...) {
    wipeString(text);
    throw;
  }
  wipeString(text);
}

void updateCredentials(const std::function<bool(std::vector<CredLine>&)>& change) {
  ensureRasDir(host::rootPath());
  FileLock lock(lockPathFor(credentialsPath()));
  std::vector<CredLine> lines = loadCredentials();
  if (change(lines)) saveCredentials(lines);
}

// ---- connections file (INI): [table] NextHandle; [conn N] Handle, Entry, ... ----

bool processAlive(int pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

std::vector<Connection> parseConnections(const IniFile& ini, std::uint32_t& next) {
  std::vector<Connection> out;
  std::uint32_t n = 0;
  next = parseNumber(ini.get("table", "NextHandle"), n) && n ? n : 0x10001;
  for (const std::string& s : ini.sectionNames()) {
    if (s.rfind("conn ", 0) != 0) continue;
    Connection c;
    if (!parseNumber(ini.get(s, "Handle"), c.handle) || c.handle == 0) continue;
    unescape(ini.get(s, "Entry"), c.entry);
    unescape(ini.get(s, "DeviceType"), c.deviceType);
    unescape(ini.get(s, "DeviceName"), c.deviceName);
    parseNumber(ini.get(s, "State"), c.state);
    parseNumber(ini.get(s, "Error"), c.error);
    c.pid = ini.getInt(s, "Pid", 0);
    c.link = ini.getInt(s, "Link", -1);
    parseNumber(ini.get(s, "Address"), c.address);
    out.push_back(c);
  }
  return out;
}

IniFile connectionsIni(const std::vector<Connection>& list, std::uint32_t next) {
  IniFile ini;
  ini.set("table", "NextHandle", hex(next));
  for (const Connection& c : list) {
    std::string s = "conn " + hex(c.handle);
    ini.set(s, "Handle", hex(c.handle));
    ini.set(s, "Entry", escape(c.entry));
    ini.set(s, "DeviceType", escape(c.deviceType));
    ini.set(s, "DeviceName", escape(c.deviceName));
    ini.set(s, "State", hex(c.state));
    ini.set(s, "Error", std::to_string(c.error));
    ini.set(s, "Pid", std::to_string(c.pid));
    ini.set(s, "Link", std::to_string(c.link));
    ini.set(s, "Address", hex(c.address));
  }
  return ini;
}

// A dial still under way whose process is gone will never go on.
bool stale(const Connection& c) { return c.pid != 0 && c.pid != ::getpid() && !processAlive(c.pid); }

bool parseSteps(const std::string& text, std::vector<DialStep>& out) {
  out.clear();
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    std::string part = trimBlanks(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    size_t c1 = part.find(':');
    size_t c2 = c1 == std::string::npos ? c1 : part.find(':', c1 + 1);
    if (c2 == std::string::npos) return false;
    std::uint32_t delay = 0;
    DialStep st;
    if (!parseNumber(trimBlanks(part.substr(0, c1)), delay) ||
        !parseNumber(trimBlanks(part.substr(c1 + 1, c2 - c1 - 1)), st.state) ||
        !parseNumber(trimBlanks(part.substr(c2 + 1)), st.error))
      return false;
    st.delay = delay;
    out.push_back(st);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return !out.empty();
}

std::string dialValue(const std::string& entry, const std::string& key) {
  std::string v = host::iniGet("dial:" + entry, key);
  if (v.empty()) v = host::iniGet("dial", key);
  return v;
}

}  // namespace

void wipeMemory(void* p, std::size_t n) {
  if (!p || !n) return;
  volatile unsigned char* b = static_cast<volatile unsigned char*>(p);
  while (n--) *b++ = 0;
}

void Secret::wipe() {
  wipeMemory(&s_[0], s_.size());
  s_.clear();
}

bool sameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool validEntryName(const std::string& name) {
  if (name.empty() || name.size() > 256 || name[0] == '.') return false;
  if (name.front() == ' ' || name.back() == ' ') return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || std::strchr("\\/:*?\"<>|[]", c)) return false;
  return true;
}

std::filesystem::path phonebookPath(const std::filesystem::path& hostRoot) { return rasDir(hostRoot) / "rasphone.pbk"; }

std::vector<Entry> parsePhonebook(const std::string& text, const std::string& label) {
  std::vector<Entry> out;
  size_t pos = 0;
  int lineNo = 0;
  auto bad = [&](const std::string& why) {
    return PhonebookError(label + ":" + std::to_string(lineNo) + ": " + why, kCorrupt);
  };
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    pos = nl == std::string::npos ? text.size() : nl + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string t = trimBlanks(line);
    if (t.empty() || t[0] == ';' || t[0] == '#') continue;
    if (t[0] == '[') {
      if (t.back() != ']') throw bad("a section line must end with ']'");
      Entry e;
      e.name = t.substr(1, t.size() - 2);
      if (!validEntryName(e.name)) throw bad("\"" + e.name + "\" is no valid entry name");
      for (auto& o : out)
        if (sameName(o.name, e.name)) throw bad("the entry \"" + e.name + "\" appears twice");
      out.push_back(e);
      continue;
    }
    size_t eq = t.find('=');
    if (eq == std::string::npos || eq == 0) throw bad("expected \"[entry]\" or \"key=value\"");
    if (out.empty()) throw bad("a value outside of any entry");
    std::string key = trimBlanks(t.substr(0, eq)), value = trimBlanks(t.substr(eq + 1));
    Entry& e = out.back();
    for (const Field& f : fields()) {
      if (::strcasecmp(f.key, key.c_str()) != 0) continue;
      if (f.num) {
        if (!parseNumber(value, e.*f.num)) throw bad(key + " is not a number");
      } else if (f.addr) {
        if (!parseQuad(value, e.*f.addr)) throw bad(key + " is not a dotted-quad address");
      } else {
        std::string s;
        if (!unescape(value, s) || s.size() > f.maxLen) throw bad(key + " is not a valid text");
        e.*f.text = s;
      }
    }  // unknown keys are passed over
  }
  return out;
}

std::string phonebookText(const std::vector<Entry>& entries) {
  std::string out = "; The dial-up phone book of the simulated PC.\n";
  for (const Entry& e : entries) {
    out += "\n[" + e.name + "]\n";
    for (const Field& f : fields()) {
      out += f.key;
      out += "=";
      if (f.num)
        out += f.hexNum ? hex(e.*f.num) : std::to_string(e.*f.num);
      else if (f.addr)
        out += quad(e.*f.addr);
      else
        out += escape(e.*f.text);
      out += "\n";
    }
  }
  return out;
}

std::shared_ptr<const std::vector<Entry>> entries() {
  std::filesystem::path file = phonebookPath(host::rootPath());
  PhonebookCache& c = cache();
  std::lock_guard<std::mutex> g(c.mu);
  FileStamp now = stampOf(file);
  if (!c.entries || c.file != file || c.stamp != now || !now.exists) {
    c.entries = std::make_shared<const std::vector<Entry>>(loadPhonebook(file));
    c.file = file;
    c.stamp = now;
  }
  return c.entries;
}

void modifyEntries(const std::function<bool(std::vector<Entry>&)>& change) {
  std::filesystem::path root = host::rootPath();
  std::filesystem::path file = phonebookPath(root);
  try {
    ensureRasDir(root);
    FileLock lock(lockPathFor(file));
    std::vector<Entry> list = loadPhonebook(file);
    if (!change(list)) return;
    atomicWrite(file, phonebookText(list));
  } catch (const FileError& e) {
    throw PhonebookError(e.what(), kCannotWrite);
  }
}

void writePhonebook(const std::filesystem::path& hostRoot, const std::vector<Entry>& list) {
  ensureRasDir(hostRoot);
  atomicWrite(phonebookPath(hostRoot), phonebookText(list));
}

bool credentials(const std::string& entry, Credentials& out) {
  std::vector<CredLine> lines = loadCredentials();
  for (CredLine& c : lines)
    if (sameName(c.entry, entry)) {
      out.user = c.user;
      out.domain = c.domain;
      out.password = c.password;
      out.hasPassword = c.hasPassword;
      return true;
    }
  return false;
}

void setCredentials(const std::string& entry, const std::string& user, const std::string& domain,
                    const Secret* password) {
  updateCredentials([&](std::vector<CredLine>& lines) {
    CredLine* c = nullptr;
    for (CredLine& l : lines)
      if (sameName(l.entry, entry)) c = &l;
    if (!c) {
      lines.emplace_back();
      c = &lines.back();
    }
    c->entry = entry;
    c->user = user;
    c->domain = domain;
    if (password) {
      c->password = *password;
      c->hasPassword = true;
    } else {
      c->password.wipe();
      c->hasPassword = false;
    }
    return true;
  });
}

void renameCredentials(const std::string& from, const std::string& to) {
  updateCredentials([&](std::vector<CredLine>& lines) {
    bool changed = false;
    for (CredLine& l : lines)
      if (sameName(l.entry, from)) {
        l.entry = to;
        changed = true;
      }
    return changed;
  });
}

void removeCredentials(const std::string& entry) {
  updateCredentials([&](std::vector<CredLine>& lines) {
    size_t before = lines.size();
    for (size_t i = lines.size(); i-- > 0;)
      if (sameName(lines[i].entry, entry)) lines.erase(lines.begin() + static_cast<long>(i));
    return lines.size() != before;
  });
}

std::vector<CredentialSummary> credentialSummaries() {
  std::vector<CredentialSummary> out;
  for (const CredLine& c : loadCredentials()) out.push_back({c.entry, c.user, c.hasPassword});
  return out;
}

std::vector<Device> devices() {
  std::vector<Device> out;
  for (auto& kv : host::iniSection("rasdevices")) {
    size_t comma = kv.second.find(',');
    if (comma == std::string::npos) continue;
    Device d{trimBlanks(kv.second.substr(0, comma)), trimBlanks(kv.second.substr(comma + 1))};
    if (d.type.empty() || d.name.empty()) continue;
    d.type = d.type.substr(0, 16);
    d.name = d.name.substr(0, 128);
    out.push_back(d);
  }
  return out;
}

void writeDevices(const std::filesystem::path& hostIni, const std::vector<Device>& list) {
  IniFile::update(hostIni, [&](IniFile& ini) {
    ini.removeSection("rasdevices");
    int n = 1;
    for (const Device& d : list) ini.set("rasdevices", "device" + std::to_string(n++), d.type + "," + d.name);
    return true;
  });
}

// The table as last parsed, with the text it was parsed from: every process polls the table
// once a second and asks for each connection's status, so an unchanged text is not parsed again.
struct ConnectionsCache {
  std::mutex mu;
  std::filesystem::path file;
  std::string text;
  bool parsed = false;
  std::vector<Connection> list;
};

ConnectionsCache& connectionsCache() {
  static ConnectionsCache c;
  return c;
}

// Runs `use` on the table as the file holds it now (stale dials included), under the cache's
// lock.
template <class F>
void withConnections(F&& use) {
  const std::filesystem::path file = connectionsPath();
  std::string text;
  readFileIfExists(file, text);
  ConnectionsCache& c = connectionsCache();
  std::lock_guard<std::mutex> g(c.mu);
  if (!c.parsed || c.file != file || c.text != text) {
    std::uint32_t next = 0;
    c.list = parseConnections(IniFile::parse(text), next);
    c.file = file;
    c.text = std::move(text);
    c.parsed = true;
  }
  use(static_cast<const std::vector<Connection>&>(c.list));
}

std::vector<Connection> connections() {
  std::vector<Connection> out;
  withConnections([&](const std::vector<Connection>& list) {
    for (const auto& c : list)
      if (!stale(c)) out.push_back(c);
  });
  return out;
}

bool connection(std::uint32_t handle, Connection& out) {
  bool found = false;
  withConnections([&](const std::vector<Connection>& list) {
    for (const auto& c : list)
      if (c.handle == handle && !stale(c)) {
        out = c;
        found = true;
        return;
      }
  });
  return found;
}

void modifyConnections(const std::function<bool(std::vector<Connection>&, std::uint32_t&)>& change) {
  ensureRasDir(host::rootPath());
  FileLock lock(lockPathFor(connectionsPath()));
  std::uint32_t next = 0;
  std::vector<Connection> list = parseConnections(IniFile::load(connectionsPath()), next);
  size_t before = list.size();
  for (size_t i = list.size(); i-- > 0;)
    if (stale(list[i])) list.erase(list.begin() + static_cast<long>(i));
  bool write = change(list, next) || list.size() != before;
  if (write) connectionsIni(list, next).save(connectionsPath());
}

std::vector<DialStep> defaultDialScript() {
  return {{0, 0, 0},    {300, 1, 0}, {300, 2, 0},  {600, 3, 0},
          {300, 4, 0},  {300, 5, 0}, {600, 14, 0}, {600, 0x2000, 0}};
}

std::vector<DialStep> dialScript(const std::string& entry, std::string* problem) {
  std::string text = dialValue(entry, "steps");
  if (text.empty()) return defaultDialScript();
  std::vector<DialStep> steps;
  if (!parseSteps(text, steps)) {
    if (problem) *problem = "host.ini: the dial steps \"" + text + "\" are not delay:state:error,...";
    return defaultDialScript();
  }
  return steps;
}

std::uint32_t dialAddress(const std::string& entry, int link) {
  std::uint32_t a = 0;
  if (host::net::parseDottedQuad(dialValue(entry, "address"), a)) return a;
  return 0x0A080002u + static_cast<std::uint32_t>(link < 0 ? 0 : link);
}

std::uint32_t dialRefusal(const std::string& entry) {
  std::uint32_t code = 0;
  return parseNumber(trimBlanks(dialValue(entry, "refuse")), code) ? code : 0;
}

}  // namespace host::ras
