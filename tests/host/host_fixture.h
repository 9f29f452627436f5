// A fresh host root per test: SIMHOST_ROOT points at a folder that does not exist yet, so the
// first use seeds it (or a test seeds it itself with the version it needs).
#pragma once

#include <filesystem>
#include <string>

#include "support/fresh_root.h"

class HostRootTest : public simhost::testing::FreshRootTest {
 protected:
  std::string tempPrefix() const override { return "simhost-host-test"; }
  std::filesystem::path hivePath(const char* name) const { return root_ / "registry" / name; }
};
