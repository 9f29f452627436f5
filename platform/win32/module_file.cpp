// The module file format (see modules.h): plain text checked line by line, never executed.
#include "win32/module_file.h"

#include <set>

namespace win32 {
namespace {

constexpr const char* kHeader = "SIMHOST-MODULE 1";

bool parseNumber(const std::string& t, unsigned long long max, unsigned long long& out) {
  if (t.empty()) return false;
  int base = 10;
  size_t i = 0;
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    base = 16;
    i = 2;
  }
  unsigned long long v = 0;
  for (; i < t.size(); ++i) {
    char c = t[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    v = v * base + d;
    if (v > max) return false;
  }
  out = v;
  return true;
}

bool isIdentifier(const std::string& t) {
  if (t.empty() || t.size() > 255) return false;
  for (size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    bool ok = c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (i && c >= '0' && c <= '9');
    if (!ok) return false;
  }
  return true;
}

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

}  // namespace

DWORD parseModuleFile(const std::string& text, ModuleFileContent& out) {
  out = ModuleFileContent{};
  size_t eol = text.find('\n');
  std::string first = text.substr(0, eol);
  if (!first.empty() && first.back() == '\r') first.pop_back();
  if (first != kHeader) {
    // Not one of ours: a module without exports, unless it claims to be ours in another
    // version of the format.
    if (first.rfind("SIMHOST-MODULE", 0) == 0) return ERROR_BAD_FORMAT;
    return 0;
  }
  if (text.size() > kMaxModuleFileSize) return ERROR_BAD_FORMAT;
  out.info.hasHeader = true;
  bool haveName = false;
  std::set<std::string> names;
  std::set<WORD> ordinals;
  size_t pos = eol == std::string::npos ? text.size() : eol + 1;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (unsigned char c : line) {
      if ((c < 0x20 && c != '\t') || c == 0x7F) return ERROR_BAD_FORMAT;
    }
    std::vector<std::string> w = words(line);
    if (w.empty() || w[0][0] == '#') continue;
    if (w[0] == "name") {
      if (haveName || w.size() != 2) return ERROR_BAD_FORMAT;
      haveName = true;
    } else if (w[0] == "version") {
      if (out.info.versionMS || w.size() != 2) return ERROR_BAD_FORMAT;
      unsigned long long part[4];
      std::string v = w[1];
      size_t p = 0;
      for (int k = 0; k < 4; ++k) {
        size_t dot = v.find('.', p);
        if ((k < 3) != (dot != std::string::npos)) return ERROR_BAD_FORMAT;
        std::string piece = v.substr(p, k < 3 ? dot - p : std::string::npos);
        if (piece.size() > 1 && piece[0] == '0') return ERROR_BAD_FORMAT;
        if (piece.find_first_not_of("0123456789") != std::string::npos) return ERROR_BAD_FORMAT;
        if (!parseNumber(piece, 0xFFFF, part[k])) return ERROR_BAD_FORMAT;
        p = dot + 1;
      }
      out.info.versionMS = static_cast<DWORD>((part[0] << 16) | part[1]);
      out.info.versionLS = static_cast<DWORD>((part[2] << 16) | part[3]);
    } else if (w[0] == "export") {
      ModuleFileExport e;
      size_t k = 1;
      if (w.size() < 4 || !isIdentifier(w[k])) return ERROR_BAD_FORMAT;
      e.name = w[k++];
      if (w[k][0] == '@') {
        unsigned long long ord;
        std::string digits = w[k].substr(1);
        if (digits.find_first_not_of("0123456789") != std::string::npos) return ERROR_BAD_FORMAT;
        if (!parseNumber(digits, 0xFFFF, ord) || ord == 0) return ERROR_BAD_FORMAT;
        if (!ordinals.insert(static_cast<WORD>(ord)).second) return ERROR_BAD_FORMAT;
        e.ordinal = static_cast<WORD>(ord);
        ++k;
      }
      if (w.size() != k + 2 || w[k] != "returns") return ERROR_BAD_FORMAT;
      unsigned long long value;
      if (!parseNumber(w[k + 1], 0xFFFFFFFFull, value)) return ERROR_BAD_FORMAT;
      e.value = static_cast<DWORD>(value);
      if (!names.insert(e.name).second) return ERROR_BAD_FORMAT;
      out.exports.push_back(std::move(e));
    } else {
      return ERROR_BAD_FORMAT;
    }
  }
  return 0;
}

}  // namespace win32
