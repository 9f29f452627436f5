// A system library loaded the first time it is needed instead of when the program starts, so
// that a run which never needs it maps nothing of it: every library mapped at start costs the
// start its opening, mapping and relocation. Not part of Windows; the stand-ins and the class
// library use it for the decoders, the report renderer and the help files' reader.
#pragma once

#include <mutex>
#include <string>

// 1 in a build under AddressSanitizer, which cannot load a library with a scope of its own
// (RTLD_DEEPBIND) and whose leak check must be told of what loaded libraries keep for good.
#if defined(__SANITIZE_ADDRESS__)
#define SIMHOST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SIMHOST_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef SIMHOST_ADDRESS_SANITIZER
#define SIMHOST_ADDRESS_SANITIZER 0
#endif

namespace win32 {

class RuntimeLibrary {
 public:
  explicit RuntimeLibrary(const char* soname) : soname_(soname) {}
  RuntimeLibrary(const RuntimeLibrary&) = delete;
  RuntimeLibrary& operator=(const RuntimeLibrary&) = delete;

  // Loads the library once a run (from any thread) and resolves every function of `table`
  // (a SIMHOST_RUNTIME_TABLE); true when the library and all of them were found, else
  // failure() says what is missing. The table is filled before any caller sees true.
  template <typename Table>
  bool load(Table& table) {
    std::call_once(once_, [&] {
      if (!open()) return;
      table.resolveAll(*this);
      ok_ = failure_.empty();
    });
    return ok_;
  }
  // Inside load: sets `fn` to the library's function `name` (nullptr, noted, when missing).
  template <typename F>
  void resolve(F*& fn, const char* name) {
    fn = reinterpret_cast<F*>(symbol(name));
  }
  const std::string& failure() const { return failure_; }

 private:
  bool open();
  void* symbol(const char* name);

  const char* soname_;
  void* handle_ = nullptr;
  std::once_flag once_;
  bool ok_ = false;
  std::string failure_;
};

}  // namespace win32

// Declares `struct Name` with a pointer for each function of the list `LIST` (a macro taking
// X and writing X(function) for each), typed as the library's header declares it, and the
// resolveAll that RuntimeLibrary::load calls.
#define SIMHOST_RUNTIME_TABLE(Name, LIST)                       \
  struct Name {                                                 \
    LIST(SIMHOST_RUNTIME_POINTER)                               \
    void resolveAll(::win32::RuntimeLibrary& l) { LIST(SIMHOST_RUNTIME_RESOLVE) } \
  }
#define SIMHOST_RUNTIME_POINTER(fn) decltype(&::fn) fn = nullptr;
#define SIMHOST_RUNTIME_RESOLVE(fn) l.resolve(this->fn, #fn);
