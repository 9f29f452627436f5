// A fresh simulated PC per test: a seeded host root in a temp folder, the virtual clock and no
// faults. Shared by the spooler and RAS suites.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "host/clock.h"
#include "host/root.h"
#include "win32/faults.h"

namespace testing_root {

class FreshRoot {
 public:
  explicit FreshRoot(host::WindowsVersion version = host::WindowsVersion::WinXP) {
    char tmpl[] = "/tmp/simhost-test-XXXXXX";
    char* made = ::mkdtemp(tmpl);
    if (!made) throw std::runtime_error("mkdtemp failed");
    dir_ = made;
    root_ = dir_ / "root";
    host::seedRoot(root_, version);
    ::setenv("SIMHOST_ROOT", root_.c_str(), 1);
    host::resetRoot();
    host::Clock::instance().useVirtual();
    win32::faults::clear();
  }
  ~FreshRoot() {
    win32::faults::clear();
    host::Clock::instance().useVirtual();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path dir_, root_;
};

}  // namespace testing_root
