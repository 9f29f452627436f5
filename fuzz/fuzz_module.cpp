// Module files on the drive: any bytes are a module (with or without exports) or ERROR_BAD_FORMAT.
#include <string>

#include "fuzz_targets.h"
#include "win32/module_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  win32::ModuleFileContent content;
  win32::parseModuleFile(std::string(reinterpret_cast<const char*>(data), size), content);
  return 0;
}
