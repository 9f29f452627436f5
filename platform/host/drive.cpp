#include "host/drive.h"

#include <system_error>
#include <vector>

#include "host/root.h"

namespace host::drive {
namespace fs = std::filesystem;

namespace {

char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool badNameChar(unsigned char c) {
  return c < 0x20 || c == '<' || c == '>' || c == ':' || c == '"' || c == '|' || c == '?' || c == '*';
}

// True when `p` (canonical) lies at or below `base` (canonical).
bool within(const fs::path& p, const fs::path& base) {
  auto b = base.begin(), e = base.end();
  auto i = p.begin();
  for (; b != e; ++b, ++i) {
    if (i == p.end() || *i != *b) return false;
  }
  return true;
}

// The entry of folder `dir` whose name matches `name`: exact first, then folded. Empty when none.
std::string findEntry(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  if (fs::exists(dir / name, ec)) {
    // The exact spelling exists (or is a link, possibly dangling): prefer it.
    return name;
  }
  if (fs::is_symlink(dir / name, ec)) return name;
  std::string best;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (sameName(entry, name) && (best.empty() || entry < best)) best = entry;
  }
  return best;
}

}  // namespace

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

fs::path driveRoot() {
  fs::path c = rootPath() / "c";
  std::error_code ec;
  fs::create_directories(c, ec);
  return c;
}

Resolved resolve(std::string_view path) {
  Resolved r;
  std::string_view rest = path;
  if (rest.size() >= 2 && (rest.substr(0, 2) == "\\\\" || rest.substr(0, 2) == "//" ||
                           rest.substr(0, 2) == "\\/" || rest.substr(0, 2) == "/\\")) {
    r.error = PathError::PathNotFound;  // UNC and device paths are not on the drive
    return r;
  }
  if (rest.size() >= 2 && rest[1] == ':') {
    if (fold(rest[0]) != 'c') {
      r.error = PathError::PathNotFound;
      return r;
    }
    rest.remove_prefix(2);  // "C:name" is relative to C:'s current folder, the drive root
  }

  // Lexical normalisation, clamped at the drive root.
  std::vector<std::string> names;
  size_t i = 0;
  while (i <= rest.size()) {
    size_t j = i;
    while (j < rest.size() && rest[j] != '\\' && rest[j] != '/') ++j;
    std::string name(rest.substr(i, j - i));
    i = j + 1;
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      if (!names.empty()) names.pop_back();
      continue;
    }
    for (unsigned char c : name) {
      if (badNameChar(c)) {
        r.error = PathError::InvalidName;
        return r;
      }
    }
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    if (name.empty()) continue;  // "..." and the like name the folder itself
    names.push_back(std::move(name));
  }

  fs::path base = driveRoot();
  std::error_code ec;
  fs::path canonicalBase = fs::canonical(base, ec);
  if (ec) {
    r.error = PathError::PathNotFound;
    return r;
  }
  fs::path cur = base;
  r.windows = "C:\\";
  bool existing = true;
  for (size_t k = 0; k < names.size(); ++k) {
    std::string name = names[k];
    if (existing) {
      std::string entry = findEntry(cur, name);
      if (entry.empty()) {
        existing = false;
      } else {
        name = entry;
      }
    }
    cur /= name;
    if (k) r.windows += '\\';
    r.windows += name;
    if (existing && fs::is_symlink(cur, ec)) {
      fs::path target = fs::canonical(cur, ec);
      if (ec || !within(target, canonicalBase)) {
        r.error = PathError::AccessDenied;
        r.windows.clear();
        return r;
      }
    }
  }
  r.host = cur;
  return r;
}

bool ntFamily() { return iniGetInt("windows", "PlatformId", 2) == 2; }

std::string windowsDirectory() { return "C:\\WINDOWS"; }

std::string systemDirectory() { return ntFamily() ? "C:\\WINDOWS\\system32" : "C:\\WINDOWS\\SYSTEM"; }

std::string programFolder(const std::string& program) { return "C:\\Program Files\\Tavo\\" + program; }

}  // namespace host::drive
