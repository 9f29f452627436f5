// The fixture of tests that make forms of their own: SimHostTest with a fresh application, the
// class library's globals reset on the way in and again on the way out.
#pragma once

#include <chrono>
#include <string>
#include <thread>

#include "sim_host_test.h"
#include "vcl/forms.h"

namespace simhost::testing {

class AppTest : public SimHostTest {
 protected:
  void SetUp() override {
    SimHostTest::SetUp();
    vcl::ResetApplicationForTesting();
  }
  void TearDown() override {
    vcl::ResetApplicationForTesting();
    SimHostTest::TearDown();
  }

  // A UI thread makes its forms after it started: waits until `name` shows, then for the
  // thread to be idle (false when it does not show in five seconds or does not settle).
  bool waitForForm(const std::string& name) {
    for (int i = 0; i < 500; ++i) {
      auto f = ui.findForm(name);
      if (f && ui.flag(*f, "Visible")) return ui.waitIdle();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
};

}  // namespace simhost::testing
