// A real process of a test: a program started without a shell, with extra environment; and what
// a process has loaded.
#pragma once

#include <string>
#include <vector>

namespace simhost::testing {

// A child process started without a shell, ended (SIGTERM) and reaped with the object.
class ChildProcess {
 public:
  // `env` entries ("NAME=value") are added to the test's own environment.
  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& env = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  bool started() const { return pid_ > 0; }
  int pid() const { return pid_; }
  // Waits (real time) for the process to end; its exit code, or -1 on time-out or a signal.
  int wait(int timeoutMs);
  bool running();

 private:
  int pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
};

// Whether process `pid` (0: the test's own) has a file whose path holds `name` mapped, such as
// a library it has loaded ("libQt6Core", "libcairo.so").
bool mapsFile(const std::string& name, int pid = 0);

}  // namespace simhost::testing
