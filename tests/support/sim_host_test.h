// The fixture of tests that run programs in-process: a fresh host root per test, the virtual
// clock, no faults, a fresh headless desktop with its driver, and a clean window table.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "desktop/headless/driver.h"
#include "host/root.h"

namespace simhost::testing {

class SimHostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The host root of this test (seeded with `version()`, Windows XP unless overridden).
  const std::filesystem::path& root() const { return root_; }
  virtual host::WindowsVersion version() const { return host::WindowsVersion::WinXP; }
  // Re-creates the root with another Windows version (before starting the program).
  void reseed(host::WindowsVersion v);

  desktop::testing::Driver ui;

 private:
  std::filesystem::path dir_;
  std::filesystem::path root_;
};

// Makes a unique empty temp folder (removed by the caller).
std::filesystem::path makeTempDir(const std::string& prefix);

}  // namespace simhost::testing
