// How long a program takes from WinMain to its first window shown on the headless desktop, for
// the start-up benchmarks: the program runs on a UI thread of its own and is ended afterwards,
// with the class library, the windows and the desktop made fresh for the next run.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "desktop/desktop.h"
#include "headless_driver.h"
#include "ui_thread.h"
#include "vcl/forms.h"
#include "win32/kernel32.h"
#include "win32/user32.h"
#include "win32/user32_host.h"

namespace simhost::testing {

// Seconds until `form` shows; empty when the program ended before. Defined here, so that the
// caller's object names the program's WinMain.
inline std::optional<double> secondsToFirstShow(const desktop::testing::Driver& ui, const std::string& form) {
  std::optional<double> seconds;
  const auto t0 = std::chrono::steady_clock::now();
  {
    UiThread app([] {
      char commandLine[] = "";
      return WinMain(nullptr, nullptr, commandLine, SW_SHOWNORMAL);
    });
    for (;;) {
      auto id = ui.findForm(form);
      if (id && ui.flag(*id, "Visible")) {
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        break;
      }
      if (!app.running()) break;
      std::this_thread::yield();
    }
  }  // ends the program
  vcl::ResetApplicationForTesting();
  win32::resetUser32();
  desktop::install(nullptr);
  return seconds;
}

}  // namespace simhost::testing
