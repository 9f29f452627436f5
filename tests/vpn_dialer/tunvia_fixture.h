// Runs Tunvia in-process on the headless desktop and the virtual clock, one fresh simulated PC
// per test (Windows XP unless a test reseeds it).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sim_host_test.h"
#include "ui_thread.h"

namespace tunvia_test {

class TunviaTest : public simhost::testing::SimHostTest {
 protected:
  void SetUp() override;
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
  // The main list: its rows ("caption\tserver\tstatus"), their images and the selected rows.
  std::vector<std::string> rows() { return list("ListView1", "Rows"); }
  std::vector<std::string> rowImages() { return list("ListView1", "RowImages"); }
  std::vector<std::string> selectedRows() { return list("ListView1", "SelectedRows"); }
  std::vector<std::string> list(const std::string& control, const std::string& property) {
    return ui.list(ui.control("FormMain", control), property);
  }
  // Clicks row `index` of the main list (selects it, then its OnClick runs).
  void clickRow(int index) {
    desktop::Input in;
    in.kind = desktop::InputKind::Click;
    in.element = ui.control("FormMain", "ListView1");
    in.index = index;
    ui.post(in.element, in);
    ui.waitIdle();
  }
  // Presses a key on the main list (down and up), as the user does.
  void keyOnList(int virtualKey) { ui.key(ui.control("FormMain", "ListView1"), virtualKey); }
  // True when `form` is shown.
  bool shown(const std::string& form);
  // Waits (real time, bounded) until `form` is shown or a message box is up; true when shown.
  bool reaches(const std::string& form);

 private:
  std::unique_ptr<simhost::testing::UiThread> app_;
};

}  // namespace tunvia_test
