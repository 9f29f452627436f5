#include "host/net.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <system_error>

#include "host/files.h"
#include "host/root.h"

namespace host::net {
namespace fs = std::filesystem;

namespace {

// The folder of the stored tables. Reads only name it; writers make it (netDirForWrite).
fs::path netDir() { return rootPath() / "net"; }

fs::path netDirForWrite() {
  fs::path d = netDir();
  std::error_code ec;
  fs::create_directories(d, ec);
  return d;
}

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    line = trim(line);
    if (!line.empty() && line[0] != '#' && line[0] != ';') out.push_back(line);
  }
  return out;
}

// A stored file's lines, read again only when a stat says the file changed, so that the
// adapter list, asked for every second, costs a stat and no reading when nothing changed.
class CachedLines {
 public:
  // The file's lines (none when it does not exist); `exists` says whether it does.
  std::vector<std::string> get(const fs::path& file, bool* exists = nullptr) {
    const FileStamp now = stampOf(file);
    std::lock_guard<std::mutex> g(mu_);
    if (file != file_ || now != stamp_) {
      std::string text;
      lines_ = readFileIfExists(file, text) ? lines(text) : std::vector<std::string>{};
      file_ = file;
      stamp_ = now;
    }
    if (exists) *exists = stamp_.exists;
    return lines_;
  }

 private:
  std::mutex mu_;
  fs::path file_;
  FileStamp stamp_;
  std::vector<std::string> lines_;
};

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t i = 0;
  for (;;) {
    size_t j = s.find(sep, i);
    out.push_back(s.substr(i, j == std::string::npos ? std::string::npos : j - i));
    if (j == std::string::npos) break;
    i = j + 1;
  }
  return out;
}

// A stable, locally administered hardware address for an adapter name.
std::array<std::uint8_t, 6> macFor(const std::string& name) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return {0x02, 0x00, 0x4C, static_cast<std::uint8_t>(h >> 16), static_cast<std::uint8_t>(h >> 8),
          static_cast<std::uint8_t>(h)};
}

struct AdapterLine {
  std::string name, description;
  AddressEntry entry;
  std::uint32_t gateway = 0;
};

// "name,description,address,mask,gateway". False with a reason when it cannot be read.
bool parseAdapterLine(const std::string& text, AdapterLine& out, std::string& why) {
  std::vector<std::string> f = split(text, ',');
  if (f.size() < 5) {
    why = "expected name,description,address,mask,gateway";
    return false;
  }
  size_t n = f.size();
  std::string description = f[1];
  for (size_t i = 2; i + 3 < n; ++i) description += "," + f[i];
  for (std::string& s : f) s = trim(s);
  out.name = f[0];
  out.description = trim(description);
  if (out.name.empty()) {
    why = "empty adapter name";
    return false;
  }
  const std::string& ip = f[n - 3];
  const std::string& mask = f[n - 2];
  const std::string& gw = f[n - 1];
  if (!ip.empty() && !parseDottedQuad(ip, out.entry.address)) {
    why = "bad address '" + ip + "'";
    return false;
  }
  if (!mask.empty() && !parseDottedQuad(mask, out.entry.mask)) {
    why = "bad mask '" + mask + "'";
    return false;
  }
  if (!gw.empty() && !parseDottedQuad(gw, out.gateway)) {
    why = "bad gateway '" + gw + "'";
    return false;
  }
  return true;
}

std::string adapterLineText(const AdapterLine& a) {
  return a.name + "," + a.description + "," + dottedQuad(a.entry.address) + "," + dottedQuad(a.entry.mask) + "," +
         (a.gateway ? dottedQuad(a.gateway) : "");
}

// Default gateways of the real interfaces, from the kernel's routing table.
std::map<std::string, std::uint32_t> realGateways() {
  std::map<std::string, std::uint32_t> out;
  std::ifstream in("/proc/net/route");
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    char iface[64];
    unsigned long dest = 0, gw = 0;
    if (std::sscanf(line.c_str(), "%63s %lx %lx", iface, &dest, &gw) == 3 && dest == 0 && gw != 0) {
      out.emplace(iface, ntohl(static_cast<std::uint32_t>(gw)));
    }
  }
  return out;
}

std::vector<AdapterLine> realAdapterLines() {
  std::vector<AdapterLine> out;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return out;
  std::map<std::string, std::uint32_t> gateways = realGateways();
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    if ((i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP)) continue;
    AdapterLine a;
    a.name = i->ifa_name;
    a.description = i->ifa_name;
    a.entry.address = ntohl(reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
    if (i->ifa_netmask) a.entry.mask = ntohl(reinterpret_cast<sockaddr_in*>(i->ifa_netmask)->sin_addr.s_addr);
    auto g = gateways.find(a.name);
    if (g != gateways.end()) a.gateway = g->second;
    out.push_back(a);
  }
  ::freeifaddrs(list);
  return out;
}

// The real interfaces as this process first saw them, for a root that has no snapshot of its
// own (one made before snapshots were taken at seeding, or whose snapshot was thrown away).
const std::vector<std::string>& realLineTexts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> out;
    for (const AdapterLine& a : realAdapterLines()) out.push_back(adapterLineText(a));
    return out;
  }();
  return texts;
}

// The LAN adapter lines: host.ini [adapters], else the root's snapshot of the real interfaces
// (net/adapters, made with the root), else the real interfaces kept in memory. Never writes.
std::vector<std::string> lanLineTexts() {
  std::vector<std::pair<std::string, std::string>> configured = iniSection("adapters");
  std::vector<std::string> out;
  if (!configured.empty()) {
    for (auto& kv : configured) out.push_back(kv.second);
    return out;
  }
  static CachedLines snapshot;
  bool exists = false;
  out = snapshot.get(netDir() / "adapters", &exists);
  return exists ? out : realLineTexts();
}

std::vector<Adapter> lanAdapters(std::vector<std::string>* warnings) {
  std::vector<Adapter> out;
  for (const std::string& text : lanLineTexts()) {
    AdapterLine a;
    std::string why;
    if (!parseAdapterLine(text, a, why)) {
      if (warnings) warnings->push_back("adapter line '" + text + "': " + why);
      continue;
    }
    auto it = std::find_if(out.begin(), out.end(), [&](const Adapter& x) { return x.name == a.name; });
    if (it == out.end()) {
      Adapter ad;
      ad.name = a.name;
      ad.description = a.description;
      ad.index = static_cast<std::uint32_t>(out.size() + 2);
      ad.mac = macFor(a.name);
      ad.gateway = a.gateway;
      ad.addresses.push_back(a.entry);
      out.push_back(ad);
    } else {
      it->addresses.push_back(a.entry);
      if (!it->gateway) it->gateway = a.gateway;
    }
  }
  return out;
}

struct PppEntry {
  unsigned number;
  AddressEntry entry;
};

std::vector<PppEntry> readPpp() {
  static CachedLines stored;
  std::vector<PppEntry> out;
  for (const std::string& line : stored.get(netDir() / "ppp")) {
    std::istringstream in(line);
    std::string number, addr, mask;
    in >> number >> addr >> mask;
    PppEntry e;
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos || number.size() > 6) continue;
    e.number = static_cast<unsigned>(std::stoul(number));
    if (!parseDottedQuad(addr, e.entry.address) || !parseDottedQuad(mask, e.entry.mask)) continue;
    out.push_back(e);
  }
  std::sort(out.begin(), out.end(), [](const PppEntry& a, const PppEntry& b) { return a.number < b.number; });
  return out;
}

void writePpp(const std::vector<PppEntry>& entries) {
  std::string text = "# connection address mask (dial-up adapters that are up)\n";
  for (const PppEntry& e : entries) {
    text += std::to_string(e.number) + " " + dottedQuad(e.entry.address) + " " + dottedQuad(e.entry.mask) + "\n";
  }
  atomicWrite(netDirForWrite() / "ppp", text);
}

Adapter pppAdapter(const PppEntry& e) {
  Adapter a;
  char guid[64];
  std::snprintf(guid, sizeof guid, "{7C4D9A20-5E1B-4F63-A0D2-%012X}", e.number);
  a.name = guid;
  a.description = "WAN (PPP/SLIP) Interface";
  a.index = kPppIndexBase + e.number;
  a.type = kTypePpp;
  a.mac = {0x00, 0x53, 0x45, 0x00, 0x00, 0x00};
  a.addresses.push_back(e.entry);
  a.gateway = e.entry.address;
  return a;
}

std::string routeText(const Route& r) {
  return dottedQuad(r.dest) + " " + dottedQuad(r.mask) + " " + dottedQuad(r.nextHop) + " " + std::to_string(r.ifIndex) +
         " " + std::to_string(r.metric) + " " + std::to_string(r.type) + " " + std::to_string(r.proto) + "\n";
}

bool parseRouteLine(const std::string& line, Route& r) {
  std::istringstream in(line);
  std::string dest, mask, hop;
  long long ifIndex = -1, metric = -1, type = -1, proto = -1;
  in >> dest >> mask >> hop >> ifIndex >> metric >> type >> proto;
  if (!in || !parseDottedQuad(dest, r.dest) || !parseDottedQuad(mask, r.mask) || !parseDottedQuad(hop, r.nextHop))
    return false;
  if (ifIndex < 0 || metric < 0 || type < 0 || proto < 0 || ifIndex > 0xFFFFFFFFll || metric > 0xFFFFFFFFll) return false;
  r.ifIndex = static_cast<std::uint32_t>(ifIndex);
  r.metric = static_cast<std::uint32_t>(metric);
  r.type = static_cast<std::uint32_t>(type);
  r.proto = static_cast<std::uint32_t>(proto);
  return true;
}

constexpr std::uint32_t kLoopbackAddr = 0x7F000001;

std::string seedRoutes(const std::vector<Adapter>& lan) {
  std::vector<Route> rs;
  auto add = [&](std::uint32_t dest, std::uint32_t mask, std::uint32_t hop, std::uint32_t ifIndex, std::uint32_t type,
                 std::uint32_t proto) {
    Route r;
    r.dest = dest;
    r.mask = mask;
    r.nextHop = hop;
    r.ifIndex = ifIndex;
    r.metric = 1;
    r.type = type;
    r.proto = proto;
    rs.push_back(r);
  };
  add(0x7F000000, 0xFF000000, kLoopbackAddr, kLoopbackIndex, 3, 2);
  for (const Adapter& a : lan) {
    bool first = true;
    for (const AddressEntry& e : a.addresses) {
      if (!e.address) continue;
      if (first) {
        if (a.gateway) add(0, 0, a.gateway, a.index, 4, 3);
        add(0xE0000000, 0xF0000000, e.address, a.index, 3, 2);
        add(0xFFFFFFFF, 0xFFFFFFFF, e.address, a.index, 3, 2);
        first = false;
      }
      add(e.address & e.mask, e.mask, e.address, a.index, 3, 2);
      add(e.address, 0xFFFFFFFF, kLoopbackAddr, kLoopbackIndex, 3, 2);
      if (e.mask != 0xFFFFFFFF) add(e.address | ~e.mask, 0xFFFFFFFF, e.address, a.index, 3, 2);
    }
  }
  std::stable_sort(rs.begin(), rs.end(), [](const Route& x, const Route& y) {
    if (x.dest != y.dest) return x.dest < y.dest;
    return x.mask < y.mask;
  });
  rs.erase(std::unique(rs.begin(), rs.end(),
                       [](const Route& x, const Route& y) {
                         return x.dest == y.dest && x.mask == y.mask && x.nextHop == y.nextHop && x.ifIndex == y.ifIndex;
                       }),
           rs.end());
  std::string text = "# destination mask next-hop interface metric type protocol\n";
  for (const Route& r : rs) text += routeText(r);
  return text;
}

fs::path routesFile() { return netDir() / "routes"; }

// The stored forward table's text; while none is stored, the one made from the adapters (it is
// stored with the first added route). Caller holds the lock when it writes after.
std::string routesText() {
  std::string text;
  if (!readFileIfExists(routesFile(), text)) text = seedRoutes(lanAdapters(nullptr));
  return text;
}

std::vector<Route> parseRoutes(const std::string& text) {
  std::vector<Route> out;
  for (const std::string& line : lines(text)) {
    Route r;
    if (parseRouteLine(line, r)) out.push_back(r);
  }
  return out;
}

}  // namespace

bool parseDottedQuad(std::string_view text, std::uint32_t& out) {
  std::uint32_t v = 0;
  int parts = 0;
  size_t i = 0;
  while (parts < 4) {
    size_t start = i;
    unsigned part = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 3) {
      part = part * 10 + static_cast<unsigned>(text[i] - '0');
      ++i;
    }
    size_t len = i - start;
    if (len == 0 || part > 255 || (len > 1 && text[start] == '0')) return false;
    v = (v << 8) | part;
    ++parts;
    if (parts < 4) {
      if (i >= text.size() || text[i] != '.') return false;
      ++i;
    }
  }
  if (i != text.size()) return false;
  out = v;
  return true;
}

std::string dottedQuad(std::uint32_t a) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%u.%u.%u.%u", (a >> 24) & 0xFF, (a >> 16) & 0xFF, (a >> 8) & 0xFF, a & 0xFF);
  return buf;
}

std::vector<Adapter> adapters() {
  std::vector<Adapter> out = lanAdapters(nullptr);
  for (Adapter& a : out) {
    if (a.addresses.empty()) a.addresses.push_back(AddressEntry{});
  }
  for (const PppEntry& e : readPpp()) out.push_back(pppAdapter(e));
  return out;
}

std::vector<std::string> adapterWarnings() {
  std::vector<std::string> w;
  lanAdapters(&w);
  return w;
}

std::vector<AddressRow> addressTable() {
  std::vector<AddressRow> out;
  out.push_back(AddressRow{kLoopbackAddr, kLoopbackIndex, 0xFF000000, 0x7FFFFFFF});
  for (const Adapter& a : adapters()) {
    for (const AddressEntry& e : a.addresses) {
      out.push_back(AddressRow{e.address, a.index, e.mask, e.address | ~e.mask});
    }
  }
  return out;
}

std::vector<Route> routes() {
  // Replaced whole by rename, so a read needs no lock.
  return parseRoutes(routesText());
}

RouteResult addRoute(std::uint32_t dest, std::uint32_t mask, std::uint32_t gateway, std::uint32_t metric) {
  if ((dest & ~mask) != 0) return RouteResult::BadMask;
  // The interface: the one whose address is the gateway, else one whose subnet holds it.
  std::uint32_t ifIndex = 0;
  bool direct = false;
  std::vector<Adapter> all = adapters();
  for (const Adapter& a : all) {
    for (const AddressEntry& e : a.addresses) {
      if (e.address && e.address == gateway && !ifIndex) {
        ifIndex = a.index;
        direct = true;
      }
    }
  }
  for (const Adapter& a : all) {
    for (const AddressEntry& e : a.addresses) {
      if (!ifIndex && e.address && e.mask && (e.address & e.mask) == (gateway & e.mask)) ifIndex = a.index;
    }
  }
  if (!ifIndex) return RouteResult::NoInterface;

  netDirForWrite();
  FileLock lock(lockPathFor(routesFile()));
  std::string text = routesText();
  for (const Route& r : parseRoutes(text)) {
    if (r.dest == dest && r.mask == mask && r.nextHop == gateway && r.metric == metric) return RouteResult::Exists;
  }
  Route r;
  r.dest = dest;
  r.mask = mask;
  r.nextHop = gateway;
  r.ifIndex = ifIndex;
  r.metric = metric;
  r.type = direct ? 3 : 4;
  r.proto = 3;
  if (!text.empty() && text.back() != '\n') text += '\n';
  atomicWrite(routesFile(), text + routeText(r));
  return RouteResult::Added;
}

void setPppAdapter(unsigned number, std::uint32_t address, std::uint32_t mask) {
  fs::path file = netDirForWrite() / "ppp";
  FileLock lock(lockPathFor(file));
  std::vector<PppEntry> entries = readPpp();
  entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const PppEntry& e) { return e.number == number; }),
                entries.end());
  entries.push_back(PppEntry{number, AddressEntry{address, mask}});
  std::sort(entries.begin(), entries.end(), [](const PppEntry& a, const PppEntry& b) { return a.number < b.number; });
  writePpp(entries);
}

void clearPppAdapter(unsigned number) {
  fs::path file = netDirForWrite() / "ppp";
  FileLock lock(lockPathFor(file));
  std::vector<PppEntry> entries = readPpp();
  auto end = std::remove_if(entries.begin(), entries.end(), [&](const PppEntry& e) { return e.number == number; });
  if (end == entries.end()) return;
  entries.erase(end, entries.end());
  writePpp(entries);
}

void writeAdapterSnapshot(const std::filesystem::path& root) {
  std::string text = "# name,description,address,mask,gateway (the real interfaces when the PC was made)\n";
  for (const std::string& line : realLineTexts()) text += line + "\n";
  std::error_code ec;
  fs::create_directories(root / "net", ec);
  atomicWrite(root / "net" / "adapters", text);
}

void reseed() {
  if (!fs::exists(netDir())) return;
  FileLock lock(lockPathFor(routesFile()));
  std::error_code ec;
  fs::remove(routesFile(), ec);
  fs::remove(netDir() / "adapters", ec);
}

}  // namespace host::net
