#include "host/drive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

Fd::~Fd() {
  if (fd_ >= 0) ::close(fd_);
}

Fd& Fd::operator=(Fd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

namespace {

// Appends the names of a link's target to `out` (the names walked so far), "." and ".."
// applied; false when ".." would climb above the drive root.
bool appendNames(const std::string& text, std::vector<std::string>& out) {
  std::size_t i = 0;
  while (i <= text.size()) {
    std::size_t j = text.find('/', i);
    if (j == std::string::npos) j = text.size();
    std::string n = text.substr(i, j - i);
    i = j + 1;
    if (n.empty() || n == ".") continue;
    if (n == "..") {
      if (out.empty()) return false;
      out.pop_back();
      continue;
    }
    out.push_back(std::move(n));
  }
  return true;
}

}  // namespace

Fd openParent(const Resolved& r, std::string& name) {
  name.clear();
  if (!r.ok()) {
    errno = r.error == PathError::AccessDenied ? EACCES : ENOENT;
    return Fd();
  }
  const fs::path base = driveRoot();
  std::error_code ec;
  const fs::path canonicalBase = fs::canonical(base, ec);
  if (ec) {
    errno = ENOENT;
    return Fd();
  }
  std::vector<std::string> todo;
  for (const auto& part : fs::path(r.host).lexically_relative(base))
    if (!part.empty() && part != ".") todo.push_back(part.string());
  int links = 0;
  for (;;) {
    Fd dir(::open(canonicalBase.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) return Fd();
    if (todo.empty()) return dir;
    std::vector<std::string> walked;
    bool restart = false;
    for (std::size_t k = 0; k < todo.size() && !restart; ++k) {
      const bool last = k + 1 == todo.size();
      Fd next(::openat(dir.get(), todo[k].c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
      if (next.get() < 0) {
        if (errno == ENOENT && last) {  // a name still to be made
          name = todo[k];
          return dir;
        }
        return Fd();
      }
      struct stat st;
      if (::fstat(next.get(), &st) != 0) return Fd();
      if (S_ISLNK(st.st_mode)) {
        if (++links > 40) {
          errno = ELOOP;
          return Fd();
        }
        char target[4096];
        ssize_t n = ::readlinkat(next.get(), "", target, sizeof target - 1);
        if (n < 0) return Fd();
        std::string text(target, static_cast<std::size_t>(n));
        std::vector<std::string> names;
        if (!text.empty() && text[0] == '/') {
          // An absolute target counts only when it lies on the drive.
          const fs::path target = fs::path(text).lexically_normal();
          fs::path rel = target.lexically_relative(canonicalBase);
          if (rel.empty() || *rel.begin() == "..") rel = target.lexically_relative(base.lexically_normal());
          if (rel.empty() || *rel.begin() == "..") {
            errno = EACCES;
            return Fd();
          }
          appendNames(rel.generic_string(), names);
        } else {
          names = walked;
          if (!appendNames(text, names)) {
            errno = EACCES;
            return Fd();
          }
        }
        names.insert(names.end(), todo.begin() + static_cast<std::ptrdiff_t>(k) + 1, todo.end());
        todo = std::move(names);
        restart = true;
        break;
      }
      if (last) {
        name = todo[k];
        return dir;
      }
      if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return Fd();
      }
      walked.push_back(todo[k]);
      dir = std::move(next);
    }
    if (!restart) return dir;
  }
}

Fd openForReading(const Resolved& r) {
  std::string name;
  Fd dir = openParent(r, name);
  if (dir.get() < 0) return Fd();
  if (name.empty()) {
    errno = EACCES;  // the drive root is a folder
    return Fd();
  }
  // O_NONBLOCK: opening a FIFO must not wait for a writer. O_NOFOLLOW: a link swapped in since
  // the walk fails instead of being followed.
  Fd f(::openat(dir.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (f.get() < 0) {
    if (errno == ELOOP) errno = EACCES;
    return Fd();
  }
  struct stat st;
  if (::fstat(f.get(), &st) != 0) return Fd();
  if (!S_ISREG(st.st_mode)) {
    errno = EACCES;
    return Fd();
  }
  int flags = ::fcntl(f.get(), F_GETFL);
  if (flags >= 0) ::fcntl(f.get(), F_SETFL, flags & ~O_NONBLOCK);
  return f;
}

bool ntFamily() { return iniGetInt("windows", "PlatformId", 2) == 2; }

std::string windowsDirectory() { return "C:\\WINDOWS"; }

std::string systemDirectory() { return ntFamily() ? "C:\\WINDOWS\\system32" : "C:\\WINDOWS\\SYSTEM"; }

std::string programFolder(const std::string& program) { return "C:\\Program Files\\Tavo\\" + program; }

}  // namespace host::drive
