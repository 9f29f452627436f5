// A fresh host root per test: SIMHOST_ROOT points at a folder that does not exist yet, so the
// first use seeds it (or a test seeds it itself with the version it needs).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/fresh_root.h"

class HostRootTest : public simhost::testing::FreshRootTest {
 protected:
  std::string tempPrefix() const override { return "simhost-host-test"; }
  std::filesystem::path hivePath(const char* name) const { return root_ / "registry" / name; }

  // Runs `body(i)` for each i below `count` in a child process of its own, all let go at once
  // (when a pipe closes) so that they race; each child exits with what its body returns. The
  // wait status of each child in turn, -1 where it could not be started or waited for.
  static std::vector<int> raceInChildren(int count, const std::function<int(int)>& body) {
    std::vector<int> statuses;
    int go[2];
    if (::pipe(go) != 0) return std::vector<int>(static_cast<std::size_t>(count), -1);
    std::vector<pid_t> pids;
    for (int i = 0; i < count; ++i) {
      pid_t pid = ::fork();
      if (pid == 0) {
        ::close(go[1]);
        char c;
        if (::read(go[0], &c, 1) != 0) ::_exit(3);
        ::_exit(body(i));
      }
      pids.push_back(pid);
    }
    ::close(go[0]);
    ::close(go[1]);
    for (pid_t pid : pids) {
      int status = 0;
      statuses.push_back(pid > 0 && ::waitpid(pid, &status, 0) == pid ? status : -1);
    }
    return statuses;
  }
};
