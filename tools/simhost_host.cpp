// simhost commands of the host area: init, show and the registry commands.
#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <sstream>

#include "commands.h"
#include "host/files.h"
#include "host/hive.h"
#include "host/root.h"

namespace simhost {
namespace {

using host::reg::Key;
using host::reg::Root;

struct KeyPath {
  Root root;
  std::vector<std::string> path;
};

KeyPath parseKey(const std::string& text) {
  std::vector<std::string> parts = host::reg::splitPath(text);
  if (parts.empty()) throw UsageError("empty key");
  KeyPath k;
  const std::string& r = parts[0];
  if (host::reg::sameName(r, "HKLM") || host::reg::sameName(r, "HKEY_LOCAL_MACHINE")) {
    k.root = Root::LocalMachine;
  } else if (host::reg::sameName(r, "HKCU") || host::reg::sameName(r, "HKEY_CURRENT_USER")) {
    k.root = Root::CurrentUser;
  } else if (host::reg::sameName(r, "HKCR") || host::reg::sameName(r, "HKEY_CLASSES_ROOT")) {
    k.root = Root::LocalMachine;
    k.path = {"Software", "Classes"};
  } else {
    throw UsageError("a key starts with HKLM, HKCU or HKCR: " + text);
  }
  k.path.insert(k.path.end(), parts.begin() + 1, parts.end());
  return k;
}

Root parseHive(const std::string& text) {
  KeyPath k = parseKey(text);
  if (!k.path.empty()) throw UsageError("name a hive: HKLM or HKCU");
  return k.root;
}

std::string typeName(std::uint32_t type) {
  switch (type) {
    case host::reg::kSz: return "REG_SZ";
    case host::reg::kExpandSz: return "REG_EXPAND_SZ";
    case host::reg::kBinary: return "REG_BINARY";
    case host::reg::kDword: return "REG_DWORD";
    case host::reg::kMultiSz: return "REG_MULTI_SZ";
    case host::reg::kNone: return "REG_NONE";
    default: return "type " + std::to_string(type);
  }
}

// A value's data as one line of text: strings as they are, numbers in decimal, bytes in hex.
std::string dataText(const host::reg::Value& v) {
  const std::string& d = v.data;
  if (v.type == host::reg::kSz || v.type == host::reg::kExpandSz) return std::string(d.c_str());
  if (v.type == host::reg::kDword && d.size() == 4) {
    std::uint32_t n = 0;
    for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(d[static_cast<std::size_t>(i)]);
    return std::to_string(n);
  }
  if (v.type == host::reg::kMultiSz) {
    std::string out;
    std::size_t p = 0;
    while (p < d.size() && d[p] != '\0') {
      std::string item(d.c_str() + p);
      out += (out.empty() ? "" : "|") + item;
      p += item.size() + 1;
    }
    return out;
  }
  std::ostringstream os;
  for (std::size_t i = 0; i < d.size(); ++i)
    os << (i ? "," : "") << std::hex << std::setw(2) << std::setfill('0') << static_cast<int>(static_cast<unsigned char>(d[i]));
  return os.str();
}

int countKeys(const Key& k) {
  int n = 1;
  for (const Key& c : k.subkeys) n += countKeys(c);
  return n;
}

int cmdInit(Args& args, std::ostream& out, std::ostream&) {
  std::string versionText = args.option("--windows", "xp");
  bool force = args.flag("--force");
  args.rest(0, 0);
  host::WindowsVersion version;
  if (!host::parseWindowsVersion(versionText, version))
    throw UsageError("unknown Windows version '" + versionText + "' (95, 98, me, nt4, 2000 or xp)");
  std::filesystem::path root = host::rootLocation();
  std::error_code ec;
  bool exists = std::filesystem::exists(root, ec) && !std::filesystem::is_empty(root, ec);
  if (exists && !host::holdsSimulatedPc(root)) {
    // --force replaces a simulated PC, never an arbitrary folder (say, the home folder).
    throw std::runtime_error("cannot replace " + root.string() +
                             ": the folder is not empty and holds no simulated PC (no host.ini and registry/)");
  }
  if (exists && !force) {
    throw std::runtime_error(root.string() + " already holds a PC (add --force to replace it)");
  }
  if (exists) {
    // Seed beside the old root, then swap, so a failed seed leaves the old PC in place.
    std::filesystem::path fresh = root.parent_path() / ("." + root.filename().string() + ".new");
    std::filesystem::path old = root.parent_path() / ("." + root.filename().string() + ".old");
    std::filesystem::remove_all(fresh, ec);
    std::filesystem::remove_all(old, ec);
    host::seedRoot(fresh, version);
    // Drops the new PC and says why the old one stays.
    auto cannotReplace = [&](int err) {
      std::filesystem::remove_all(fresh, ec);
      throw std::runtime_error("cannot replace " + root.string() + ": " + std::strerror(err));
    };
    // One atomic exchange: a run killed at any point leaves either PC whole at the root.
    // Where the file system cannot exchange, two renames do, with the old PC put back when
    // the second fails.
    if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, root.c_str(), RENAME_EXCHANGE) == 0) {
      std::filesystem::remove_all(fresh, ec);
    } else if (errno != EINVAL && errno != ENOSYS) {
      cannotReplace(errno);
    } else {
      if (::rename(root.c_str(), old.c_str()) != 0) cannotReplace(errno);
      if (::rename(fresh.c_str(), root.c_str()) != 0) {
        const int err = errno;
        ::rename(old.c_str(), root.c_str());
        cannotReplace(err);
      }
      std::filesystem::remove_all(old, ec);
    }
  } else {
    host::seedRoot(root, version);
  }
  host::resetRoot();
  out << "seeded " << root.string() << " as " << host::windowsVersionFacts(version).productName << "\n";
  return 0;
}

int cmdShow(Args& args, std::ostream& out, std::ostream&) {
  args.rest(0, 0);
  std::filesystem::path root = host::rootPath();
  host::WindowsVersionFacts f = host::windowsVersionFacts(host::currentWindowsVersion());
  out << "root: " << root.string() << "\n";
  out << "windows: " << host::windowsVersionName(host::currentWindowsVersion()) << " ("
      << host::iniGet("windows", "Major", std::to_string(f.major)) << "."
      << host::iniGet("windows", "Minor", std::to_string(f.minor)) << "."
      << host::iniGet("windows", "Build", std::to_string(f.build)) << ", platform "
      << host::iniGet("windows", "PlatformId", std::to_string(f.platformId)) << ", \""
      << host::iniGet("windows", "CSDVersion", f.csd) << "\")\n";
  out << "computer name: " << host::iniGet("machine", "ComputerName") << "\n";
  out << "user name: " << host::iniGet("machine", "UserName") << "\n";
  out << "pixels per inch: " << host::iniGet("machine", "PixelsPerInch", "96") << "\n";
  for (Root r : {Root::LocalMachine, Root::CurrentUser}) {
    int keys = 0;
    host::reg::hive(r)->read([&](const Key& k) { keys = countKeys(k) - 1; });
    out << "hive " << host::reg::rootName(r) << ": registry/" << host::reg::hiveFileName(r) << ", " << keys
        << " keys\n";
  }
  return 0;
}

int cmdRegExport(Args& args, std::ostream& out, std::ostream&) {
  std::vector<std::string> w = args.rest(1, 2);
  Root r = parseHive(w[0]);
  std::string text;
  host::reg::hive(r)->read([&](const Key& k) { text = host::reg::toRegText(k, r); });
  if (w.size() == 2)
    host::atomicWrite(w[1], text);
  else
    out << text;
  return 0;
}

int cmdRegImport(Args& args, std::ostream& out, std::ostream&) {
  std::vector<std::string> w = args.rest(1, 1);
  std::string text = host::readFile(w[0]);
  int n = host::reg::importRegText(text, std::filesystem::path(w[0]).filename().string(), host::rootPath());
  out << "imported " << n << " keys from " << w[0] << "\n";
  return 0;
}

int cmdRegGet(Args& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> w = args.rest(1, 2);
  KeyPath k = parseKey(w[0]);
  int rc = 0;
  host::reg::hive(k.root)->read([&](const Key& tree) {
    const Key* key = tree.findPath(k.path);
    if (!key) {
      err << "simhost reg get: no key " << w[0] << "\n";
      rc = 1;
      return;
    }
    if (w.size() == 2) {
      std::string name = w[1] == "@" ? "" : w[1];
      const host::reg::Value* v = key->value(name);
      if (!v) {
        err << "simhost reg get: no value '" << w[1] << "' under " << w[0] << "\n";
        rc = 1;
        return;
      }
      out << dataText(*v) << "\n";
      return;
    }
    for (const Key& c : key->subkeys) out << c.name << "\\\n";
    for (const auto& v : key->values)
      out << (v.name.empty() ? "@" : v.name) << "\t" << typeName(v.type) << "\t" << dataText(v) << "\n";
  });
  return rc;
}

std::string parseBytes(const std::string& text) {
  std::string out;
  std::string digits;
  for (char c : text) {
    if (c == ',' || c == ' ') continue;
    digits += c;
  }
  if (digits.size() % 2) throw UsageError("binary data is pairs of hex digits, e.g. 0a,01");
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    char* end = nullptr;
    std::string pair = digits.substr(i, 2);
    long v = std::strtol(pair.c_str(), &end, 16);
    if (*end) throw UsageError("bad hex byte '" + pair + "'");
    out += static_cast<char>(v);
  }
  return out;
}

int cmdRegSet(Args& args, std::ostream&, std::ostream&) {
  std::uint32_t type = host::reg::kNone;
  int kinds = 0;
  for (auto [flag, t] : {std::pair<const char*, std::uint32_t>{"--sz", host::reg::kSz},
                         {"--expand-sz", host::reg::kExpandSz},
                         {"--dword", host::reg::kDword},
                         {"--binary", host::reg::kBinary},
                         {"--multi-sz", host::reg::kMultiSz}}) {
    if (args.flag(flag)) {
      type = t;
      ++kinds;
    }
  }
  if (kinds != 1) throw UsageError("give exactly one of --sz, --expand-sz, --dword, --binary, --multi-sz");
  std::vector<std::string> w = args.rest(3, 3);
  KeyPath k = parseKey(w[0]);
  std::string name = w[1] == "@" ? "" : w[1];
  std::string data;
  switch (type) {
    case host::reg::kDword: {
      char* end = nullptr;
      errno = 0;
      unsigned long long v = std::strtoull(w[2].c_str(), &end, 0);
      if (w[2].empty() || *end || errno || v > 0xFFFFFFFFull) throw UsageError("a dword is a number: " + w[2]);
      data = host::reg::dwordData(static_cast<std::uint32_t>(v));
      break;
    }
    case host::reg::kBinary: data = parseBytes(w[2]); break;
    case host::reg::kMultiSz: {
      std::vector<std::string> items;
      std::size_t p = 0;
      while (p <= w[2].size() && !w[2].empty()) {
        std::size_t bar = w[2].find('|', p);
        items.push_back(w[2].substr(p, bar == std::string::npos ? std::string::npos : bar - p));
        if (bar == std::string::npos) break;
        p = bar + 1;
      }
      data = host::reg::multiSzData(items);
      break;
    }
    default: data = host::reg::szData(w[2]); break;
  }
  for (const std::string& problem : {host::reg::keyPathProblem(k.path), host::reg::valueNameProblem(name)})
    if (!problem.empty()) throw std::runtime_error("cannot set the value: " + problem);
  host::reg::hive(k.root)->modify([&](Key& tree) {
    tree.createPath(k.path).set(name, type, data);
    return true;
  });
  return 0;
}

int cmdRegDelete(Args& args, std::ostream&, std::ostream& err) {
  std::vector<std::string> w = args.rest(1, 2);
  KeyPath k = parseKey(w[0]);
  if (k.path.empty()) throw UsageError("a hive's root cannot be deleted");
  int rc = 0;
  host::reg::hive(k.root)->modify([&](Key& tree) {
    if (w.size() == 2) {
      Key* key = tree.findPath(k.path);
      if (!key || !key->removeValue(w[1] == "@" ? "" : w[1])) {
        err << "simhost reg delete: no value '" << w[1] << "' under " << w[0] << "\n";
        rc = 1;
        return false;
      }
      return true;
    }
    std::vector<std::string> parent(k.path.begin(), k.path.end() - 1);
    Key* p = tree.findPath(parent);
    if (!p || !p->removeChild(k.path.back())) {
      err << "simhost reg delete: no key " << w[0] << "\n";
      rc = 1;
      return false;
    }
    return true;
  });
  return rc;
}

}  // namespace

void registerHostCommands() {
  addCommand({"init", "[--windows 95|98|me|nt4|2000|xp] [--root DIR] [--force]",
              "create the host root from the default seed for that Windows version (default xp); --force "
              "replaces an existing one",
              cmdInit});
  addCommand({"show", "", "print the root folder, the Windows version, computer and user name, and the hives", cmdShow});
  addCommand({"reg export", "HKLM|HKCU [FILE]", "write the hive as REGEDIT4 text to FILE or standard output",
              cmdRegExport});
  addCommand({"reg import", "FILE",
              "apply a REGEDIT4 file ([-KEY] deletes a key, \"name\"=- a value); nothing changes on a bad file",
              cmdRegImport});
  addCommand({"reg get", "KEY [VALUE]",
              "print a value's data (@ is the default value), or list the key's subkeys (ending in \\) and "
              "values (name, type, data)",
              cmdRegGet});
  addCommand({"reg set", "KEY VALUE (--sz|--expand-sz|--dword|--binary|--multi-sz) DATA",
              "set a value, creating the key; a dword is decimal or 0x hex, binary is hex bytes (0a,01), "
              "multi-sz items are separated by |",
              cmdRegSet});
  addCommand({"reg delete", "KEY [VALUE]", "delete a value, or a key with everything under it", cmdRegDelete});
}

}  // namespace simhost
