#include "program_test.h"

#include <thread>
#include <utility>

#include "vcl/forms.h"

namespace simhost::testing {

void ProgramTest::TearDown() {
  app_.reset();  // ends the program (WM_QUIT) and joins its UI thread
  vcl::ResetApplicationForTesting();
  SimHostTest::TearDown();
}

void ProgramTest::startThread(std::function<int()> body) {
  app_ = std::make_unique<UiThread>();
  app_->start(std::move(body));
  // The program's thread is busy for the driver until its first window is up and waiting.
  ui.waitIdle();
}

void ProgramTest::expectUp(const std::string& form) {
  std::string boxes;
  for (const auto& b : ui.openBoxes()) boxes += " [" + b.caption + ": " + b.text + "]";
  ASSERT_TRUE(shown(form)) << form << " is not up; boxes:" << boxes << " failure: " << app().failure()
                           << " running: " << app().running() << " result: " << app().result().value_or(-1);
}

bool ProgramTest::ended(std::chrono::milliseconds timeout) { return app_ && app_->join(timeout); }

bool ProgramTest::shown(const std::string& form) {
  auto id = ui.findForm(form);
  return id && ui.flag(*id, "Visible");
}

bool ProgramTest::reaches(const std::string& form) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!shown(form) && ui.openBoxes().empty()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ui.waitIdle();
  }
  return shown(form);
}

}  // namespace simhost::testing
