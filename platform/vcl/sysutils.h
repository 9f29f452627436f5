// The class library's string type and exception classes.
// AnsiString is a byte string in the Windows ANSI code page with the library's 1-based
// indexing helpers; it wraps std::string (copies are cheap enough for UI text).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vcl {

class AnsiString {
 public:
  AnsiString() = default;
  AnsiString(const char* s) : s_(s ? s : "") {}
  AnsiString(const char* s, std::size_t n) : s_(s, n) {}
  AnsiString(std::string s) : s_(std::move(s)) {}
  // The library converts numbers to their decimal text.
  explicit AnsiString(int v) : s_(std::to_string(v)) {}
  explicit AnsiString(unsigned v) : s_(std::to_string(v)) {}
  explicit AnsiString(long v) : s_(std::to_string(v)) {}
  explicit AnsiString(unsigned long v) : s_(std::to_string(v)) {}

  const char* c_str() const { return s_.c_str(); }
  const std::string& str() const { return s_; }
  int Length() const { return static_cast<int>(s_.size()); }
  bool IsEmpty() const { return s_.empty(); }

  // 1-based character access, as the library indexes strings.
  char operator[](int i) const { return s_.at(static_cast<std::size_t>(i - 1)); }
  char& operator[](int i) { return s_.at(static_cast<std::size_t>(i - 1)); }

  // Up to `count` characters from 1-based position `start`; empty when out of range.
  AnsiString SubString(int start, int count) const {
    if (start < 1 || count <= 0 || start > Length()) return AnsiString();
    return AnsiString(s_.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(count)));
  }
  // 1-based position of the first occurrence of `sub`, 0 when absent.
  int Pos(const AnsiString& sub) const {
    auto p = s_.find(sub.s_);
    return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
  }
  AnsiString UpperCase() const;  // folds a-z only, as the library does
  AnsiString LowerCase() const;
  AnsiString Trim() const;
  int ToInt() const;  // throws EConvertError on text that is not a number
  int ToIntDef(int def) const;
  void SetLength(int n) { s_.resize(static_cast<std::size_t>(n < 0 ? 0 : n)); }
  static AnsiString Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

  AnsiString& operator+=(const AnsiString& o) { s_ += o.s_; return *this; }
  AnsiString& operator+=(const char* o) { s_ += o ? o : ""; return *this; }
  AnsiString& operator+=(char c) { s_ += c; return *this; }
  friend AnsiString operator+(const AnsiString& a, const AnsiString& b) { return AnsiString(a.s_ + b.s_); }
  friend AnsiString operator+(const AnsiString& a, const char* b) { return AnsiString(a.s_ + (b ? b : "")); }
  friend AnsiString operator+(const char* a, const AnsiString& b) { return AnsiString((a ? a : "") + b.s_); }
  friend bool operator==(const AnsiString& a, const AnsiString& b) { return a.s_ == b.s_; }
  friend bool operator!=(const AnsiString& a, const AnsiString& b) { return a.s_ != b.s_; }
  friend bool operator<(const AnsiString& a, const AnsiString& b) { return a.s_ < b.s_; }
  friend bool operator==(const AnsiString& a, const char* b) { return a.s_ == (b ? b : ""); }
  friend bool operator!=(const AnsiString& a, const char* b) { return !(a == b); }

 private:
  std::string s_;
};

AnsiString IntToStr(long long v);
int StrToInt(const AnsiString& s);            // throws EConvertError
int StrToIntDef(const AnsiString& s, int def);
AnsiString UpperCase(const AnsiString& s);
AnsiString LowerCase(const AnsiString& s);
AnsiString Trim(const AnsiString& s);
// Compares without regard to case, folding only the letters a to z; <0, 0 or >0.
int CompareText(const AnsiString& a, const AnsiString& b);
bool SameText(const AnsiString& a, const AnsiString& b);

// Root of the library's exception classes.
class Exception : public std::exception {
 public:
  explicit Exception(const AnsiString& msg) : msg_(msg) {}
  const AnsiString& Message() const { return msg_; }
  const char* what() const noexcept override { return msg_.c_str(); }

 private:
  AnsiString msg_;
};
class EConvertError : public Exception { using Exception::Exception; };
class ERegistryException : public Exception { using Exception::Exception; };
class EOSError : public Exception {
 public:
  EOSError(const AnsiString& msg, std::uint32_t code) : Exception(msg), ErrorCode(code) {}
  std::uint32_t ErrorCode;
};
class EInvalidOperation : public Exception { using Exception::Exception; };
class EFormError : public Exception { using Exception::Exception; };  // bad form resource
class EInvalidGraphic : public Exception { using Exception::Exception; };  // bad picture data
class EOutOfResources : public Exception { using Exception::Exception; };

// The system's text for an error code ("" when it has none), as the library's SysErrorMessage.
AnsiString SysErrorMessage(std::uint32_t code);
// Raises EOSError for the calling thread's last error: "Win32 Error.  Code: %d.\n%s" with the
// system's text, or "A Win32 API function failed" when the last error is 0.
[[noreturn]] void RaiseLastOSError();

}  // namespace vcl
