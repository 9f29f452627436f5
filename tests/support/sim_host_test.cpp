#include "sim_host_test.h"

#include <stdlib.h>

#include "desktop/desktop.h"
#include "host/clock.h"
#include "win32/faults.h"
#include "win32/kernel32.h"
#include "win32/user32.h"

namespace simhost::testing {

std::filesystem::path makeTempDir(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temp folder");
  return pattern;
}

void SimHostTest::SetUp() {
  dir_ = makeTempDir("simhost-test");
  root_ = dir_ / "root";
  host::seedRoot(root_, version());
  ::setenv("SIMHOST_ROOT", root_.c_str(), 1);
  host::resetRoot();
  host::Clock::instance().useVirtual(0);
  win32::faults::clear();
  win32::resetUser32();
  win32::setExitThrows(true);
  desktop::install(nullptr);
}

void SimHostTest::reseed(host::WindowsVersion v) {
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
  host::seedRoot(root_, v);
  host::resetRoot();
}

void SimHostTest::TearDown() {
  win32::resetUser32();
  win32::faults::clear();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

}  // namespace simhost::testing
