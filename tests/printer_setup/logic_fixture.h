// A fresh simulated PC of a chosen Windows version, with the wizard's prompts answered from a
// script and recorded, and helpers to lay out monitor files and printers.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/drive.h"
#include "printer_setup/portmon.h"
#include "printer_setup/wizcommon.h"
#include "printer_setup/wizprompt.h"
#include "win32/root_fixture.h"
#include "win32/user32.h"
#include "win32/winspool.h"

namespace pravon_logic {

// One prompt as the user saw it.
struct Shown {
  bool notice = false;       // a notice (else a box)
  std::string text;
  std::string caption;       // boxes only; "(none)" for a null caption
  UINT flags = 0;
};

class ScriptedPrompts : public WizardPrompts {
 public:
  void Notice(const vcl::AnsiString& text) override { shown.push_back({true, text.str(), "", 0}); }
  int Box(const vcl::AnsiString& text, const char* caption, UINT flags) override {
    shown.push_back({false, text.str(), caption ? caption : "(none)", flags});
    if (answers.empty()) return (flags & 0x0F) == MB_YESNO ? IDNO : IDOK;
    int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const Shown& s : shown) out.push_back(s.text);
    return out;
  }
  std::vector<Shown> shown;
  std::deque<int> answers;  // answers to the boxes, in order (then: No to a question, else OK)
};

// How a monitor file looks on the drive.
struct ModuleFile {
  enum Kind { Missing, NoExport, Version } kind = Missing;
  DWORD version = 0;
  static ModuleFile missing() { return {Missing, 0}; }
  static ModuleFile noExport() { return {NoExport, 0}; }
  static ModuleFile withVersion(DWORD v) { return {Version, v}; }
};

inline const char* familyName(host::WindowsVersion v) { return v == host::WindowsVersion::Win98 ? "Win98" : "WinXP"; }

class LogicTest : public ::testing::Test {
 protected:
  void startPc(host::WindowsVersion version) {
    version_ = version;
    pc_.reset();  // one PC at a time, also when a test starts several in turn
    pc_ = std::make_unique<testing_root::FreshRoot>(version);
    ReadWindowsFamily();
    SetPrompts(&prompts);
    dwDrvVersion = 0;
  }
  void TearDown() override {
    SetPrompts(nullptr);
    pc_.reset();
  }

  bool nt() const { return version_ != host::WindowsVersion::Win98; }
  const std::filesystem::path& root() const { return pc_->root(); }
  static std::filesystem::path onDrive(const std::string& windowsPath) { return host::drive::resolve(windowsPath).host; }
  std::filesystem::path systemDir() const { return onDrive(SystemDirectory().str()); }
  std::filesystem::path suiteDir() const { return onDrive("C:\\Program Files\\Tavo\\Perlinde"); }
  std::string familyStem() const { return nt() ? "zavimon" : "lanmon"; }

  static void writeModule(const std::filesystem::path& file, const std::string& stem, ModuleFile m) {
    std::error_code ec;
    if (m.kind == ModuleFile::Missing) {
      std::filesystem::remove(file, ec);
      return;
    }
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "SIMHOST-MODULE 1\nname " << stem << "\n";
    if (m.kind == ModuleFile::Version) out << "export LanGetVersion returns " << m.version << "\n";
    out << "export InitializePrintMonitor2 returns 0\n";
  }
  // The offered file of this family's version stem in the suite's folder.
  void offer(ModuleFile m) { writeModule(suiteDir() / (familyStem() + ".dl_"), familyStem(), m); }
  // Registers the monitor as an earlier run of the wizard left it, with this installed file.
  void installMonitorWith(ModuleFile installed) {
    writeModule(systemDir() / (familyStem() + ".dll"), familyStem(), ModuleFile::withVersion(1));
    if (nt()) writeModule(systemDir() / "zaviui.dll", "zaviui", ModuleFile::noExport());
    MonitorFiles files = MonitorFilesFor(nt());
    std::string name = MONITOR_NAME, env = files.environment, dll = files.dllName;
    MONITOR_INFO_2A info{name.data(), env.data(), dll.data()};
    ASSERT_TRUE(AddMonitorA(nullptr, 2, reinterpret_cast<LPBYTE>(&info))) << GetLastError();
    if (installed.kind == ModuleFile::Missing) {
      std::filesystem::remove(systemDir() / (familyStem() + ".dll"));
    } else {
      writeModule(systemDir() / (familyStem() + ".dll"), familyStem(), installed);
    }
  }
  // The version the installed file reports now (0: none).
  DWORD installedVersion() const { return LanFileVersion(InstalledMonitorDll(), 0); }
  bool monitorRegistered() const {
    for (const winspool::Monitor& m : winspool::monitors()) {
      if (m.name == MONITOR_NAME) return true;
    }
    return false;
  }
  std::string portOf(const std::string& printer) const {
    for (const winspool::Printer& p : winspool::printers()) {
      if (p.name == printer) return p.port;
    }
    return "(no such printer)";
  }

  ScriptedPrompts prompts;

 private:
  host::WindowsVersion version_ = host::WindowsVersion::WinXP;
  std::unique_ptr<testing_root::FreshRoot> pc_;
};

}  // namespace pravon_logic
