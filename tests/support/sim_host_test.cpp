#include "sim_host_test.h"

#include "desktop/desktop.h"
#include "host/clock.h"
#include "win32/kernel32.h"
#include "win32/kernel32_host.h"
#include "win32/user32.h"
#include "win32/user32_host.h"

namespace simhost::testing {

void SimHostTest::SetUp() {
  FreshRootTest::SetUp();
  host::Clock::instance().useVirtual(0);
  win32::resetUser32();
  win32::setExitThrows(true);
  desktop::install(nullptr);
}

void SimHostTest::TearDown() {
  win32::resetUser32();
  FreshRootTest::TearDown();
}

}  // namespace simhost::testing
