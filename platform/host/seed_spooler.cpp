#include "host/seed.h"

namespace host::seed {

void seedSpooler(const std::filesystem::path& root, WindowsVersion version) {
  (void)root;
  (void)version;
}

}  // namespace host::seed
