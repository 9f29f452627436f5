#include <fstream>
#include <system_error>

#include "host/drive.h"
#include "host/seed.h"

namespace host::seed {
namespace fs = std::filesystem;

namespace {

// Makes `names` below `base`, reusing an existing folder whose name matches without regard
// to case (as the drive does). Returns the deepest folder.
fs::path makeFolders(fs::path dir, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    std::error_code ec;
    fs::path next = dir / name;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->is_directory() && drive::sameName(it->path().filename().string(), name)) next = it->path();
    }
    fs::create_directories(next, ec);
    if (ec) throw std::runtime_error("cannot make folder " + next.string() + ": " + ec.message());
    dir = next;
  }
  return dir;
}

void writeFile(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// A port-monitor file in the module format of our loader (win32/modules.h).
std::string monitorFile(const char* name, bool versionExport, const char* entry) {
  std::string text = "SIMHOST-MODULE 1\n";
  text += std::string("name ") + name + "\n";
  text += "version 1.0.0.22\n";
  if (versionExport) text += "export LanGetVersion returns 0x00010016\n";
  text += std::string("export ") + entry + " returns 0\n";
  return text;
}

}  // namespace

void seedFiles(const fs::path& root, WindowsVersion version) {
  bool nineX = version == WindowsVersion::Win95 || version == WindowsVersion::Win98 || version == WindowsVersion::WinMe;
  fs::path c = root / "c";
  makeFolders(c, {"WINDOWS", nineX ? "SYSTEM" : "system32"});

  fs::path suite = makeFolders(c, {"Program Files", "Tavo", "Perlinde"});
  writeFile(suite / "zavimon.dl_", monitorFile("zavimon", true, "InitializePrintMonitor2"));
  writeFile(suite / "zaviui.dl_", monitorFile("zaviui", false, "InitializePrintMonitorUI"));
  writeFile(suite / "lanmon.dl_", monitorFile("lanmon", true, "InitializePrintMonitor"));

  fs::path pravon = makeFolders(c, {"Program Files", "Tavo", "Pravon"});
  writeFile(pravon / "Pravon.exe", "Pravon program file (the program itself is built in)\n");
  fs::path tunvia = makeFolders(c, {"Program Files", "Tavo", "Tunvia"});
  writeFile(tunvia / "Tunvia.exe", "Tunvia program file (the program itself is built in)\n");
  writeFile(tunvia / "Tunvia.chm", "Tunvia help file placeholder: help requests are recorded in help.log\n");
}

}  // namespace host::seed
