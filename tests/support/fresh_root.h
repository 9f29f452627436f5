// A fresh host root per test, the one way every suite makes it: a temp folder of its own with
// SIMHOST_ROOT pointing at <folder>/root, the cached root dropped and no faults set. Header-only,
// so that suites which link no test support can use it too.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "host/root.h"
#include "win32/faults.h"

namespace host {
// Names a Windows version in gtest's messages.
inline void PrintTo(WindowsVersion version, std::ostream* os) { *os << windowsVersionName(version); }
}  // namespace host

namespace simhost::testing {

// Makes a unique empty temp folder (removed by the caller).
inline std::filesystem::path makeTempDir(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temp folder");
  return pattern;
}

// The root of one test. Given a version, the root is seeded with it at once; without one the
// root does not exist yet, so that its first use seeds it (or the test seeds it itself). On the
// way out the faults are cleared, the cached root is dropped and the folder goes. SIMHOST_ROOT
// keeps naming the removed folder, so that nothing late seeds the user's own root.
class FreshRoot {
 public:
  explicit FreshRoot(std::optional<host::WindowsVersion> version = host::WindowsVersion::WinXP,
                     const std::string& prefix = "simhost-test")
      : dir_(makeTempDir(prefix)), root_(dir_ / "root") {
    if (version) host::seedRoot(root_, *version);
    ::setenv("SIMHOST_ROOT", root_.c_str(), 1);
    host::resetRoot();
    win32::faults::clear();
  }
  ~FreshRoot() {
    win32::faults::clear();
    host::resetRoot();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  FreshRoot(const FreshRoot&) = delete;
  FreshRoot& operator=(const FreshRoot&) = delete;

  // The temp folder (the root is its "root" subfolder; tests may keep other files beside it).
  const std::filesystem::path& dir() const { return dir_; }
  const std::filesystem::path& root() const { return root_; }

  // Seeds a root that does not exist yet with `version` and makes it current.
  void seed(host::WindowsVersion version) {
    host::seedRoot(root_, version);
    host::resetRoot();
  }
  // Replaces the root by a freshly seeded one of `version`.
  void reseed(host::WindowsVersion version) {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    seed(version);
  }

 private:
  std::filesystem::path dir_;
  std::filesystem::path root_;
};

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
