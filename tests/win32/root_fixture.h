// A fresh simulated PC held by a test: a seeded host root (see support/fresh_root.h) on the
// virtual clock, restarted at zero on the way in and out. Shared by the spooler and RAS suites.
#pragma once

#include "host/clock.h"
#include "host/root.h"
#include "support/fresh_root.h"

namespace testing_root {

class FreshRoot : public simhost::testing::FreshRoot {
 public:
  explicit FreshRoot(host::WindowsVersion version = host::WindowsVersion::WinXP)
      : simhost::testing::FreshRoot(version) {
    host::Clock::instance().useVirtual();
  }
  ~FreshRoot() { host::Clock::instance().useVirtual(); }
};

}  // namespace testing_root
