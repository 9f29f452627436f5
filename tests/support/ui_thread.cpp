#include "ui_thread.h"

#include <cstdio>
#include <exception>

#include "host/clock.h"
#include "win32/kernel32.h"
#include "win32/kernel32_host.h"
#include "win32/user32.h"
#include "win32/user32_host.h"

namespace simhost::testing {

void UiThread::start(std::function<int()> body) {
  thread_ = std::thread([this, body = std::move(body)] {
    MSG m;
    PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue
    win32::setUiThread(true);  // busy for the driver before its first window, not idle
    {
      std::lock_guard<std::mutex> g(mu_);
      threadId_ = GetCurrentThreadId();
    }
    cv_.notify_all();
    std::optional<int> r;
    std::string failure;
    bool exited = false;
    try {
      r = body();
    } catch (const win32::ProcessExit& e) {
      r = static_cast<int>(e.code);
      exited = true;
    } catch (const std::exception& e) {
      failure = e.what();
    } catch (...) {
      failure = "unknown exception";
    }
    win32::setUiThread(false);
    std::lock_guard<std::mutex> g(mu_);
    result_ = r;
    exited_ = exited;
    failure_ = failure;
    done_ = true;
    cv_.notify_all();
  });
  std::unique_lock<std::mutex> g(mu_);
  cv_.wait(g, [&] { return threadId_ != 0 || done_; });
}

bool UiThread::running() const {
  std::lock_guard<std::mutex> g(mu_);
  return thread_.joinable() && !done_;
}

bool UiThread::join(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> g(mu_);
  if (!thread_.joinable()) return true;
  if (!cv_.wait_for(g, timeout, [&] { return done_; })) return false;
  g.unlock();
  thread_.join();
  return true;
}

std::optional<int> UiThread::result() const {
  std::lock_guard<std::mutex> g(mu_);
  return result_;
}

bool UiThread::exitedProcess() const {
  std::lock_guard<std::mutex> g(mu_);
  return exited_;
}

std::string UiThread::failure() const {
  std::lock_guard<std::mutex> g(mu_);
  return failure_;
}

void UiThread::quit() {
  if (threadId_) PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
}

UiThread::~UiThread() {
  if (!thread_.joinable()) return;
  if (running()) {
    // Ending the program: every loop sees WM_QUIT, and waits on the clock may run out.
    for (int i = 0; i < 50 && running(); ++i) {
      quit();
      host::Clock::instance().grantUntil(host::Clock::instance().now() + 3600u * 1000u);
      std::unique_lock<std::mutex> g(mu_);
      cv_.wait_for(g, std::chrono::milliseconds(100), [&] { return done_; });
    }
  }
  if (!join(std::chrono::seconds(5))) {
    std::fprintf(stderr, "UI thread did not end; left behind\n");
    thread_.detach();
  }
}

}  // namespace simhost::testing
