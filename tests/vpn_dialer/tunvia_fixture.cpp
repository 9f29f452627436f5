#include "tunvia_fixture.h"

#include <thread>

#include "vcl/forms.h"
#include "vcl/resources.h"
#include "win32/kernel32.h"
#include "win32/modules.h"
#include "win32/user32.h"
#include "win32/modules_host.h"

namespace tunvia_test {

void TunviaTest::SetUp() {
  SimHostTest::SetUp();
  // The program file is C:\Program Files\Tavo\Tunvia\Tunvia.exe, whatever the test binary.
  win32::setProgramName("Tunvia");
  ASSERT_TRUE(vcl::InstallProgramFiles()) << "the help file beside the program";
}

void TunviaTest::TearDown() {
  app_.reset();  // ends the program (WM_QUIT) and joins its UI thread
  vcl::ResetApplicationForTesting();
  SimHostTest::TearDown();
}

void TunviaTest::startTunvia(std::function<void()> beforeMain) {
  app_ = std::make_unique<simhost::testing::UiThread>();
  app_->start([beforeMain] {
    if (beforeMain) beforeMain();
    char commandLine[] = "";
    return WinMain(nullptr, nullptr, commandLine, SW_SHOWNORMAL);
  });
  ui.waitIdle();
}

void TunviaTest::startToMainWindow() {
  startTunvia();
  std::string boxes;
  for (const auto& b : ui.openBoxes()) boxes += " [" + b.caption + ": " + b.text + "]";
  ASSERT_TRUE(shown("FormMain")) << "the main window is not up; boxes:" << boxes << " failure: " << app().failure()
                                 << " running: " << app().running() << " result: " << app().result().value_or(-1);
}

bool TunviaTest::ended(std::chrono::milliseconds timeout) { return app_ && app_->join(timeout); }

bool TunviaTest::shown(const std::string& form) {
  auto id = ui.findForm(form);
  return id && ui.flag(*id, "Visible");
}

bool TunviaTest::reaches(const std::string& form) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!shown(form) && ui.openBoxes().empty()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ui.waitIdle();
  }
  return shown(form);
}

}  // namespace tunvia_test
