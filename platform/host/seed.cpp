#include "host/seed.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/files.h"
#include "host/hive.h"
#include "host/ini.h"
#include "host/net.h"

namespace host {
namespace {

bool isNineX(WindowsVersion v) {
  return v == WindowsVersion::Win95 || v == WindowsVersion::Win98 || v == WindowsVersion::WinMe;
}

void makeDir(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) throw std::runtime_error("cannot create " + dir.string() + ": " + ec.message());
}

void seedHostIni(const std::filesystem::path& root, WindowsVersion version) {
  WindowsVersionFacts f = windowsVersionFacts(version);
  IniFile ini = IniFile::parse(
      "; The simulated PC. Edit with care, or use simhost.\n"
      "\n");
  ini.set("windows", "Version", windowsVersionName(version));
  ini.set("windows", "Major", std::to_string(f.major));
  ini.set("windows", "Minor", std::to_string(f.minor));
  ini.set("windows", "Build", std::to_string(f.build));
  ini.set("windows", "PlatformId", std::to_string(f.platformId));
  ini.set("windows", "CSDVersion", f.csd);
  ini.set("machine", "ComputerName", "SIMPC");
  ini.set("machine", "UserName", "User");
  ini.set("machine", "PixelsPerInch", "96");
  ini.save(root / "host.ini");
}

void seedMachineHive(reg::Key& lm, WindowsVersion version) {
  using reg::szData;
  WindowsVersionFacts f = windowsVersionFacts(version);
  std::string versionText = std::to_string(f.major) + "." + std::to_string(f.minor);
  lm.createPath({"Software", "Classes"});
  reg::Key& cv = lm.createPath({"Software", "Microsoft", "Windows", "CurrentVersion"});
  cv.set("ProgramFilesDir", reg::kSz, szData("C:\\Program Files"));
  cv.set("CommonFilesDir", reg::kSz, szData("C:\\Program Files\\Common Files"));
  if (isNineX(version)) {
    cv.set("SystemRoot", reg::kSz, szData("C:\\WINDOWS"));
    cv.set("Version", reg::kSz, szData(f.productName + std::strlen("Microsoft ")));
    cv.set("VersionNumber", reg::kSz, szData(versionText + "." + std::to_string(f.build)));
    cv.set("ProductName", reg::kSz, szData(f.productName));
  } else {
    reg::Key& nt = lm.createPath({"Software", "Microsoft", "Windows NT", "CurrentVersion"});
    nt.set("SystemRoot", reg::kSz, szData("C:\\WINDOWS"));
    nt.set("CurrentVersion", reg::kSz, szData(versionText));
    nt.set("CurrentBuildNumber", reg::kSz, szData(std::to_string(f.build)));
    nt.set("CSDVersion", reg::kSz, szData(f.csd));
    nt.set("ProductName", reg::kSz, szData(f.productName));
  }
  lm.createPath({"System", "CurrentControlSet", "Control", "ComputerName", "ComputerName"})
      .set("ComputerName", reg::kSz, szData("SIMPC"));
  lm.createPath({"Software", "Tavo", "Perlinde"}).set("AppPath", reg::kSz, szData("C:\\Program Files\\Tavo\\Perlinde"));

  if (isNineX(version)) {
    // Dial-up networking with VPN support, as a Windows 9x PC has it: one adapter class per
    // dial-up adapter, both on the dial-up driver pppmac.vxd; the root-enumerated adapters
    // with their bindings, TCP/IP bound to the first. Taking a piece away (simhost reg delete)
    // leaves the set-up that a program's checks warn about.
    struct Adapter {
      const char* sub;
      const char* desc;
      const char* tcpip;  // the TCP/IP binding's value name, none when null
    } adapters[] = {{"0000", "Dial-Up Adapter", "MSTCP\\0000"}, {"0001", "Dial-Up Adapter #2 (VPN Support)", nullptr}};
    for (const Adapter& a : adapters) {
      reg::Key& cls = lm.createPath({"System", "CurrentControlSet", "Services", "Class", "Net", a.sub});
      cls.set("DriverDesc", reg::kSz, szData(a.desc));
      cls.set("DeviceVxDs", reg::kSz, szData("pppmac.vxd"));
      reg::Key& en = lm.createPath({"Enum", "Root", "Net", a.sub});
      en.set("Driver", reg::kSz, szData(std::string("Net\\") + a.sub));
      en.set("DeviceDesc", reg::kSz, szData(a.desc));
      en.set("Class", reg::kSz, szData("Net"));
      reg::Key& bindings = en.child("Bindings");
      if (a.tcpip) bindings.set(a.tcpip, reg::kSz, szData(""));
    }
  }
}

void seedUserHive(reg::Key& cu) {
  cu.createPath({"Software", "Microsoft", "Windows", "CurrentVersion"});
  reg::Key& desktop = cu.createPath({"Control Panel", "Desktop"});
  desktop.set("Wallpaper", reg::kSz, reg::szData("(None)"));
  cu.createPath({"RemoteAccess", "Profile"});
}

}  // namespace

namespace seed {

void seedBase(const std::filesystem::path& root, WindowsVersion version) {
  // The root and the folders of the user's secrets and programs are the user's alone.
  for (const auto& dir : {root, root / "ras", root / "run"}) makePrivateDir(dir);
  for (const char* dir : {"registry", "spool", "net", "c/windows"}) makeDir(root / dir);
  makeDir(root / "c" / "windows" / (isNineX(version) ? "system" : "system32"));
  seedHostIni(root, version);
  net::writeAdapterSnapshot(root);
  reg::Hive lm(reg::hivePath(root, reg::Root::LocalMachine), reg::Root::LocalMachine);
  lm.modify([&](reg::Key& k) {
    seedMachineHive(k, version);
    return true;
  });
  reg::Hive cu(reg::hivePath(root, reg::Root::CurrentUser), reg::Root::CurrentUser);
  cu.modify([&](reg::Key& k) {
    seedUserHive(k);
    return true;
  });
}

}  // namespace seed

namespace {

// Seeding folders ".<name>.seed-<pid>-<n>" beside `target` that a seeder killed midway left
// behind. Only a folder whose process is gone is removed: a live one may still be seeding.
void removeDeadSeeders(const std::filesystem::path& parent, const std::filesystem::path& target) {
  const int dir = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  const std::vector<std::string> stale = entriesOfDeadWriters(dir, "." + target.filename().string() + ".seed-");
  ::close(dir);
  std::error_code ec;
  for (const auto& name : stale) std::filesystem::remove_all(parent / name, ec);
}

}  // namespace

void seedRoot(const std::filesystem::path& dir, WindowsVersion version) {
  static std::atomic<unsigned> counter{0};
  std::error_code ec;
  if (std::filesystem::exists(dir, ec) && !(std::filesystem::is_directory(dir, ec) && std::filesystem::is_empty(dir, ec)))
    throw std::runtime_error("cannot seed " + dir.string() + ": the folder exists and is not empty");
  std::filesystem::path target = plainFolderPath(dir);
  std::filesystem::path parent = target.parent_path();
  makeDir(parent);
  // Seed a private sibling, then rename it into place: a concurrent starter either finds the
  // complete root or loses the rename, never sees half a root.
  std::filesystem::path tmp = parent / ("." + target.filename().string() + ".seed-" + std::to_string(::getpid()) +
                                        "-" + std::to_string(counter++));
  std::filesystem::remove_all(tmp, ec);
  removeDeadSeeders(parent, target);
  try {
    makeDir(tmp);
    seed::seedBase(tmp, version);
    seed::seedFiles(tmp, version);
    seed::seedSpooler(tmp, version);
    seed::seedRas(tmp, version);
  } catch (...) {
    std::filesystem::remove_all(tmp, ec);
    throw;
  }
  // rename() replaces an empty folder but not a populated one.
  if (::rename(tmp.c_str(), target.c_str()) != 0) {
    int err = errno;
    std::filesystem::remove_all(tmp, ec);
    throw std::runtime_error("cannot seed " + target.string() + ": " +
                             (err == ENOTEMPTY || err == EEXIST ? std::string("the folder exists and is not empty")
                                                                : std::string(std::strerror(err))));
  }
}

}  // namespace host
