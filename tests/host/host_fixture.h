// A fresh host root per test: SIMHOST_ROOT points at a folder that does not exist yet, so the
// first use seeds it (or a test seeds it itself with the version it needs).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "host/root.h"
#include "win32/faults.h"

class HostRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/simhost-host-test-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    root_ = dir_ / "root";
    ::setenv("SIMHOST_ROOT", root_.c_str(), 1);
    host::resetRoot();
    win32::faults::clear();
  }
  void TearDown() override {
    win32::faults::clear();
    host::resetRoot();
    ::unsetenv("SIMHOST_ROOT");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Seeds the root for `version` and makes it current.
  void seed(host::WindowsVersion version) {
    host::seedRoot(root_, version);
    host::resetRoot();
  }
  std::filesystem::path hivePath(const char* name) const { return root_ / "registry" / name; }

  std::filesystem::path dir_;
  std::filesystem::path root_;
};
