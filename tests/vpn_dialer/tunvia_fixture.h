// Runs Tunvia in-process on the headless desktop and the virtual clock, one fresh simulated PC
// per test (Windows XP unless a test reseeds it).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "sim_host_test.h"
#include "ui_thread.h"

namespace tunvia_test {

class TunviaTest : public simhost::testing::SimHostTest {
 protected:
  void TearDown() override;

  // Starts WinMain on a UI thread of its own; `beforeMain` runs first on that thread.
  void startTunvia(std::function<void()> beforeMain = {});
  // Starts the program and waits until the main window is up (fails the test otherwise).
  void startToMainWindow();
  // Waits (real time) until WinMain has returned or ended the process; false on time-out.
  bool ended(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  simhost::testing::UiThread& app() { return *app_; }

  std::string caption(const std::string& form, const std::string& control) {
    return ui.text(ui.control(form, control));
  }
  bool visible(const std::string& form, const std::string& control) {
    return ui.flag(ui.control(form, control), "Visible");
  }
  bool enabled(const std::string& form, const std::string& control) {
    return ui.flag(ui.control(form, control), "Enabled");
  }
  void click(const std::string& form, const std::string& control) { ui.click(ui.control(form, control)); }
  // True when `form` is shown.
  bool shown(const std::string& form);
  // Waits (real time, bounded) until `form` is shown or a message box is up; true when shown.
  bool reaches(const std::string& form);

 private:
  std::unique_ptr<simhost::testing::UiThread> app_;
};

}  // namespace tunvia_test
