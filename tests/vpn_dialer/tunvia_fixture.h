// Runs Tunvia in-process on the headless desktop and the virtual clock, one fresh simulated PC
// per test (Windows XP unless a test reseeds it).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "program_test.h"

namespace tunvia_test {

class TunviaTest : public simhost::testing::ProgramTest {
 protected:
  void SetUp() override;

  // Starts WinMain on a UI thread of its own; `beforeMain` runs first on that thread.
  void startTunvia(std::function<void()> beforeMain = {}) { startProgram(std::move(beforeMain)); }
  // Starts the program and waits until the main window is up (fails the test otherwise).
  void startToMainWindow() { startTo("FormMain"); }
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
};

}  // namespace tunvia_test
