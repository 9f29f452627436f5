// What our programs use beyond the Windows API: small RAII owners of registry keys and printer
// handles, and the cast of a looked-up procedure to its function type. Not part of Windows;
// written for this code base on top of the stand-ins.
#pragma once

#include "win32/advapi32.h"
#include "win32/modules.h"
#include "win32/winspool.h"

namespace win32 {

// Closes a key on scope exit; never closes a predefined key.
class ScopedHKey {
 public:
  ScopedHKey() = default;
  explicit ScopedHKey(HKEY key) : key_(key) {}
  ~ScopedHKey() { reset(); }
  ScopedHKey(const ScopedHKey&) = delete;
  ScopedHKey& operator=(const ScopedHKey&) = delete;
  ScopedHKey(ScopedHKey&& o) noexcept : key_(o.key_) { o.key_ = nullptr; }
  ScopedHKey& operator=(ScopedHKey&& o) noexcept {
    if (this != &o) {
      reset();
      key_ = o.key_;
      o.key_ = nullptr;
    }
    return *this;
  }
  HKEY get() const { return key_; }
  HKEY* out() {
    reset();
    return &key_;
  }
  HKEY release() {
    HKEY k = key_;
    key_ = nullptr;
    return k;
  }
  void reset();

 private:
  HKEY key_ = nullptr;
};

// Casts a FARPROC back to the type of the function it is (through void (*)(), the one cast
// -Wcast-function-type accepts).
template <typename F>
F procAs(FARPROC proc) {
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(proc));
}

}  // namespace win32

namespace winspool {

// Owns one printer handle; closes it exactly once.
class PrinterHandle {
 public:
  PrinterHandle() = default;
  explicit PrinterHandle(HANDLE h) : h_(h) {}
  ~PrinterHandle() { reset(); }
  PrinterHandle(PrinterHandle&& o) noexcept : h_(o.release()) {}
  PrinterHandle& operator=(PrinterHandle&& o) noexcept {
    if (this != &o) reset(o.release());
    return *this;
  }
  PrinterHandle(const PrinterHandle&) = delete;
  PrinterHandle& operator=(const PrinterHandle&) = delete;
  HANDLE get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }
  HANDLE release() {
    HANDLE h = h_;
    h_ = nullptr;
    return h;
  }
  void reset(HANDLE h = nullptr) {
    if (h_) ClosePrinter(h_);
    h_ = h;
  }

 private:
  HANDLE h_ = nullptr;
};

}  // namespace winspool
