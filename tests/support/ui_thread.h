// Runs a program's UI (its WinMain, or any function) on a thread of its own, so the test
// thread can drive it through the desktop test driver. The destructor ends it: WM_QUIT is
// posted, the clock's budget is opened, and the thread is joined (a thread that will not end
// within a few seconds is reported and left behind).
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "win32/types.h"

namespace simhost::testing {

class UiThread {
 public:
  UiThread() = default;
  explicit UiThread(std::function<int()> body) { start(std::move(body)); }
  ~UiThread();
  UiThread(const UiThread&) = delete;
  UiThread& operator=(const UiThread&) = delete;

  // Starts `body` and waits until its thread has a message queue; then returns. From then on
  // until the body returns the thread is a UI thread for the driver, windows or not.
  void start(std::function<int()> body);
  DWORD threadId() const { return threadId_; }
  bool running() const;
  // Waits (real time) for the body to return; false on time-out.
  bool join(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // The body's result, or the ExitProcess code when it ended the process.
  std::optional<int> result() const;
  bool exitedProcess() const;
  // Text of an exception that escaped the body (empty when none).
  std::string failure() const;
  // Posts WM_QUIT to the thread.
  void quit();

 private:
  mutable std::mutex mu_;
  std::condition_variable cv_;
  std::thread thread_;
  DWORD threadId_ = 0;
  bool done_ = false;
  bool exited_ = false;
  std::optional<int> result_;
  std::string failure_;
};

}  // namespace simhost::testing
