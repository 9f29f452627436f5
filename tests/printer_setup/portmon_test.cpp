// The monitor step of the server page's "Next >": versions, the replacement question, the
// copies and the registration, the server address, the remote-port reset and the uninstalls.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "host/root.h"
#include "logic_fixture.h"
#include "printer_setup/portmon.h"
#include "vcl/registry.h"
#include "win32/faults.h"
#include "win32/files.h"
#include "win32/modules.h"
#include "win32/modules_host.h"

namespace pravon_logic {
namespace {

using host::WindowsVersion;

constexpr const char* kReplace = "Replace the old driver with newer one ?";

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// ---- the version step as a table over both families ----

struct VersionCase {
  const char* name;
  bool installed;          // the monitor is registered before "Next >"
  ModuleFile installedFile;
  ModuleFile offeredFile;
  bool companionMissing;   // zaviui.dl_ is not offered (only the NT family copies it)
  int answer;              // to the replacement question
  // expected
  bool askedXp, askedOld;  // the replacement question, per family
  DWORD drvXp, drvOld;     // dwDrvVersion afterwards
  DWORD installedAfter;    // LanGetVersion of the installed file afterwards (same on both)
};

const VersionCase kVersionCases[] = {
    {"FreshInstall", false, ModuleFile::missing(), ModuleFile::withVersion(30), false, IDYES,
     false, false, 0, 0, 30},
    {"SameVersionKeeps", true, ModuleFile::withVersion(30), ModuleFile::withVersion(30), false, IDYES,
     false, false, 30, 30, 30},
    {"LowerOfferKeepsAndReportsOffered", true, ModuleFile::withVersion(30), ModuleFile::withVersion(20), false, IDYES,
     false, false, 20, 20, 30},
    {"HigherOfferDeclined", true, ModuleFile::withVersion(30), ModuleFile::withVersion(40), false, IDNO,
     true, true, 30, 30, 30},
    {"HigherOfferReplaced", true, ModuleFile::withVersion(30), ModuleFile::withVersion(40), false, IDYES,
     true, true, 40, 40, 40},
    {"HighVersionsCompareUnsigned", true, ModuleFile::withVersion(0x7FFFFFFF), ModuleFile::withVersion(0x80000000u),
     false, IDYES, true, true, 0x80000000u, 0x80000000u, 0x80000000u},
    {"InstalledWithoutExportAsks", true, ModuleFile::noExport(), ModuleFile::withVersion(5), false, IDYES,
     true, true, 5, 5, 5},
    // Versions 0 and 1, but there is nothing to replace with: no question, the monitor stays.
    {"OfferedFileMissingNoQuestion", true, ModuleFile::noExport(), ModuleFile::missing(), false, IDYES,
     false, false, 0, 0, 0},
    {"OfferedWithoutExportCountsAsOne", true, ModuleFile::withVersion(0), ModuleFile::noExport(), false, IDNO,
     true, true, 0, 0, 0},
    // The NT family also copies zaviui: without it no replacement is offered there.
    {"CompanionMissing", true, ModuleFile::withVersion(30), ModuleFile::withVersion(40), true, IDYES,
     false, true, 30, 40, 0 /* per family, checked below */},
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class VersionStep : public LogicTest,
                    public ::testing::WithParamInterface<std::tuple<VersionCase, WindowsVersion>> {};

TEST_P(VersionStep, SettlesMonitorAndDriverVersion) {
  const VersionCase& c = std::get<0>(GetParam());
  startPc(std::get<1>(GetParam()));
  if (c.installed) installMonitorWith(c.installedFile);
  offer(c.offeredFile);
  if (c.companionMissing) std::filesystem::remove(suiteDir() / "zaviui.dl_");
  prompts.answers.push_back(c.answer);

  EXPECT_TRUE(InstallPortMonitor());

  bool asked = !prompts.shown.empty() && prompts.shown[0].text == kReplace;
  EXPECT_EQ(asked, nt() ? c.askedXp : c.askedOld);
  if (asked) {
    EXPECT_EQ(prompts.shown[0].caption, "Information");
    EXPECT_EQ(prompts.shown[0].flags, 0x44u);
  }
  EXPECT_EQ(prompts.shown.size(), asked ? 1u : 0u) << ::testing::PrintToString(prompts.texts());
  EXPECT_EQ(dwDrvVersion, nt() ? c.drvXp : c.drvOld);
  EXPECT_TRUE(monitorRegistered());
  DWORD after = c.companionMissing ? (nt() ? 30 : 40) : c.installedAfter;
  EXPECT_EQ(installedVersion(), after);
  EXPECT_EQ(win32::loadedModuleCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    BothFamilies, VersionStep,
    ::testing::Combine(::testing::ValuesIn(kVersionCases), ::testing::Values(WindowsVersion::WinXP, WindowsVersion::Win98)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_" + familyName(std::get<1>(info.param));
    });

class MonitorStepBothFamilies : public LogicTest, public ::testing::WithParamInterface<WindowsVersion> {
 protected:
  void SetUp() override { startPc(GetParam()); }
};

TEST_P(MonitorStepBothFamilies, FreshInstallCopiesTheFamilysFilesAndRegistersIt) {
  ASSERT_TRUE(InstallPortMonitor());
  EXPECT_TRUE(prompts.shown.empty());
  if (nt()) {
    EXPECT_EQ(readFile(systemDir() / "zavimon.dll"), readFile(suiteDir() / "zavimon.dl_"));
    EXPECT_EQ(readFile(systemDir() / "zaviui.dll"), readFile(suiteDir() / "zaviui.dl_"));
    EXPECT_FALSE(std::filesystem::exists(systemDir() / "lanmon.dll"));
  } else {
    EXPECT_EQ(readFile(systemDir() / "lanmon.dll"), readFile(suiteDir() / "lanmon.dl_"));
    EXPECT_FALSE(std::filesystem::exists(systemDir() / "zavimon.dll"));
  }
  bool found = false;
  for (const winspool::Monitor& m : winspool::monitors()) {
    if (m.name == MONITOR_NAME) {
      found = true;
      EXPECT_EQ(m.driver, nt() ? "zavimon.dll" : "lanmon.dll");
    }
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(IsMonitorInstalled(MONITOR_NAME), 1);
  EXPECT_EQ(IsMonitorInstalled("printer sharing port monitor"), 0);  // case counts
}

TEST_P(MonitorStepBothFamilies, ReplacementSwitchesRemotePrintersToLpt1WithoutAsking) {
  installMonitorWith(ModuleFile::withVersion(30));
  offer(ModuleFile::withVersion(40));
  ASSERT_EQ(winspool::addPrinter("Shared One", "Shared One", REMOTE_PORT), 0u);
  prompts.answers.push_back(IDYES);

  ASSERT_TRUE(InstallPortMonitor());
  EXPECT_EQ(prompts.texts(), std::vector<std::string>{kReplace});
  EXPECT_EQ(portOf("Shared One"), "LPT1:");
  EXPECT_TRUE(monitorRegistered());
  EXPECT_EQ(installedVersion(), 40u);
  EXPECT_EQ(winspool::openHandleCount(), 0);
}

TEST_P(MonitorStepBothFamilies, NoAppPathAnywhereLeavesBothKeysAndFailsTheCopy) {
  {
    vcl::TRegistry reg;
    reg.RootKey = HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(reg.DeleteKey(PERLINDE_KEY));
  }
  EXPECT_FALSE(InstallPortMonitor());
  EXPECT_EQ(prompts.texts(), std::vector<std::string>{"Failed to Copy file !"});
  EXPECT_TRUE(prompts.shown[0].notice);
  EXPECT_EQ(win32::faults::calls("CopyFileA"), 0);
  vcl::TRegistry reg;
  reg.RootKey = HKEY_LOCAL_MACHINE;
  EXPECT_TRUE(reg.KeyExists(PERLINDE_KEY));
  EXPECT_TRUE(reg.KeyExists(SOVENTA_KEY));
  EXPECT_FALSE(monitorRegistered());
}

TEST_P(MonitorStepBothFamilies, PerlindeWithoutZavimonFallsBackToSoventaUnprobed) {
  // The older family's own file is in Perlinde, but the suite is chosen by zavimon.dl_.
  std::filesystem::remove(suiteDir() / "zavimon.dl_");
  std::filesystem::path soventa = root() / "c" / "Soventa";
  writeModule(soventa / "zavimon.dl_", "zavimon", ModuleFile::withVersion(7));
  writeModule(soventa / "zaviui.dl_", "zaviui", ModuleFile::noExport());
  writeModule(soventa / "lanmon.dl_", "lanmon", ModuleFile::withVersion(7));
  {
    vcl::TRegistry reg;
    reg.RootKey = HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(reg.OpenKey(SOVENTA_KEY, true));
    reg.WriteString(APP_PATH_VALUE, "C:\\Soventa");
  }
  EXPECT_EQ(OfferedFolder(), "C:\\Soventa");
  ASSERT_TRUE(InstallPortMonitor());
  EXPECT_EQ(installedVersion(), 7u);
}

TEST_P(MonitorStepBothFamilies, AppPathThatIsNoLocalFolderLoadsAndCopiesNothing) {
  for (const char* appPath : {"Program Files\\Tavo\\Perlinde", "\\\\server\\share", "", "\\Program Files\\Tavo\\Perlinde"}) {
    SCOPED_TRACE(appPath);
    {
      vcl::TRegistry reg;
      reg.RootKey = HKEY_LOCAL_MACHINE;
      ASSERT_TRUE(reg.OpenKey(PERLINDE_KEY, true));
      reg.WriteString(APP_PATH_VALUE, appPath);
    }
    prompts.shown.clear();
    win32::faults::clear();
    EXPECT_FALSE(InstallPortMonitor());
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"Failed to Copy file !"});
    EXPECT_EQ(win32::faults::calls("CopyFileA"), 0);
    EXPECT_EQ(win32::faults::calls("LoadLibraryA"), 0);
  }
}

TEST_P(MonitorStepBothFamilies, CopyFailureStopsBeforeTheRegistration) {
  win32::faults::fail("CopyFileA", ERROR_DISK_FULL);
  EXPECT_FALSE(InstallPortMonitor());
  EXPECT_EQ(prompts.texts(), std::vector<std::string>{"Failed to Copy file !"});
  EXPECT_EQ(win32::faults::calls("CopyFileA"), 1);  // later copies are not tried
  EXPECT_EQ(win32::faults::calls("AddMonitorA"), 0);
  EXPECT_FALSE(monitorRegistered());
}

TEST_P(MonitorStepBothFamilies, AddMonitorFailureNamesTheCode) {
  win32::faults::fail("AddMonitorA", ERROR_ACCESS_DENIED);
  EXPECT_FALSE(InstallPortMonitor());
  EXPECT_EQ(prompts.texts(), std::vector<std::string>{"AddMonitor Failed\nCode 5"});
  EXPECT_FALSE(monitorRegistered());
}

TEST_P(MonitorStepBothFamilies, UnreadableMonitorListIsReportedAndCountsAsAbsent) {
  win32::faults::fail("EnumMonitorsA", ERROR_ACCESS_DENIED);
  EXPECT_EQ(IsMonitorInstalled(MONITOR_NAME), 0);
  EXPECT_EQ(prompts.texts(), std::vector<std::string>{"EnumMonitors Failed!!"});
}

INSTANTIATE_TEST_SUITE_P(BothFamilies, MonitorStepBothFamilies,
                         ::testing::Values(WindowsVersion::WinXP, WindowsVersion::Win98),
                         [](const auto& info) { return std::string(familyName(info.param)); });

// Names in the system directory that a replacement uses for its own copies.
std::vector<std::string> leftovers(const std::filesystem::path& systemDir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(systemDir)) {
    std::string name = e.path().filename().string();
    if (name.find(".dl~") != std::string::npos || name.find(".ol~") != std::string::npos ||
        name.find(".copy-") != std::string::npos)
      out.push_back(name);
  }
  return out;
}

std::string storedServerAddress() {
  vcl::TRegistry reg;
  reg.RootKey = HKEY_LOCAL_MACHINE;
  if (!reg.OpenKey(MONITOR_KEY, false)) return "(no key)";
  return reg.ReadString(SERVER_ADDRESS_VALUE).str();
}

// An installed monitor of version 30 with its server address and a printer on "Remote Port",
// newer files of version 40 offered, and Yes to the replacement.
class ReplacementPc : public LogicTest {
 protected:
  void prepare(WindowsVersion version) {
    startPc(version);
    installMonitorWith(ModuleFile::withVersion(30));
    offer(ModuleFile::withVersion(40));
    ASSERT_EQ(winspool::addPrinter("Shared One", "Shared One", REMOTE_PORT), 0u);
    {
      vcl::TRegistry reg;
      reg.RootKey = HKEY_LOCAL_MACHINE;
      ASSERT_TRUE(reg.OpenKey(MONITOR_KEY, true));
      reg.WriteString(SERVER_ADDRESS_VALUE, "192.168.1.20");
    }
    companion_ = nt() ? readFile(systemDir() / "zaviui.dll") : "";
    prompts.answers = {IDYES, IDOK};
  }
  // The PC as it was before "Next >".
  void expectOldMonitor() {
    EXPECT_TRUE(monitorRegistered());
    EXPECT_EQ(installedVersion(), 30u);
    if (nt()) {
      EXPECT_EQ(readFile(systemDir() / "zaviui.dll"), companion_);
    }
    EXPECT_EQ(portOf("Shared One"), REMOTE_PORT);
    EXPECT_EQ(storedServerAddress(), "192.168.1.20");
    EXPECT_EQ(leftovers(systemDir()), std::vector<std::string>{});
    EXPECT_EQ(dwDrvVersion, 30u);  // the driver in use
    EXPECT_EQ(winspool::openHandleCount(), 0);
  }

 private:
  std::string companion_;
};

class Replacement : public ReplacementPc, public ::testing::WithParamInterface<WindowsVersion> {
 protected:
  void SetUp() override { prepare(GetParam()); }
};

TEST_P(Replacement, DoneLeavesOnlyTheNewFilesBehind) {
  ASSERT_TRUE(InstallPortMonitor());
  EXPECT_EQ(prompts.texts(), std::vector<std::string>{kReplace});
  EXPECT_TRUE(monitorRegistered());
  EXPECT_EQ(installedVersion(), 40u);
  if (nt()) {
    EXPECT_EQ(readFile(systemDir() / "zaviui.dll"), readFile(suiteDir() / "zaviui.dl_"));
  }
  EXPECT_EQ(portOf("Shared One"), "LPT1:");
  EXPECT_EQ(leftovers(systemDir()), std::vector<std::string>{});
  EXPECT_EQ(dwDrvVersion, 40u);
}

TEST_P(Replacement, FailedRemovalKeepsTheOldMonitorItsVersionAndThePorts) {
  win32::faults::fail("DeleteMonitorA", ERROR_ACCESS_DENIED);
  EXPECT_TRUE(InstallPortMonitor());
  EXPECT_EQ(prompts.texts(), (std::vector<std::string>{kReplace, "DeleteMonitor Failed !"}));
  EXPECT_EQ(prompts.shown[1].caption, "(none)");
  EXPECT_EQ(prompts.shown[1].flags, 0x40u);
  expectOldMonitor();
}

// A step of the replacement that fails, at the n-th call of a function.
struct ReplaceFailure {
  const char* name;
  const char* function;
  int atXp, atOld;  // the NT family copies and renames two files, the older family one
  DWORD code;
  const char* notice;
};

const ReplaceFailure kReplaceFailures[] = {
    {"FirstCopy", "CopyFileA", 1, 1, ERROR_ACCESS_DENIED, "Failed to Copy file !"},
    {"DiskFullOnTheLastCopy", "CopyFileA:write", 2, 1, ERROR_DISK_FULL, "Failed to Copy file !"},
    {"OldFileToItsBackup", "MoveFileExA", 1, 1, ERROR_ACCESS_DENIED, "Failed to Copy file !"},
    {"LastFileIntoPlace", "MoveFileExA", 4, 2, ERROR_ACCESS_DENIED, "Failed to Copy file !"},
    {"Registration", "AddMonitorA", 1, 1, ERROR_ACCESS_DENIED, "AddMonitor Failed\nCode 5"},
};

void PrintTo(const ReplaceFailure& c, std::ostream* os) { *os << c.name; }

class FailingReplacement : public ReplacementPc,
                           public ::testing::WithParamInterface<std::tuple<ReplaceFailure, WindowsVersion>> {};

TEST_P(FailingReplacement, LeavesThePcAsItWasAndReportsTheFailure) {
  const ReplaceFailure& f = std::get<0>(GetParam());
  prepare(std::get<1>(GetParam()));
  int at = nt() ? f.atXp : f.atOld, seen = 0;
  std::string function = f.function;
  win32::faults::onCall(function, [&, code = f.code] {
    if (++seen == at) win32::faults::fail(function, code);
  });

  EXPECT_FALSE(InstallPortMonitor());
  EXPECT_EQ(prompts.texts(), (std::vector<std::string>{kReplace, f.notice}));
  EXPECT_TRUE(prompts.shown.size() == 2 && prompts.shown[1].notice);
  expectOldMonitor();
}

INSTANTIATE_TEST_SUITE_P(
    BothFamilies, FailingReplacement,
    ::testing::Combine(::testing::ValuesIn(kReplaceFailures),
                       ::testing::Values(WindowsVersion::WinXP, WindowsVersion::Win98)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_" + familyName(std::get<1>(info.param));
    });

INSTANTIATE_TEST_SUITE_P(BothFamilies, Replacement, ::testing::Values(WindowsVersion::WinXP, WindowsVersion::Win98),
                         [](const auto& info) { return std::string(familyName(info.param)); });

// The family is a comparison of the major version with 4: NT 4.0 goes with Windows 9x, and a
// later major version than 5 with the NT family.
class WindowsFamily : public LogicTest {};

TEST_F(WindowsFamily, MajorVersionAboveFourIsTheNtFamily) {
  struct Row {
    WindowsVersion version;
    int major;  // 0: as the seed has it
    bool nt;
  } rows[] = {
      {WindowsVersion::Win95, 0, false}, {WindowsVersion::Win98, 0, false}, {WindowsVersion::WinMe, 0, false},
      {WindowsVersion::NT4, 0, false},   {WindowsVersion::Win2000, 0, true}, {WindowsVersion::WinXP, 0, true},
      {WindowsVersion::WinXP, 6, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << host::windowsVersionName(r.version) << " major " << r.major);
    startPc(r.version);
    if (r.major) {
      host::iniSet("windows", "Major", std::to_string(r.major));
      ReadWindowsFamily();
    }
    EXPECT_EQ(IsNTFamily(), r.nt);
    EXPECT_STREQ(CurrentMonitorFiles().environment, r.nt ? "Windows NT x86" : "Windows 4.0");
    EXPECT_EQ(InstalledMonitorDll(), SystemDirectory() + (r.nt ? "\\zavimon.dll" : "\\lanmon.dll"));
    ASSERT_TRUE(InstallPortMonitor());
    bool found = false;
    for (const winspool::Monitor& m : winspool::monitors()) {
      if (m.name == MONITOR_NAME) found = m.driver == (r.nt ? "zavimon.dll" : "lanmon.dll");
    }
    EXPECT_TRUE(found);
  }
}

// ---- the plain rules ----

TEST(MonitorRules, PlanOfTheVersionStep) {
  struct Row {
    bool installed;
    DWORD usr, ins;
    bool complete;
    MonitorStep step;
    DWORD version, yes, no;
  } rows[] = {
      {false, 0, 0, true, MonitorStep::Install, 0, 0, 0},
      {true, 5, 5, true, MonitorStep::Keep, 5, 0, 0},
      {true, 5, 3, true, MonitorStep::Keep, 3, 0, 0},
      {true, 5, 9, true, MonitorStep::Ask, 0, 9, 5},
      {true, 5, 9, false, MonitorStep::Keep, 5, 0, 0},
      {true, 0, 1, false, MonitorStep::Keep, 0, 0, 0},
      {true, 0xFFFFFFFFu, 1, true, MonitorStep::Keep, 1, 0, 0},
  };
  for (const Row& r : rows) {
    MonitorPlan plan = PlanMonitorStep(r.installed, r.usr, r.ins, r.complete);
    SCOPED_TRACE(::testing::Message() << r.installed << " " << r.usr << " " << r.ins << " " << r.complete);
    EXPECT_EQ(plan.step, r.step);
    if (r.step == MonitorStep::Ask) {
      EXPECT_EQ(plan.versionYes, r.yes);
      EXPECT_EQ(plan.versionNo, r.no);
    } else {
      EXPECT_EQ(plan.version, r.version);
    }
  }
}

TEST(MonitorRules, LocalFolderPaths) {
  struct Row {
    const char* path;
    bool local;
  } rows[] = {
      {"C:\\Program Files\\Tavo\\Perlinde", true}, {"d:\\x", true}, {"C:\\", true},
      {"", false}, {"C:", false}, {"C:Perlinde", false}, {"Perlinde", false}, {"\\Perlinde", false},
      {"\\\\server\\share", false}, {"C:/Program Files", false}, {"C:\\a:b", false}, {"C:\\*", false},
      {"1:\\x", false},
  };
  for (const Row& r : rows) EXPECT_EQ(IsLocalFolderPath(r.path), r.local) << r.path;
}

TEST(MonitorRules, FilesPerFamily) {
  MonitorFiles nt = MonitorFilesFor(true), old = MonitorFilesFor(false);
  EXPECT_STREQ(nt.environment, "Windows NT x86");
  EXPECT_STREQ(nt.dllName, "zavimon.dll");
  ASSERT_EQ(nt.copied.size(), 2u);
  EXPECT_STREQ(nt.copied[0], "zavimon");
  EXPECT_STREQ(nt.copied[1], "zaviui");
  EXPECT_STREQ(old.environment, "Windows 4.0");
  EXPECT_STREQ(old.dllName, "lanmon.dll");
  ASSERT_EQ(old.copied.size(), 1u);
  EXPECT_STREQ(old.copied[0], "lanmon");
  EXPECT_EQ(OfferedFile("C:\\x", "zavimon"), "C:\\x\\zavimon.dl_");
  EXPECT_EQ(InstalledFile("C:\\WINDOWS\\system32", "lanmon"), "C:\\WINDOWS\\system32\\lanmon.dll");
}

// ---- "Server Address" ----

class ServerAddress : public LogicTest {
 protected:
  void SetUp() override { startPc(WindowsVersion::WinXP); }
  void store(const char* value) {
    vcl::TRegistry reg;
    reg.RootKey = HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(reg.OpenKey(MONITOR_KEY, true));
    reg.WriteString(SERVER_ADDRESS_VALUE, value);
  }
};

TEST_F(ServerAddress, ReplacedQuietlyOnlyWhenShorterThanEightCharacters) {
  struct Row {
    const char* stored;  // null: no value
    const char* offered;
    int answer;
    bool asked;
    const char* after;
  } rows[] = {
      {nullptr, "192.168.1.20", IDNO, false, "192.168.1.20"},
      {"", "192.168.1.20", IDNO, false, "192.168.1.20"},
      {"1.2.3.4", "192.168.1.20", IDNO, false, "192.168.1.20"},
      {"10.0.0.1", "192.168.1.20", IDNO, true, "10.0.0.1"},
      {"10.0.0.1", "192.168.1.20", IDYES, true, "192.168.1.20"},
      {"192.168.1.20", "192.168.1.20", IDNO, false, "192.168.1.20"},
      {"10.0.0.1", "", IDYES, true, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << (r.stored ? r.stored : "(none)") << " -> " << r.offered);
    {
      vcl::TRegistry reg;
      reg.RootKey = HKEY_LOCAL_MACHINE;
      reg.DeleteKey(MONITOR_KEY);
    }
    if (r.stored) store(r.stored);
    prompts.shown.clear();
    prompts.answers = {r.answer};
    StoreServerAddress(r.offered);
    ASSERT_EQ(prompts.shown.size(), r.asked ? 1u : 0u);
    if (r.asked) {
      EXPECT_EQ(prompts.shown[0].text, std::string("Change the server from \"") + r.stored +
                                           "\" \nto the new IP address \"" + r.offered + "\" ?");
      EXPECT_EQ(prompts.shown[0].caption, "Information");
      EXPECT_EQ(prompts.shown[0].flags, 0x44u);
    }
    EXPECT_EQ(ReadServerAddress(), r.after);
  }
}

TEST_F(ServerAddress, EqualAddressWritesNothing) {
  store("192.168.1.20");
  win32::faults::fail("RegSetValueExA", ERROR_ACCESS_DENIED, -1);
  EXPECT_NO_THROW(StoreServerAddress("192.168.1.20"));
  EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(ServerAddress, FailedWriteRaisesTheRegistryError) {
  win32::faults::fail("RegSetValueExA", ERROR_ACCESS_DENIED, -1);
  try {
    StoreServerAddress("192.168.1.20");
    FAIL() << "no error";
  } catch (const vcl::Exception& e) {
    EXPECT_STREQ(e.what(), "Failed to set data for 'Server Address'");
  }
}

// ---- the remote-port reset and the uninstalls ----

class RemotePorts : public LogicTest, public ::testing::WithParamInterface<WindowsVersion> {
 protected:
  void SetUp() override {
    startPc(GetParam());
    ASSERT_TRUE(InstallPortMonitor());
    prompts.shown.clear();
  }
};

TEST_P(RemotePorts, CountsAndSwitchesOnlyPrintersExactlyOnRemotePort) {
  EXPECT_EQ(ResetRemotePorts(1), 0);
  ASSERT_EQ(winspool::addPrinter("Shared One", "Shared One", REMOTE_PORT), 0u);
  ASSERT_EQ(winspool::addPrinter("Shared Two", "Shared Two", REMOTE_PORT), 0u);

  EXPECT_EQ(ResetRemotePorts(0), 1);
  EXPECT_EQ(portOf("Shared One"), REMOTE_PORT);  // a count changes nothing
  EXPECT_EQ(ResetRemotePorts(1), 1);
  EXPECT_EQ(portOf("Shared One"), "LPT1:");
  EXPECT_EQ(portOf("Shared Two"), "LPT1:");
  EXPECT_EQ(portOf("HP LaserJet 4050 Series PCL"), "LPT1:");
  EXPECT_EQ(ResetRemotePorts(0), 0);
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(winspool::openHandleCount(), 0);
  EXPECT_EQ(win32::faults::calls("OpenPrinterA"), win32::faults::calls("ClosePrinter"));
}

TEST_P(RemotePorts, PrinterThatCannotBeOpenedKeepsItsPort) {
  ASSERT_EQ(winspool::addPrinter("Shared One", "Shared One", REMOTE_PORT), 0u);
  win32::faults::fail("OpenPrinterA", ERROR_ACCESS_DENIED);
  EXPECT_EQ(ResetRemotePorts(1), 1);
  EXPECT_EQ(portOf("Shared One"), REMOTE_PORT);
  EXPECT_EQ(winspool::openHandleCount(), 0);
}

TEST_P(RemotePorts, UnreadablePrinterListIsMinusOne) {
  win32::faults::fail("EnumPrintersA", ERROR_ACCESS_DENIED);
  EXPECT_EQ(ResetRemotePorts(1), -1);
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].text, "EnumPrinters Failed!!");
  EXPECT_EQ(prompts.shown[0].caption, "(none)");
  EXPECT_EQ(prompts.shown[0].flags, 0u);
}

TEST_P(RemotePorts, StartPageUninstallAsksAboutRemotePrintersAndEnds) {
  ASSERT_EQ(winspool::addPrinter("Shared One", "Shared One", REMOTE_PORT), 0u);
  std::vector<bool> busy;
  auto hook = [&](bool on) { busy.push_back(on); };

  prompts.answers = {IDNO};
  EXPECT_FALSE(UninstallPortMonitor(hook));
  EXPECT_EQ(portOf("Shared One"), REMOTE_PORT);
  EXPECT_TRUE(monitorRegistered());
  EXPECT_EQ(busy, (std::vector<bool>{true, false}));

  prompts.shown.clear();
  busy.clear();
  prompts.answers = {IDYES, IDOK};
  EXPECT_TRUE(UninstallPortMonitor(hook));
  EXPECT_EQ(prompts.texts(), (std::vector<std::string>{
                                 "You have some printers using the printer sharing server!\nDo you want to remove this remote port ?",
                                 "The Printer Sharing Drvier\nunistall successfully."}));
  EXPECT_EQ(prompts.shown[1].flags, 0x40u);
  EXPECT_EQ(portOf("Shared One"), "LPT1:");
  EXPECT_FALSE(monitorRegistered());
  EXPECT_EQ(busy, (std::vector<bool>{true, false}));

  prompts.shown.clear();
  EXPECT_FALSE(UninstallPortMonitor(hook));
  EXPECT_EQ(prompts.texts(), std::vector<std::string>{"Printer Sharing Port Monitor does not exist!\n"});
  EXPECT_EQ(prompts.shown[0].caption, "Information");
}

TEST_P(RemotePorts, StartPageUninstallWithoutRemotePrintersAsksNothingFirst) {
  std::vector<bool> busy;
  prompts.answers = {IDOK};
  EXPECT_TRUE(UninstallPortMonitor([&](bool on) { busy.push_back(on); }));
  ASSERT_EQ(prompts.texts(), std::vector<std::string>{"The Printer Sharing Drvier\nunistall successfully."});
  EXPECT_EQ(prompts.shown[0].caption, "Information");
  EXPECT_FALSE(monitorRegistered());
  // The cursor is back before the closing box.
  EXPECT_EQ(busy, (std::vector<bool>{true, false}));
  EXPECT_EQ(win32::faults::calls("SetPrinterA"), 0);
}

TEST_P(RemotePorts, PortListNamingRemotePortAmongOthersIsNotRemotePort) {
  ASSERT_EQ(winspool::addPrinter("Both Ports", "Both Ports", "Remote Port,LPT1:"), 0u);
  EXPECT_EQ(ResetRemotePorts(0), 0);
  EXPECT_EQ(ResetRemotePorts(1), 0);
  EXPECT_EQ(portOf("Both Ports"), "Remote Port,LPT1:");
  EXPECT_EQ(win32::faults::calls("OpenPrinterA"), 0);
}

TEST_P(RemotePorts, FailedDeletionKeepsTheMonitorAndThePage) {
  win32::faults::fail("DeleteMonitorA", ERROR_ACCESS_DENIED);
  EXPECT_FALSE(UninstallPortMonitor({}));
  EXPECT_EQ(prompts.texts(), std::vector<std::string>{"DeleteMonitor Failed !"});
  EXPECT_EQ(prompts.shown[0].caption, "(none)");
  EXPECT_EQ(prompts.shown[0].flags, 0x40u);
  EXPECT_TRUE(monitorRegistered());
}

TEST_P(RemotePorts, HiddenUninstallAsksNothing) {
  ASSERT_EQ(winspool::addPrinter("Shared One", "Shared One", REMOTE_PORT), 0u);
  HiddenUninstall();
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_FALSE(monitorRegistered());
  EXPECT_EQ(portOf("Shared One"), "LPT1:");
  HiddenUninstall();
  EXPECT_EQ(prompts.texts(), std::vector<std::string>{"Printer Sharing Port Monitor does not exist!\n"});
  EXPECT_EQ(prompts.shown[0].caption, "(none)");
}

INSTANTIATE_TEST_SUITE_P(BothFamilies, RemotePorts, ::testing::Values(WindowsVersion::WinXP, WindowsVersion::Win98),
                         [](const auto& info) { return std::string(familyName(info.param)); });

}  // namespace
}  // namespace pravon_logic
