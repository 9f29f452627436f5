// host.ini and the other INI records of the root: parsing never fails, every number reads as a
// number or as the default, and a rewrite keeps the text as it was.
#include <cstdlib>
#include <string>

#include "fuzz_targets.h"
#include "host/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  host::IniFile ini = host::IniFile::parse(text);
  for (const std::string& section : ini.sectionNames()) {
    for (const auto& [key, value] : ini.section(section)) {
      int n = 0;
      // getInt reads a key's first occurrence: compare only that one.
      if (ini.get(section, key) == value && host::IniFile::parseInt(value, n) && ini.getInt(section, key, n ? 0 : 1) != n)
        std::abort();
      std::string back;
      if (host::recordUnescape(value, back) && host::recordEscape(back).size() < back.size()) std::abort();
    }
  }
  const std::string written = ini.text();
  if (host::IniFile::parse(written).text() != written) std::abort();
  return 0;
}
