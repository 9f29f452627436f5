#include "host/root.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>

#include "host/files.h"
#include "host/ini.h"

namespace host {
namespace {

struct RootState {
  std::mutex mu;
  bool resolved = false;
  std::filesystem::path root;
  std::vector<void (*)()> hooks;
};

RootState& rootState() {
  static RootState s;
  return s;
}

std::string envOrEmpty(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::filesystem::path defaultRoot() {
  std::string explicitRoot = envOrEmpty("SIMHOST_ROOT");
  if (!explicitRoot.empty()) return plainFolderPath(explicitRoot);
  std::string state = envOrEmpty("XDG_STATE_HOME");
  if (!state.empty()) return plainFolderPath(std::filesystem::path(state) / "simhost");
  std::string home = envOrEmpty("HOME");
  if (home.empty()) {
    if (const passwd* pw = ::getpwuid(::getuid())) home = pw->pw_dir ? pw->pw_dir : "";
  }
  if (home.empty()) throw std::runtime_error("cannot find the host root: neither SIMHOST_ROOT nor HOME is set");
  return std::filesystem::path(home) / ".local" / "state" / "simhost";
}

bool missingOrEmpty(const std::filesystem::path& dir) {
  std::error_code ec;
  if (!std::filesystem::exists(dir, ec)) return true;
  return std::filesystem::is_directory(dir, ec) && std::filesystem::is_empty(dir, ec);
}

// host.ini, parsed once per change of the file.
struct IniCache {
  std::mutex mu;
  std::filesystem::path file;
  FileStamp stamp;
  std::shared_ptr<const IniFile> ini;
};

IniCache& iniCache() {
  static IniCache c;
  return c;
}

std::shared_ptr<const IniFile> currentIni() {
  std::filesystem::path file = rootPath() / "host.ini";
  IniCache& c = iniCache();
  std::lock_guard<std::mutex> g(c.mu);
  FileStamp now = stampOf(file);
  if (c.file != file || c.stamp != now || !now.exists) {
    c.ini = std::make_shared<const IniFile>(IniFile::load(file));
    c.file = file;
    c.stamp = now;
  }
  return c.ini;
}

}  // namespace

std::filesystem::path plainFolderPath(const std::filesystem::path& dir) {
  std::filesystem::path p = std::filesystem::absolute(dir).lexically_normal();
  // "/a/b/" and "/a/b/." name the folder b: drop the empty last part they leave.
  if (p.filename().empty() && p.has_relative_path()) p = p.parent_path();
  return p;
}

bool holdsSimulatedPc(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::is_regular_file(dir / "host.ini", ec) && std::filesystem::is_directory(dir / "registry", ec);
}

std::filesystem::path rootLocation() { return defaultRoot(); }

std::filesystem::path rootPath() {
  RootState& s = rootState();
  std::lock_guard<std::mutex> g(s.mu);
  if (s.resolved) return s.root;
  std::filesystem::path root = defaultRoot();
  if (missingOrEmpty(root)) {
    try {
      seedRoot(root, WindowsVersion::WinXP);
    } catch (const std::exception&) {
      // Another process may have seeded the same root in the meantime; only its absence is an error.
      if (missingOrEmpty(root)) throw;
    }
  }
  s.root = root;
  s.resolved = true;
  return s.root;
}

void resetRoot() {
  std::vector<void (*)()> hooks;
  {
    RootState& s = rootState();
    std::lock_guard<std::mutex> g(s.mu);
    s.resolved = false;
    s.root.clear();
    hooks = s.hooks;
  }
  {
    IniCache& c = iniCache();
    std::lock_guard<std::mutex> g(c.mu);
    c.file.clear();
  }
  for (auto hook : hooks) hook();
}

void onRootReset(void (*hook)()) {
  RootState& s = rootState();
  std::lock_guard<std::mutex> g(s.mu);
  for (auto h : s.hooks)
    if (h == hook) return;
  s.hooks.push_back(hook);
}

const char* windowsVersionName(WindowsVersion version) {
  switch (version) {
    case WindowsVersion::Win95: return "95";
    case WindowsVersion::Win98: return "98";
    case WindowsVersion::WinMe: return "me";
    case WindowsVersion::NT4: return "nt4";
    case WindowsVersion::Win2000: return "2000";
    case WindowsVersion::WinXP: return "xp";
  }
  return "xp";
}

bool parseWindowsVersion(const std::string& name, WindowsVersion& version) {
  std::string n;
  for (char c : name) n += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  static const std::pair<const char*, WindowsVersion> names[] = {
      {"95", WindowsVersion::Win95},  {"98", WindowsVersion::Win98},     {"me", WindowsVersion::WinMe},
      {"nt4", WindowsVersion::NT4},   {"nt", WindowsVersion::NT4},       {"nt 4.0", WindowsVersion::NT4},
      {"nt4.0", WindowsVersion::NT4}, {"2000", WindowsVersion::Win2000},
      {"2k", WindowsVersion::Win2000}, {"xp", WindowsVersion::WinXP}};
  for (const auto& [text, v] : names) {
    if (n == text) {
      version = v;
      return true;
    }
  }
  return false;
}

WindowsVersionFacts windowsVersionFacts(WindowsVersion version) {
  switch (version) {
    case WindowsVersion::Win95: return {4, 0, 950, 1, "", "Microsoft Windows 95"};
    case WindowsVersion::Win98: return {4, 10, 1998, 1, "", "Microsoft Windows 98"};
    case WindowsVersion::WinMe: return {4, 90, 3000, 1, "", "Microsoft Windows Millennium Edition"};
    case WindowsVersion::NT4: return {4, 0, 1381, 2, "Service Pack 6", "Microsoft Windows NT Workstation"};
    case WindowsVersion::Win2000: return {5, 0, 2195, 2, "Service Pack 4", "Microsoft Windows 2000"};
    case WindowsVersion::WinXP: return {5, 1, 2600, 2, "Service Pack 2", "Microsoft Windows XP"};
  }
  return windowsVersionFacts(WindowsVersion::WinXP);
}

WindowsVersion currentWindowsVersion() {
  int platform = iniGetInt("windows", "PlatformId", 2);
  int major = iniGetInt("windows", "Major", 5);
  int minor = iniGetInt("windows", "Minor", 1);
  if (platform == 1) {
    if (minor == 0) return WindowsVersion::Win95;
    if (minor == 10) return WindowsVersion::Win98;
    return WindowsVersion::WinMe;
  }
  if (major < 5) return WindowsVersion::NT4;
  if (major == 5 && minor == 0) return WindowsVersion::Win2000;
  return WindowsVersion::WinXP;
}

std::string iniGet(const std::string& section, const std::string& key, const std::string& def) {
  return currentIni()->get(section, key, def);
}

int iniGetInt(const std::string& section, const std::string& key, int def) {
  auto ini = currentIni();
  if (!ini->has(section, key)) return def;
  const std::string text = ini->get(section, key);
  int n = 0;
  if (IniFile::parseInt(text, n)) return n;
  // A bad number is said once per text, then read as the default.
  static std::mutex mu;
  static std::set<std::string> reported;
  const std::string what = "host.ini: [" + section + "] " + key + "=" + text +
                           " is not a number (or too large); " + std::to_string(def) + " is used instead";
  std::lock_guard<std::mutex> g(mu);
  if (reported.insert(what).second) std::fprintf(stderr, "%s\n", what.c_str());
  return def;
}

std::vector<std::pair<std::string, std::string>> iniSection(const std::string& section) {
  return currentIni()->section(section);
}

void iniSet(const std::string& section, const std::string& key, const std::string& value) {
  IniFile::update(rootPath() / "host.ini", [&](IniFile& f) {
    f.set(section, key, value);
    return true;
  });
}

}  // namespace host
