// What the benchmarks that start real programs share: starting one with a chosen environment,
// its resident memory, and whether it has written a complete window picture.
#pragma once

#include <spawn.h>
#include <sys/types.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace bench_probe {

// Resident memory of `pid` in kB (-1 when it cannot be read).
inline long residentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// The first PNG in `dir` written to its end (empty while there is none): a PNG is complete
// once it ends with its IEND chunk, so a file still being written does not count.
inline std::string firstCompletePicture(const std::filesystem::path& dir) {
  static const char kEnd[] = {'I', 'E', 'N', 'D', '\xAE', '\x42', '\x60', '\x82'};
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    if (e.path().extension() != ".png") continue;
    std::ifstream in(e.path(), std::ios::binary);
    const std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (d.size() >= 12 && std::memcmp(d.data() + d.size() - 8, kEnd, 8) == 0) return e.path().filename().string();
  }
  return {};
}

// Starts `exe` with `env` and the caller's environment less its QT_*, SIMHOST_* and
// XDG_RUNTIME_DIR settings; the process id, or -1.
inline pid_t start(const std::string& exe, std::vector<std::string> env) {
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    if (v.rfind("QT_", 0) != 0 && v.rfind("SIMHOST_", 0) != 0 && v.rfind("XDG_RUNTIME_DIR=", 0) != 0) env.push_back(v);
  }
  std::vector<char*> envp;
  for (auto& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string arg0 = exe;
  char* argv[] = {arg0.data(), nullptr};
  pid_t pid = -1;
  return posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()) == 0 ? pid : -1;
}

}  // namespace bench_probe
