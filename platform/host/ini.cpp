#include "host/ini.h"

#include <strings.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "host/files.h"

namespace host {
namespace {

bool sameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  std::size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

bool needsEscape(const std::string& s, std::size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (c < 0x20 || c == 0x7F || c == '%') return true;
  if ((c == ' ' || c == '\t') && (i == 0 || i + 1 == s.size())) return true;
  return false;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool breaksLine(const std::string& s) { return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos; }

}  // namespace

std::string recordEscape(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (needsEscape(s, i)) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(s[i]));
      out += buf;
    } else {
      out += s[i];
    }
  }
  return out;
}

bool recordUnescape(const std::string& s, std::string& out) {
  out.clear();
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    if (i + 2 >= s.size()) return false;
    int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

IniFile IniFile::parse(const std::string& text) {
  IniFile f;
  f.sections_.push_back(Section{});
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t nl = text.find('\n', pos);
    std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    pos = nl == std::string::npos ? text.size() : nl + 1;
    // Every CR at the end goes (a CRLF file, or one saved twice that way), so that a rewrite of
    // the text reads back as it was written.
    while (!line.empty() && line.back() == '\r') line.pop_back();
    std::string t = trim(line);
    if (!t.empty() && t.front() == '[' && t.find(']') != std::string::npos) {
      f.sections_.push_back(Section{trim(t.substr(1, t.rfind(']') - 1)), {}});
      continue;
    }
    Line l;
    l.raw = line;
    std::size_t eq = t.find('=');
    if (!t.empty() && t.front() != ';' && t.front() != '#' && eq != std::string::npos && eq > 0) {
      l.isEntry = true;
      l.key = trim(t.substr(0, eq));
      l.value = trim(t.substr(eq + 1));
    }
    f.sections_.back().lines.push_back(std::move(l));
  }
  return f;
}

std::string IniFile::text() const {
  std::string out;
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    const Section& s = sections_[i];
    if (i > 0 || !s.name.empty()) out += "[" + s.name + "]\n";
    for (const Line& l : s.lines) out += (l.raw.empty() && l.isEntry ? l.key + "=" + l.value : l.raw) + "\n";
  }
  return out;
}

IniFile::Section* IniFile::find(const std::string& name) {
  for (Section& s : sections_)
    if (sameName(s.name, name)) return &s;
  return nullptr;
}

const IniFile::Section* IniFile::find(const std::string& name) const {
  return const_cast<IniFile*>(this)->find(name);
}

bool IniFile::hasSection(const std::string& section) const { return find(section) != nullptr; }

bool IniFile::has(const std::string& section, const std::string& key) const {
  const Section* s = find(section);
  if (!s) return false;
  for (const Line& l : s->lines)
    if (l.isEntry && sameName(l.key, key)) return true;
  return false;
}

std::string IniFile::get(const std::string& section, const std::string& key, const std::string& def) const {
  const Section* s = find(section);
  if (!s) return def;
  for (const Line& l : s->lines)
    if (l.isEntry && sameName(l.key, key)) return l.value;
  return def;
}

bool IniFile::parseInt(const std::string& text, int& out) {
  char* end = nullptr;
  errno = 0;
  long long n = std::strtoll(text.c_str(), &end, 0);
  // A number too large for an int is as bad as no number: never a wrapped-around value.
  if (end == text.c_str() || *end != '\0' || errno == ERANGE || n < INT_MIN || n > INT_MAX) return false;
  out = static_cast<int>(n);
  return true;
}

int IniFile::getInt(const std::string& section, const std::string& key, int def) const {
  std::string v = get(section, key);
  if (v.empty()) return def;
  int n = 0;
  return parseInt(v, n) ? n : def;
}

std::vector<std::pair<std::string, std::string>> IniFile::section(const std::string& section) const {
  std::vector<std::pair<std::string, std::string>> out;
  if (const Section* s = find(section))
    for (const Line& l : s->lines)
      if (l.isEntry) out.emplace_back(l.key, l.value);
  return out;
}

std::vector<std::string> IniFile::sectionNames() const {
  std::vector<std::string> out;
  for (std::size_t i = 1; i < sections_.size(); ++i) out.push_back(sections_[i].name);
  return out;
}

void IniFile::set(const std::string& section, const std::string& key, const std::string& value) {
  if (breaksLine(section) || breaksLine(key) || breaksLine(value) || section.find(']') != std::string::npos ||
      key.find('=') != std::string::npos)
    throw std::invalid_argument("an INI record cannot hold [" + recordEscape(section) + "] " + recordEscape(key) +
                                "=" + recordEscape(value) + " on one line");
  if (sections_.empty()) sections_.push_back(Section{});
  Section* s = find(section);
  if (!s) {
    // Keep a blank line between sections for readability.
    Section& last = sections_.back();
    if (!(sections_.size() == 1 && last.lines.empty()) && (last.lines.empty() || !last.lines.back().raw.empty() ||
                                                           last.lines.back().isEntry))
      last.lines.push_back(Line{});
    sections_.push_back(Section{section, {}});
    s = &sections_.back();
  }
  for (Line& l : s->lines) {
    if (l.isEntry && sameName(l.key, key)) {
      l.value = value;
      l.raw.clear();
      return;
    }
  }
  Line l;
  l.isEntry = true;
  l.key = key;
  l.value = value;
  // Insert after the section's last entry, so trailing blank lines stay between sections.
  auto at = s->lines.end();
  while (at != s->lines.begin() && !(at - 1)->isEntry && trim((at - 1)->raw).empty()) --at;
  s->lines.insert(at, std::move(l));
}

bool IniFile::removeKey(const std::string& section, const std::string& key) {
  Section* s = find(section);
  if (!s) return false;
  for (auto it = s->lines.begin(); it != s->lines.end(); ++it) {
    if (it->isEntry && sameName(it->key, key)) {
      s->lines.erase(it);
      return true;
    }
  }
  return false;
}

bool IniFile::removeSection(const std::string& section) {
  for (std::size_t i = 1; i < sections_.size(); ++i) {
    if (sameName(sections_[i].name, section)) {
      sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return false;
}

bool IniFile::renameSection(const std::string& from, const std::string& to) {
  for (std::size_t i = 1; i < sections_.size(); ++i) {
    if (sameName(sections_[i].name, from)) {
      sections_[i].name = to;
      return true;
    }
  }
  return false;
}

IniFile IniFile::load(const std::filesystem::path& file) {
  std::string text;
  readFileIfExists(file, text);
  return parse(text);
}

void IniFile::save(const std::filesystem::path& file, unsigned mode) const {
  atomicWrite(file, text(), static_cast<mode_t>(mode));
}

void IniFile::update(const std::filesystem::path& file, const std::function<bool(IniFile&)>& change, unsigned mode) {
  FileLock lock(lockPathFor(file));
  IniFile f = load(file);
  if (change(f)) f.save(file, mode);
}

}  // namespace host
