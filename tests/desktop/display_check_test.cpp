// The check that decides whether the Qt desktop can show windows: a display counts when the X
// library can open it, also one that listens only on the abstract socket (no socket file).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "desktop/qt/qt_desktop.h"

extern char** environ;

namespace {

// Sets or clears an environment variable for the scope.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1); else ::unsetenv(name);
  }
  ~EnvVar() {
    if (old_) ::setenv(name_, old_->c_str(), 1); else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Xvfb on a display number of its own choosing, listening on the abstract socket only.
class AbstractOnlyX {
 public:
  AbstractOnlyX() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    std::string args[] = {"Xvfb", "-displayfd", fd, "-nolisten", "tcp", "-nolisten", "unix", "-screen", "0", "64x64x24"};
    char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), args[4].data(), args[5].data(),
                    args[6].data(), args[7].data(), args[8].data(), args[9].data(), nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addclose(&files, fds[0]);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid_, "Xvfb", &files, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&files);
    ::close(fds[1]);
    // Xvfb writes the display number once it accepts connections.
    char buf[16] = {};
    std::size_t n = 0;
    while (pid_ > 0 && n < sizeof buf - 1) {
      const ssize_t r = ::read(fds[0], buf + n, sizeof buf - 1 - n);
      if (r <= 0) break;
      n += static_cast<std::size_t>(r);
      if (buf[n - 1] == '\n') break;
    }
    ::close(fds[0]);
    if (n > 1) display_ = ":" + std::string(buf, buf[n - 1] == '\n' ? n - 1 : n);
  }
  ~AbstractOnlyX() { stop(); }
  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

TEST(DisplayCheck, AcceptsADisplayReachableOnlyThroughTheAbstractSocket) {
  EnvVar platform("QT_QPA_PLATFORM", nullptr), wayland("WAYLAND_DISPLAY", nullptr);
  AbstractOnlyX x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb (package xvfb) did not start";
  EXPECT_FALSE(std::filesystem::exists("/tmp/.X11-unix/X" + x.display().substr(1))) << "no socket file";
  {
    EnvVar display("DISPLAY", x.display().c_str());
    EXPECT_TRUE(desktop::qt::displayAvailable());
  }
  const std::string gone = x.display();
  x.stop();
  EnvVar display("DISPLAY", gone.c_str());
  EXPECT_FALSE(desktop::qt::displayAvailable()) << "a display that no server serves";
}

TEST(DisplayCheck, NoSettingMeansNoDisplay) {
  EnvVar platform("QT_QPA_PLATFORM", nullptr), wayland("WAYLAND_DISPLAY", nullptr), display("DISPLAY", nullptr);
  EXPECT_FALSE(desktop::qt::displayAvailable());
}

}  // namespace
