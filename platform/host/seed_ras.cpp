#include "host/seed.h"

namespace host::seed {

void seedRas(const std::filesystem::path& root, WindowsVersion version) {
  (void)root;
  (void)version;
}

}  // namespace host::seed
