// The fixture of tests that make forms of their own: SimHostTest with a fresh application, the
// class library's globals reset on the way in and again on the way out.
#pragma once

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
};

}  // namespace simhost::testing
