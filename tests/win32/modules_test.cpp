// The module loader: the module file format, reference counts, names and ordinals, built-ins.
#include "net_fixture.h"
#include "win32/beyond_windows.h"
#include "win32/htmlhelp.h"
#include "win32/kernel32.h"
#include "win32/modules.h"
#include "win32/modules_host.h"

using VersionFn = DWORD (*)();

class ModulesTest : public NetRootTest {
 protected:
  void TearDown() override {
    EXPECT_EQ(win32::loadedModuleCount(), 0) << "a test left a module loaded";
    NetRootTest::TearDown();
  }
};

TEST_F(ModulesTest, ModuleFileFormat) {
  struct Case {
    const char* name;
    const char* text;
    DWORD loadError;  // 0: loads
    const char* exportName;
    DWORD value;  // 0: the export is absent
  } cases[] = {
      {"good", "SIMHOST-MODULE 1\nname m\nversion 1.0.0.22\nexport LanGetVersion returns 0x00010016\n", 0, "LanGetVersion",
       0x00010016},
      {"crlf and comments", "SIMHOST-MODULE 1\r\n# note\r\n\r\nexport LanGetVersion returns 77\r\n", 0, "LanGetVersion", 77},
      {"no header", "MZ\x90\x00 binary\n", 0, "LanGetVersion", 0},
      {"empty file", "", 0, "LanGetVersion", 0},
      {"header only", "SIMHOST-MODULE 1", 0, "LanGetVersion", 0},
      {"names are exact", "SIMHOST-MODULE 1\nexport LanGetVersion returns 1\n", 0, "langetversion", 0},
      {"other format version", "SIMHOST-MODULE 2\nexport LanGetVersion returns 1\n", ERROR_BAD_FORMAT, nullptr, 0},
      {"unknown line", "SIMHOST-MODULE 1\nexport LanGetVersion returns 1\nrun /bin/sh\n", ERROR_BAD_FORMAT, nullptr, 0},
      {"value too big", "SIMHOST-MODULE 1\nexport A returns 0x100000000\n", ERROR_BAD_FORMAT, nullptr, 0},
      {"value not a number", "SIMHOST-MODULE 1\nexport A returns ten\n", ERROR_BAD_FORMAT, nullptr, 0},
      {"missing returns", "SIMHOST-MODULE 1\nexport A 5\n", ERROR_BAD_FORMAT, nullptr, 0},
      {"bad name", "SIMHOST-MODULE 1\nexport 1A returns 5\n", ERROR_BAD_FORMAT, nullptr, 0},
      {"duplicate export", "SIMHOST-MODULE 1\nexport A returns 1\nexport A returns 2\n", ERROR_BAD_FORMAT, nullptr, 0},
      {"duplicate ordinal", "SIMHOST-MODULE 1\nexport A @2 returns 1\nexport B @2 returns 2\n", ERROR_BAD_FORMAT, nullptr, 0},
      {"ordinal zero", "SIMHOST-MODULE 1\nexport A @0 returns 1\n", ERROR_BAD_FORMAT, nullptr, 0},
      {"bad version", "SIMHOST-MODULE 1\nversion 1.0.70000.1\n", ERROR_BAD_FORMAT, nullptr, 0},
      {"short version", "SIMHOST-MODULE 1\nversion 1.0.22\n", ERROR_BAD_FORMAT, nullptr, 0},
      {"two names", "SIMHOST-MODULE 1\nname a\nname b\n", ERROR_BAD_FORMAT, nullptr, 0},
      {"control byte", "SIMHOST-MODULE 1\nexport A returns 1\x01\n", ERROR_BAD_FORMAT, nullptr, 0},
  };
  for (const Case& c : cases) {
    put("mods/m.dll", c.text);
    SetLastError(0);
    HMODULE m = LoadLibraryA("C:\\mods\\m.dll");
    if (c.loadError) {
      EXPECT_EQ(m, nullptr) << c.name;
      EXPECT_EQ(GetLastError(), c.loadError) << c.name;
      continue;
    }
    ASSERT_NE(m, nullptr) << c.name << " error " << GetLastError();
    FARPROC p = GetProcAddress(m, c.exportName);
    if (c.value) {
      ASSERT_NE(p, nullptr) << c.name;
      EXPECT_EQ(win32::procAs<VersionFn>(p)(), c.value) << c.name;
    } else {
      EXPECT_EQ(p, nullptr) << c.name;
      EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND) << c.name;
    }
    EXPECT_TRUE(FreeLibrary(m));
  }
  std::string huge = "SIMHOST-MODULE 1\n" + std::string(70 * 1024, '#') + "\n";
  put("mods/huge.dll", huge);
  EXPECT_EQ(LoadLibraryA("C:\\mods\\huge.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_BAD_FORMAT);
}

TEST_F(ModulesTest, SeededMonitorFilesReportTheirVersion) {
  struct Case {
    const char* file;
    bool exports;
  } cases[] = {{"C:\\Program Files\\Tavo\\Perlinde\\zavimon.dl_", true},
               {"C:\\Program Files\\Tavo\\Perlinde\\lanmon.dl_", true},
               {"C:\\Program Files\\Tavo\\Perlinde\\zaviui.dl_", false}};
  for (const Case& c : cases) {
    HMODULE m = LoadLibraryA(c.file);
    ASSERT_NE(m, nullptr) << c.file;
    FARPROC p = GetProcAddress(m, "LanGetVersion");
    EXPECT_EQ(p != nullptr, c.exports) << c.file;
    if (p) {
      EXPECT_EQ(win32::procAs<VersionFn>(p)(), 0x00010016u);
    }
    FreeLibrary(m);
  }
}

TEST_F(ModulesTest, LoadErrors) {
  put("dir/sub.dll/x", "");
  struct Case {
    const char* name;
    DWORD error;
  } cases[] = {
      {"C:\\missing\\m.dll", ERROR_MOD_NOT_FOUND}, {"C:\\dir\\absent.dll", ERROR_MOD_NOT_FOUND},
      {"nosuchmodule.dll", ERROR_MOD_NOT_FOUND},  {"D:\\m.dll", ERROR_MOD_NOT_FOUND},
      {"C:\\dir\\sub.dll", ERROR_ACCESS_DENIED},      {"", ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA(c.name), nullptr) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
  EXPECT_FALSE(FreeLibrary(reinterpret_cast<HMODULE>(&cases[0])));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(GetProcAddress(reinterpret_cast<HMODULE>(&cases[0]), "x"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST_F(ModulesTest, ReferenceCountsAndReload) {
  put("mods/m.dll", "SIMHOST-MODULE 1\nexport V returns 1\n");
  HMODULE a = LoadLibraryA("C:\\mods\\m.dll");
  HMODULE b = LoadLibraryA("c:/MODS/M.DLL");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(GetModuleHandleA("m.dll"), a);
  put("mods/m.dll", "SIMHOST-MODULE 1\nexport V returns 2\n");  // a loaded image does not change
  EXPECT_EQ(win32::procAs<VersionFn>(GetProcAddress(b, "V"))(), 1u);
  EXPECT_TRUE(FreeLibrary(a));
  EXPECT_EQ(GetModuleHandleA("m.dll"), a);  // one reference left
  EXPECT_TRUE(FreeLibrary(b));
  EXPECT_EQ(GetModuleHandleA("m.dll"), nullptr);
  EXPECT_FALSE(FreeLibrary(b));
  HMODULE c = LoadLibraryA("C:\\mods\\m.dll");
  EXPECT_EQ(win32::procAs<VersionFn>(GetProcAddress(c, "V"))(), 2u);
  FreeLibrary(c);
}

TEST_F(ModulesTest, SearchOrderForBareNames) {
  win32::setProgramName("Pravon");
  put("WINDOWS/system32/only.dll", "SIMHOST-MODULE 1\nexport Where returns 2\n");
  put("Program Files/Tavo/Pravon/both.dll", "SIMHOST-MODULE 1\nexport Where returns 1\n");
  put("WINDOWS/system32/both.dll", "SIMHOST-MODULE 1\nexport Where returns 2\n");
  struct Case {
    const char* name;
    DWORD where;
  } cases[] = {{"only", 2}, {"ONLY.DLL", 2}, {"both.dll", 1}};
  for (const Case& c : cases) {
    HMODULE m = LoadLibraryA(c.name);
    ASSERT_NE(m, nullptr) << c.name;
    EXPECT_EQ(win32::procAs<VersionFn>(GetProcAddress(m, "Where"))(), c.where) << c.name;
    FreeLibrary(m);
  }
}

TEST_F(ModulesTest, OrdinalsAndNames) {
  put("mods/o.dll", "SIMHOST-MODULE 1\nexport First @1 returns 11\nexport Second @7 returns 77\nexport Third returns 3\n");
  HMODULE m = LoadLibraryA("C:\\mods\\o.dll");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(win32::procAs<VersionFn>(GetProcAddress(m, MAKEINTRESOURCEA(7)))(), 77u);
  EXPECT_EQ(win32::procAs<VersionFn>(GetProcAddress(m, "First"))(), 11u);
  EXPECT_EQ(GetProcAddress(m, MAKEINTRESOURCEA(1)), GetProcAddress(m, "First"));
  EXPECT_EQ(GetProcAddress(m, MAKEINTRESOURCEA(2)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  EXPECT_EQ(GetProcAddress(m, MAKEINTRESOURCEA(0)), nullptr);
  FreeLibrary(m);
}

namespace {
DWORD setDefaultPrinterStandIn() { return 202; }
}  // namespace

TEST_F(ModulesTest, BuiltinModules) {
  HMODULE hh = LoadLibraryA("hhctrl.ocx");
  ASSERT_NE(hh, nullptr);
  FARPROC byOrdinal = GetProcAddress(hh, MAKEINTRESOURCEA(14));
  ASSERT_NE(byOrdinal, nullptr);
  EXPECT_EQ(byOrdinal, GetProcAddress(hh, "HtmlHelpA"));
  EXPECT_EQ(byOrdinal, win32::asFarproc(&HtmlHelpA));
  char name[MAX_PATH];
  EXPECT_GT(GetModuleFileNameA(hh, name, MAX_PATH), 0u);
  EXPECT_STREQ(name, "C:\\WINDOWS\\system32\\hhctrl.ocx");
  FreeLibrary(hh);

  HMODULE ip = LoadLibraryA("IPHLPAPI.DLL");
  ASSERT_NE(ip, nullptr);
  EXPECT_EQ(LoadLibraryA("C:\\WINDOWS\\system32\\iphlpapi.dll"), ip);  // by its path too
  for (const char* fn : {"GetAdaptersInfo", "GetIpAddrTable", "GetIpForwardTable"}) {
    EXPECT_NE(GetProcAddress(ip, fn), nullptr) << fn;
  }
  EXPECT_EQ(GetProcAddress(ip, "GetAdaptersAddresses"), nullptr);
  FreeLibrary(ip);
  FreeLibrary(ip);

  // Another area extends a module by ordinal, as the spooler does for winspool.drv.
  win32::registerBuiltinModule("winspool.drv", {{"", 202, win32::asFarproc(&setDefaultPrinterStandIn)}});
  HMODULE ws = LoadLibraryA("winspool.drv");
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(win32::procAs<VersionFn>(GetProcAddress(ws, MAKEINTRESOURCEA(202)))(), 202u);
  FreeLibrary(ws);
}

TEST_F(ModulesTest, ThunksAreSharedAndGivenBack) {
  // More modules than thunk slots over time, each with its own value: slots are reused.
  for (int i = 0; i < 700; ++i) {
    put("mods/t.dll", "SIMHOST-MODULE 1\nexport V returns " + std::to_string(1000 + i) + "\n");
    HMODULE m = LoadLibraryA("C:\\mods\\t.dll");
    ASSERT_NE(m, nullptr) << i;
    ASSERT_EQ(win32::procAs<VersionFn>(GetProcAddress(m, "V"))(), static_cast<DWORD>(1000 + i));
    FreeLibrary(m);
  }
}

TEST_F(ModulesTest, FaultsReachEveryModuleCall) {
  const DWORD code = ERROR_NOT_ENOUGH_MEMORY;
  win32::faults::fail("LoadLibraryA", code);
  EXPECT_EQ(LoadLibraryA("hhctrl.ocx"), nullptr);
  EXPECT_EQ(GetLastError(), code);
  HMODULE hh = LoadLibraryA("hhctrl.ocx");
  ASSERT_NE(hh, nullptr);
  win32::faults::fail("GetProcAddress", code);
  EXPECT_EQ(GetProcAddress(hh, MAKEINTRESOURCEA(14)), nullptr);
  EXPECT_EQ(GetLastError(), code);
  win32::faults::fail("GetModuleHandleA", code);
  EXPECT_EQ(GetModuleHandleA("hhctrl.ocx"), nullptr);
  win32::faults::fail("FreeLibrary", code);
  EXPECT_FALSE(FreeLibrary(hh));
  EXPECT_TRUE(FreeLibrary(hh));
}
