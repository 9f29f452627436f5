// The fixture of tests that run programs in-process: a fresh host root per test, the virtual
// clock, no faults, a fresh headless desktop with its driver, and a clean window table.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "fresh_root.h"
#include "headless_driver.h"
#include "host/root.h"

namespace simhost::testing {

class SimHostTest : public FreshRootTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The root is seeded with `version()`, Windows XP unless overridden; reseed(v) re-creates it
  // with another version (before starting the program).
  virtual host::WindowsVersion version() const { return host::WindowsVersion::WinXP; }
  std::optional<host::WindowsVersion> seedVersion() const final { return version(); }

  desktop::testing::Driver ui;
};

}  // namespace simhost::testing
