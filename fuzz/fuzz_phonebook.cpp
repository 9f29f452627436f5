// The phone book (ras/rasphone.pbk): any text is a list of entries or a PhonebookError with its
// line, and entries that load are written as text that reads back the same.
#include <cstdlib>
#include <string>

#include "fuzz_targets.h"
#include "host/ras_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<host::ras::Entry> entries;
  try {
    entries = host::ras::parsePhonebook(text, "fuzz.pbk");
  } catch (const host::ras::PhonebookError&) {
    return 0;
  }
  const std::string written = host::ras::phonebookText(entries);
  if (host::ras::phonebookText(host::ras::parsePhonebook(written, "again.pbk")) != written) std::abort();
  return 0;
}
