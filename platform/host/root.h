// The host root: the one folder that holds the whole simulated PC.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace host {

// The root folder: $SIMHOST_ROOT, else $XDG_STATE_HOME/simhost, else ~/.local/state/simhost.
// Resolved once and cached; a root that does not exist yet is created from the built-in
// default seed on first use. Thread-safe.
std::filesystem::path rootPath();

// `dir` as an absolute path without ".", ".." or a trailing separator ("/a/b/." is "/a/b").
std::filesystem::path plainFolderPath(const std::filesystem::path& dir);

// Whether `dir` holds a simulated PC (its host.ini and registry/), and so may be replaced.
bool holdsSimulatedPc(const std::filesystem::path& dir);

// Where the root is (same rules as rootPath) without creating or seeding anything.
std::filesystem::path rootLocation();

// Drops the cached root so the next rootPath() resolves $SIMHOST_ROOT again (test fixtures
// call this after pointing SIMHOST_ROOT at a fresh folder) and runs every reset hook.
void resetRoot();

// Areas that cache state derived from the root register a hook that forgets it.
void onRootReset(void (*hook)());

// Windows versions a root can be seeded with.
enum class WindowsVersion { Win95, Win98, WinMe, NT4, Win2000, WinXP };

// Lower-case short names as simhost takes them ("95", "98", "me", "nt4", "2000", "xp").
const char* windowsVersionName(WindowsVersion version);
bool parseWindowsVersion(const std::string& name, WindowsVersion& version);  // either case

// What GetVersionExA reports for a version (also written to host.ini by the seed).
struct WindowsVersionFacts {
  unsigned major, minor, build, platformId;  // platformId: 1 = Windows 9x, 2 = NT family
  const char* csd;                           // service-pack text
  const char* productName;
};
WindowsVersionFacts windowsVersionFacts(WindowsVersion version);

// The Windows version that host.ini names (its [windows] Version key); WinXP when absent.
WindowsVersion currentWindowsVersion();

// Creates a fresh root at `dir` from the default seed (refuses a non-empty folder).
// Throws std::runtime_error with a clear message on failure.
void seedRoot(const std::filesystem::path& dir, WindowsVersion version = WindowsVersion::WinXP);

// host.ini: a small INI file at the root. Section and key names compare without regard to case.
std::string iniGet(const std::string& section, const std::string& key, const std::string& def = "");
// A number of host.ini; `def` when absent. Text that is no number, or one too large for an int,
// is reported on stderr (once) and reads as `def`.
int iniGetInt(const std::string& section, const std::string& key, int def);
// All keys of a section in file order (empty when absent).
std::vector<std::pair<std::string, std::string>> iniSection(const std::string& section);
// Writes one value (atomic rewrite under the root's lock).
void iniSet(const std::string& section, const std::string& key, const std::string& value);

}  // namespace host
