// Hive files (REGEDIT4 text): any text is a tree or a HiveError with its line, and a tree that
// loads can always be written and reads back as the same text.
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "fuzz_targets.h"
#include "host/hive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using host::reg::Root;
  const std::string text(reinterpret_cast<const char*>(data), size);
  host::reg::Key tree;
  try {
    tree = host::reg::parseRegText(text, Root::LocalMachine, "fuzz.reg");
  } catch (const host::reg::HiveError&) {
    return 0;
  }
  // The writer must take whatever the reader gave, and the two must agree.
  const std::string written = host::reg::toRegText(tree, Root::LocalMachine);
  const std::string again = host::reg::toRegText(host::reg::parseRegText(written, Root::LocalMachine, "again.reg"),
                                                 Root::LocalMachine);
  if (again != written) std::abort();
  return 0;
}
