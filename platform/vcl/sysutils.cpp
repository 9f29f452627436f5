#include "vcl/sysutils.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "win32/kernel32.h"
#include "win32/version.h"

namespace vcl {
namespace {

char foldUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char foldLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool parseInt(const std::string& s, int& out) {
  std::string t = Trim(AnsiString(s)).str();
  if (t.empty()) return false;
  int base = 10;
  std::size_t start = 0;
  bool neg = false;
  if (t[0] == '-' || t[0] == '+') {
    neg = t[0] == '-';
    start = 1;
  }
  if (start < t.size() && t[start] == '$') {  // the library's hexadecimal prefix
    base = 16;
    ++start;
  } else if (t.size() > start + 1 && t[start] == '0' && (t[start + 1] == 'x' || t[start + 1] == 'X')) {
    base = 16;
    start += 2;
  }
  if (start >= t.size()) return false;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(t.c_str() + start, &end, base);
  if (errno != 0 || *end != '\0' || end == t.c_str() + start) return false;
  if (neg) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

AnsiString AnsiString::UpperCase() const {
  std::string r = s_;
  for (auto& c : r) c = foldUpper(c);
  return AnsiString(std::move(r));
}

AnsiString AnsiString::LowerCase() const {
  std::string r = s_;
  for (auto& c : r) c = foldLower(c);
  return AnsiString(std::move(r));
}

AnsiString AnsiString::Trim() const {
  std::size_t b = 0, e = s_.size();
  while (b < e && static_cast<unsigned char>(s_[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s_[e - 1]) <= ' ') --e;
  return AnsiString(s_.substr(b, e - b));
}

int AnsiString::ToInt() const {
  int v = 0;
  if (!parseInt(s_, v)) throw EConvertError(AnsiString("'") + *this + "' is not a valid integer value");
  return v;
}

int AnsiString::ToIntDef(int def) const {
  int v = 0;
  return parseInt(s_, v) ? v : def;
}

AnsiString AnsiString::Format(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  va_list ap2;
  va_copy(ap2, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  std::string out;
  if (n > 0) {
    std::vector<char> buf(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, ap2);
    out.assign(buf.data(), static_cast<std::size_t>(n));
  }
  va_end(ap2);
  return AnsiString(std::move(out));
}

AnsiString IntToStr(long long v) { return AnsiString(std::to_string(v)); }
int StrToInt(const AnsiString& s) { return s.ToInt(); }
int StrToIntDef(const AnsiString& s, int def) { return s.ToIntDef(def); }
AnsiString UpperCase(const AnsiString& s) { return s.UpperCase(); }
AnsiString LowerCase(const AnsiString& s) { return s.LowerCase(); }
AnsiString Trim(const AnsiString& s) { return s.Trim(); }

int CompareText(const AnsiString& a, const AnsiString& b) {
  const std::string& x = a.str();
  const std::string& y = b.str();
  std::size_t n = x.size() < y.size() ? x.size() : y.size();
  for (std::size_t i = 0; i < n; ++i) {
    int cx = static_cast<unsigned char>(foldUpper(x[i]));
    int cy = static_cast<unsigned char>(foldUpper(y[i]));
    if (cx != cy) return cx - cy;
  }
  return static_cast<int>(x.size()) - static_cast<int>(y.size());
}

bool SameText(const AnsiString& a, const AnsiString& b) {
  return a.str().size() == b.str().size() && CompareText(a, b) == 0;  // most names differ in length
}

AnsiString SysErrorMessage(std::uint32_t code) {
  switch (code) {
    case ERROR_SUCCESS: return "The operation completed successfully.";
    case ERROR_INVALID_FUNCTION: return "Incorrect function.";
    case ERROR_FILE_NOT_FOUND: return "The system cannot find the file specified.";
    case ERROR_PATH_NOT_FOUND: return "The system cannot find the path specified.";
    case ERROR_ACCESS_DENIED: return "Access is denied.";
    case ERROR_INVALID_HANDLE: return "The handle is invalid.";
    case ERROR_NOT_ENOUGH_MEMORY: return "Not enough storage is available to process this command.";
    case ERROR_BAD_FORMAT: return "An attempt was made to load a program with an incorrect format.";
    case ERROR_INVALID_DATA: return "The data is invalid.";
    case ERROR_OUTOFMEMORY: return "Not enough storage is available to complete this operation.";
    case ERROR_SHARING_VIOLATION:
      return "The process cannot access the file because it is being used by another process.";
    case ERROR_NOT_SUPPORTED: return "The request is not supported.";
    case ERROR_INVALID_PARAMETER: return "The parameter is incorrect.";
    case ERROR_INSUFFICIENT_BUFFER: return "The data area passed to a system call is too small.";
    case ERROR_MOD_NOT_FOUND: return "The specified module could not be found.";
    case ERROR_PROC_NOT_FOUND: return "The specified procedure could not be found.";
    case ERROR_RESOURCE_DATA_NOT_FOUND: return "The specified image file did not contain a resource section.";
    case ERROR_RESOURCE_TYPE_NOT_FOUND: return "The specified resource type cannot be found in the image file.";
    default: return AnsiString();
  }
}

void RaiseLastOSError() {
  const DWORD code = GetLastError();
  if (code == 0) throw EOSError("A Win32 API function failed", 0);
  throw EOSError(AnsiString::Format("Win32 Error.  Code: %u.\n%s", static_cast<unsigned>(code),
                                    SysErrorMessage(code).c_str()),
                 code);
}

}  // namespace vcl
