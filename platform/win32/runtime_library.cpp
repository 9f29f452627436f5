#include "win32/runtime_library.h"

#include <dlfcn.h>

namespace win32 {

bool RuntimeLibrary::open() {
  handle_ = ::dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
  if (handle_) return true;
  const char* e = ::dlerror();
  failure_ = e ? e : std::string(soname_) + " not found";
  return false;
}

void* RuntimeLibrary::symbol(const char* name) {
  void* p = ::dlsym(handle_, name);
  if (!p && failure_.empty()) failure_ = std::string(soname_) + " has no " + name;
  return p;
}

}  // namespace win32
