// A fresh host root per test, the one way every suite makes it (FreshRoot, temp_root.h), and its
// fixture form. Header-only, so that suites which link no test support can use it too.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/root.h"
#include "temp_root.h"

namespace host {
// Names a Windows version in gtest's messages.
inline void PrintTo(WindowsVersion version, std::ostream* os) { *os << windowsVersionName(version); }
}  // namespace host

namespace simhost::testing {

// The fixture form: a FreshRoot made in SetUp and gone in TearDown, its folders as dir_ and
// root_. Suites choose the seed (none by default) and the temp folder's prefix.
class FreshRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fresh_.emplace(seedVersion(), tempPrefix());
    dir_ = fresh_->dir();
    root_ = fresh_->root();
  }
  void TearDown() override { fresh_.reset(); }

  virtual std::optional<host::WindowsVersion> seedVersion() const { return std::nullopt; }
  virtual std::string tempPrefix() const { return "simhost-test"; }

  const std::filesystem::path& root() const { return root_; }
  // Seeds the root (made unseeded) for `version` and makes it current.
  void seed(host::WindowsVersion version) { fresh_->seed(version); }
  // Re-creates the root with another Windows version.
  void reseed(host::WindowsVersion version) { fresh_->reseed(version); }

  std::filesystem::path dir_;
  std::filesystem::path root_;

 private:
  std::optional<FreshRoot> fresh_;
};

}  // namespace simhost::testing
