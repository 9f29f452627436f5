// The fixture of tests that run a whole program in-process: SimHostTest plus the program's
// WinMain on a UI thread of its own, ended and joined on the way out, and the element helpers
// the program tests drive it with.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "sim_host_test.h"
#include "ui_thread.h"
#include "win32/kernel32.h"
#include "win32/user32.h"

namespace simhost::testing {

class ProgramTest : public SimHostTest {
 protected:
  void TearDown() override;

  // Starts WinMain on a UI thread of its own; `beforeMain` runs first on that thread. Returns
  // once the program is idle (its first window up and waiting, or a box). Defined here, so that
  // the test's own objects name the program's WinMain and the linker takes it from the program.
  void startProgram(std::function<void()> beforeMain = {}) {
    startThread([beforeMain] {
      if (beforeMain) beforeMain();
      char commandLine[] = "";
      return WinMain(nullptr, nullptr, commandLine, SW_SHOWNORMAL);
    });
  }
  // Starts the program and fails the test unless `form` is up then, naming what is instead.
  void startTo(const std::string& form) {
    startProgram();
    expectUp(form);
  }
  // Waits (real time) until WinMain has returned or ended the process; false on time-out.
  bool ended(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  UiThread& app() { return *app_; }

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
  // Waits (real time, bounded) until `form` is shown or a message box is up; true when the
  // form is shown.
  bool reaches(const std::string& form);

 private:
  void startThread(std::function<int()> body);
  void expectUp(const std::string& form);
  std::unique_ptr<UiThread> app_;
};

}  // namespace simhost::testing
