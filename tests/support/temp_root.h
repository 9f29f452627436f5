// A host root in a temp folder of its own: the one way the tests (fresh_root.h) and the
// benchmarks make a simulated PC. Header-only and free of any test framework.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "host/root.h"
#include "win32/faults.h"

namespace simhost::testing {

// Makes a unique empty temp folder (removed by the caller).
inline std::filesystem::path makeTempDir(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temp folder");
  return pattern;
}

// A simulated PC in a temp folder of its own, at <folder>/root, which SIMHOST_ROOT names. Given a
// version, the root is seeded with it at once; without one the root does not exist yet, so that
// its first use seeds it. On the way out only the folder goes: a TempRoot may live to the end of
// the program (a benchmark's one PC for the run), when the host's caches may already be gone.
class TempRoot {
 public:
  explicit TempRoot(std::optional<host::WindowsVersion> version, const std::string& prefix)
      : dir_(makeTempDir(prefix)), root_(dir_ / "root") {
    if (version) host::seedRoot(root_, *version);
    ::setenv("SIMHOST_ROOT", root_.c_str(), 1);
    host::resetRoot();
  }
  ~TempRoot() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TempRoot(const TempRoot&) = delete;
  TempRoot& operator=(const TempRoot&) = delete;

  // The temp folder (the root is its "root" subfolder; tests may keep other files beside it).
  const std::filesystem::path& dir() const { return dir_; }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path dir_;
  std::filesystem::path root_;
};

// The root of one test: a TempRoot made with no faults set; on the way out the faults are
// cleared and the cached root is dropped before the folder goes. SIMHOST_ROOT keeps naming the
// removed folder, so that nothing late seeds the user's own root.
class FreshRoot : public TempRoot {
 public:
  explicit FreshRoot(std::optional<host::WindowsVersion> version = host::WindowsVersion::WinXP,
                     const std::string& prefix = "simhost-test")
      : TempRoot(version, prefix) {
    win32::faults::clear();
  }
  ~FreshRoot() {
    win32::faults::clear();
    host::resetRoot();
  }

  // Seeds a root that does not exist yet with `version` and makes it current.
  void seed(host::WindowsVersion version) {
    host::seedRoot(root(), version);
    host::resetRoot();
  }
  // Replaces the root by a freshly seeded one of `version`.
  void reseed(host::WindowsVersion version) {
    std::error_code ec;
    std::filesystem::remove_all(root(), ec);
    seed(version);
  }
};

}  // namespace simhost::testing
