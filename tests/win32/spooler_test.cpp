#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "host/drive.h"
#include "host/files.h"
#include "host/hive.h"
#include "root_fixture.h"
#include "win32/beyond_windows.h"
#include "win32/kernel32.h"
#include "win32/modules.h"
#include "win32/winspool.h"

namespace {

using host::WindowsVersion;

const char* const kHp = "HP LaserJet 4050 Series PCL";
const char* const kLexmark = "Lexmark Optra E312";
const char* const kMonitor = "Printer Sharing Port Monitor";

LPSTR S(const char* s) { return const_cast<LPSTR>(s); }

// Puts a file into the system directory (the monitor DLL AddMonitorA asks for).
void putSystemFile(const std::string& name) {
  host::drive::Resolved r = host::drive::resolve(host::drive::systemDirectory() + "\\" + name);
  ASSERT_TRUE(r.ok());
  std::filesystem::create_directories(r.host.parent_path());
  std::ofstream(r.host) << "SIMHOST-MODULE 1\n";
}

BOOL addSharingMonitor(const char* env = "Windows NT x86", const char* dll = "zavimon.dll") {
  MONITOR_INFO_2A mi{S(kMonitor), S(env), S(dll)};
  return AddMonitorA(nullptr, 2, reinterpret_cast<LPBYTE>(&mi));
}

void setServerAddress(const std::string& address) {
  host::reg::hive(host::reg::Root::LocalMachine)->modify([&](host::reg::Key& k) {
    k.createPath(host::reg::splitPath(std::string("System\\CurrentControlSet\\Control\\Print\\Monitors\\") + kMonitor))
        .set("Server Address", host::reg::kSz, host::reg::szData(address));
    return true;
  });
}

// Reads a printer's level-2 record with the two-call protocol into `buf`.
PRINTER_INFO_2A* readLevel2(HANDLE h, std::vector<BYTE>& buf) {
  DWORD need = 0;
  EXPECT_FALSE(GetPrinterA(h, 2, nullptr, 0, &need));
  buf.assign(need, 0);
  EXPECT_TRUE(GetPrinterA(h, 2, buf.data(), need, &need));
  return reinterpret_cast<PRINTER_INFO_2A*>(buf.data());
}

// Opens, reads level 2, sets the port and writes it back, as a program switches a port.
BOOL switchPort(const char* printer, const char* port, DWORD* error = nullptr) {
  PRINTER_DEFAULTSA admin{nullptr, nullptr, PRINTER_ACCESS_ADMINISTER};
  HANDLE h = nullptr;
  if (!OpenPrinterA(S(printer), &h, &admin)) return FALSE;
  winspool::PrinterHandle owner(h);
  std::vector<BYTE> buf;
  PRINTER_INFO_2A* p = readLevel2(h, buf);
  p->pPortName = S(port);
  p->pSecurityDescriptor = nullptr;
  BOOL ok = SetPrinterA(h, 2, buf.data(), 0);
  if (error) *error = GetLastError();
  return ok;
}

std::string portOf(const std::string& printer) {
  for (auto& p : winspool::printers())
    if (p.name == printer) return p.port;
  return "?";
}

class SpoolerTest : public ::testing::Test {
 protected:
  testing_root::FreshRoot root_{WindowsVersion::WinXP};
};

TEST_F(SpoolerTest, SeedHasTwoPrintersOnLpt1AndTheLocalPorts) {
  auto list = winspool::printers();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, kHp);
  EXPECT_EQ(list[1].name, kLexmark);
  for (auto& p : list) EXPECT_EQ(p.port, "LPT1:");
  EXPECT_EQ(winspool::ports(), (std::vector<std::string>{"LPT1:", "COM1:", "FILE:"}));
  ASSERT_EQ(winspool::monitors().size(), 1u);
  EXPECT_EQ(winspool::monitors()[0].name, "Local Port");
  EXPECT_EQ(winspool::defaultPrinter(), kHp);
}

// ---- two-call protocol, one table for every sized read ----

struct SizedRead {
  const char* what;
  // Calls the function with (buffer, size, needed out); returns its BOOL.
  std::function<BOOL(LPBYTE, DWORD, DWORD*)> call;
  // Strings the filled buffer must hold, to check that they lie inside it.
  std::function<std::vector<const char*>(LPBYTE)> strings;
};

std::vector<SizedRead> sizedReads() {
  static DWORD returned;
  auto enumPrinters = [](DWORD level) {
    return [level](LPBYTE b, DWORD cb, DWORD* need) {
      return EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, level, b, cb, need, &returned);
    };
  };
  auto getPrinter = [](DWORD level) {
    return [level](LPBYTE b, DWORD cb, DWORD* need) {
      HANDLE h = nullptr;
      if (!OpenPrinterA(S(kHp), &h, nullptr)) return FALSE;
      BOOL ok = GetPrinterA(h, level, b, cb, need);
      DWORD e = GetLastError();
      ClosePrinter(h);
      SetLastError(e);
      return ok;
    };
  };
  auto level2 = [](LPBYTE b) {
    auto* p = reinterpret_cast<PRINTER_INFO_2A*>(b);
    return std::vector<const char*>{p->pPrinterName, p->pPortName, p->pDriverName, p->pDatatype};
  };
  auto level5 = [](LPBYTE b) {
    auto* p = reinterpret_cast<PRINTER_INFO_5A*>(b);
    return std::vector<const char*>{p->pPrinterName, p->pPortName};
  };
  return {
      {"EnumPrintersA level 2", enumPrinters(2), level2},
      {"EnumPrintersA level 5", enumPrinters(5), level5},
      {"GetPrinterA level 2", getPrinter(2), level2},
      {"GetPrinterA level 5", getPrinter(5), level5},
      {"EnumMonitorsA level 1",
       [](LPBYTE b, DWORD cb, DWORD* need) { return EnumMonitorsA(nullptr, 1, b, cb, need, &returned); },
       [](LPBYTE b) { return std::vector<const char*>{reinterpret_cast<MONITOR_INFO_1A*>(b)->pName}; }},
      {"EnumMonitorsA level 2",
       [](LPBYTE b, DWORD cb, DWORD* need) { return EnumMonitorsA(nullptr, 2, b, cb, need, &returned); },
       [](LPBYTE b) {
         auto* m = reinterpret_cast<MONITOR_INFO_2A*>(b);
         return std::vector<const char*>{m->pName, m->pEnvironment, m->pDLLName};
       }},
      {"GetDefaultPrinterA (characters)",
       [](LPBYTE b, DWORD cb, DWORD* need) {
         *need = cb;
         return GetDefaultPrinterA(reinterpret_cast<LPSTR>(b), need);
       },
       [](LPBYTE b) { return std::vector<const char*>{reinterpret_cast<const char*>(b)}; }},
  };
}

TEST_F(SpoolerTest, TwoCallProtocolOfEverySizedRead) {
  for (const SizedRead& r : sizedReads()) {
    SCOPED_TRACE(r.what);
    DWORD need = 0;
    SetLastError(0);
    EXPECT_FALSE(r.call(nullptr, 0, &need));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    ASSERT_GT(need, 0u);

    std::vector<BYTE> small(need - 1, 0xAB);
    DWORD need2 = 0;
    EXPECT_FALSE(r.call(small.data(), need - 1, &need2));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(need2, need);

    std::vector<BYTE> buf(need, 0xAB);
    ASSERT_TRUE(r.call(buf.data(), need, &need2));
    for (const char* s : r.strings(buf.data())) {
      ASSERT_NE(s, nullptr);
      EXPECT_GE(reinterpret_cast<const BYTE*>(s), buf.data());
      EXPECT_LT(reinterpret_cast<const BYTE*>(s) + std::strlen(s), buf.data() + need);
    }
  }
}

// The lists grow between the two calls of a read: the second call fails with the new size and
// writes nothing; a third with that size succeeds.
TEST_F(SpoolerTest, ReadThatGrowsBetweenTheTwoCallsIsAskedForAgain) {
  static int added = 0;
  static DWORD returned;
  auto addPrinter = [] {
    winspool::addPrinter("Added Meanwhile " + std::to_string(++added), "Generic / Text Only", "LPT1:");
  };
  auto addMonitor = [] {
    std::string name = "Monitor Added Meanwhile " + std::to_string(++added);
    MONITOR_INFO_2A mi{S(name.c_str()), S("Windows NT x86"), S("zavimon.dll")};
    AddMonitorA(nullptr, 2, reinterpret_cast<LPBYTE>(&mi));
  };
  putSystemFile("zavimon.dll");
  struct Case {
    const char* what;
    const char* fn;
    std::function<void()> grow;
    std::function<BOOL(LPBYTE, DWORD, DWORD*)> call;
  } cases[] = {
      {"printers at level 2", "EnumPrintersA", addPrinter,
       [](LPBYTE b, DWORD cb, DWORD* need) { return EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, b, cb, need, &returned); }},
      {"printers at level 5", "EnumPrintersA", addPrinter,
       [](LPBYTE b, DWORD cb, DWORD* need) { return EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 5, b, cb, need, &returned); }},
      {"monitors at level 1", "EnumMonitorsA", addMonitor,
       [](LPBYTE b, DWORD cb, DWORD* need) { return EnumMonitorsA(nullptr, 1, b, cb, need, &returned); }},
      {"monitors at level 2", "EnumMonitorsA", addMonitor,
       [](LPBYTE b, DWORD cb, DWORD* need) { return EnumMonitorsA(nullptr, 2, b, cb, need, &returned); }},
      {"the default printer's name", "GetDefaultPrinterA",
       [] {
         std::string name = "A Default Printer With A Longer Name " + std::to_string(++added);
         winspool::addPrinter(name, "Generic / Text Only", "LPT1:");
         SetDefaultPrinterA(name.c_str());
       },
       [](LPBYTE b, DWORD cb, DWORD* need) {
         *need = cb;
         returned = 1;
         return GetDefaultPrinterA(reinterpret_cast<LPSTR>(b), need);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DWORD need = 0;
    EXPECT_FALSE(c.call(nullptr, 0, &need));
    std::vector<BYTE> buf(need + 4096, 0xAB);
    win32::faults::onCall(c.fn, c.grow);
    DWORD need2 = 0;
    SetLastError(0);
    EXPECT_FALSE(c.call(buf.data(), need, &need2));
    win32::faults::clear();
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_GT(need2, need);
    EXPECT_EQ(std::count(buf.begin(), buf.end(), 0xAB), static_cast<long>(buf.size())) << "nothing written";
    returned = 0;
    EXPECT_TRUE(c.call(buf.data(), need2, &need));
    EXPECT_GT(returned, 0u);
  }
}

TEST_F(SpoolerTest, EnumPrintersListsBothLevelsInOrder) {
  DWORD need = 0, n = 0;
  EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &need, &n);
  std::vector<BYTE> buf(need);
  ASSERT_TRUE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buf.data(), need, &need, &n));
  ASSERT_EQ(n, 2u);
  auto* p = reinterpret_cast<PRINTER_INFO_2A*>(buf.data());
  EXPECT_STREQ(p[0].pPrinterName, kHp);
  EXPECT_STREQ(p[1].pPrinterName, kLexmark);
  EXPECT_STREQ(p[1].pPortName, "LPT1:");
  EXPECT_EQ(p[0].pSecurityDescriptor, nullptr);
}

TEST_F(SpoolerTest, NoPrintersSucceedsWithAnEmptyBuffer) {
  host::reg::hive(host::reg::Root::LocalMachine)->modify([](host::reg::Key& k) {
    k.findPath(host::reg::splitPath("System\\CurrentControlSet\\Control\\Print"))->removeChild("Printers");
    return true;
  });
  DWORD need = 99, n = 99;
  EXPECT_TRUE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &need, &n));
  EXPECT_EQ(need, 0u);
  EXPECT_EQ(n, 0u);
}

// ---- error codes ----

struct ErrorCase {
  const char* what;
  std::function<BOOL()> call;
  DWORD error;
};

TEST_F(SpoolerTest, ErrorCodes) {
  putSystemFile("zavimon.dll");
  ASSERT_TRUE(addSharingMonitor());
  ASSERT_TRUE(switchPort(kLexmark, "Remote Port"));
  static DWORD need, n;
  const ErrorCase cases[] = {
      {"open an unknown printer", [] { HANDLE h; return OpenPrinterA(S("No Such Printer"), &h, nullptr); },
       ERROR_INVALID_PRINTER_NAME},
      {"enumerate level 3",
       [] { return EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 3, nullptr, 0, &need, &n); }, ERROR_INVALID_LEVEL},
      {"get level 1",
       [] {
         HANDLE h;
         OpenPrinterA(S(kHp), &h, nullptr);
         winspool::PrinterHandle o(h);
         return GetPrinterA(h, 1, nullptr, 0, &need);
       },
       ERROR_INVALID_LEVEL},
      {"set an unknown port", [] { return switchPort(kHp, "LPT9:"); }, ERROR_UNKNOWN_PORT},
      {"set a port list with an unknown part", [] { return switchPort(kHp, "LPT1:,Nowhere"); }, ERROR_UNKNOWN_PORT},
      {"add the monitor twice", [] { return addSharingMonitor(); }, ERROR_PRINT_MONITOR_ALREADY_INSTALLED},
      {"add a monitor whose DLL is missing",
       [] {
         MONITOR_INFO_2A mi{S("Other Monitor"), S("Windows NT x86"), S("missing.dll")};
         return AddMonitorA(nullptr, 2, reinterpret_cast<LPBYTE>(&mi));
       },
       ERROR_MOD_NOT_FOUND},
      {"add a monitor for another environment",
       [] {
         MONITOR_INFO_2A mi{S("Other Monitor"), S("Windows IA64"), S("zavimon.dll")};
         return AddMonitorA(nullptr, 2, reinterpret_cast<LPBYTE>(&mi));
       },
       ERROR_INVALID_ENVIRONMENT},
      {"add at level 1", [] { return AddMonitorA(nullptr, 1, nullptr); }, ERROR_INVALID_LEVEL},
      {"delete an unknown monitor", [] { return DeleteMonitorA(nullptr, S("Windows NT x86"), S("Nope")); },
       ERROR_UNKNOWN_PRINT_MONITOR},
      {"delete the monitor a printer uses",
       [] { return DeleteMonitorA(nullptr, S("Windows NT x86"), S(kMonitor)); }, ERROR_PRINT_MONITOR_IN_USE},
      {"delete the local monitor", [] { return DeleteMonitorA(nullptr, nullptr, S("Local Port")); },
       ERROR_PRINT_MONITOR_IN_USE},
      {"set an unknown default printer", [] { return SetDefaultPrinterA("Nope"); }, ERROR_INVALID_PRINTER_NAME},
      {"write without a document",
       [] {
         HANDLE h;
         OpenPrinterA(S(kHp), &h, nullptr);
         winspool::PrinterHandle o(h);
         DWORD written;
         return WritePrinter(h, S("x"), 1, &written);
       },
       ERROR_SPL_NO_STARTDOC},
      {"end a document never started",
       [] {
         HANDLE h;
         OpenPrinterA(S(kHp), &h, nullptr);
         winspool::PrinterHandle o(h);
         return EndDocPrinter(h);
       },
       ERROR_SPL_NO_STARTDOC},
      {"use a handle that was never opened", [] { return ClosePrinter(reinterpret_cast<HANDLE>(0x77)); },
       ERROR_INVALID_HANDLE},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetLastError(0);
    EXPECT_FALSE(c.call());
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_EQ(winspool::openHandleCount(), 0);
}

TEST_F(SpoolerTest, DoubleCloseFailsAndHandlesBalance) {
  HANDLE a = nullptr, b = nullptr;
  PRINTER_DEFAULTSA admin{nullptr, nullptr, PRINTER_ACCESS_ADMINISTER};
  ASSERT_TRUE(OpenPrinterA(S(kHp), &a, nullptr));
  ASSERT_TRUE(OpenPrinterA(S("lexmark optra e312"), &b, &admin));  // names ignore case
  EXPECT_NE(a, b);
  EXPECT_EQ(winspool::openHandleCount(), 2);
  EXPECT_TRUE(ClosePrinter(a));
  EXPECT_FALSE(ClosePrinter(a));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  { winspool::PrinterHandle owner(b); }
  EXPECT_EQ(winspool::openHandleCount(), 0);
}

// ---- access ----

struct AccessCase {
  WindowsVersion version;
  bool withDefaults;
  BOOL expected;
};
// Names the case in gtest's messages.
void PrintTo(const AccessCase& c, std::ostream* os) { *os << host::windowsVersionName(c.version) << (c.withDefaults ? " with defaults" : ""); }

class SpoolerAccessTest : public ::testing::TestWithParam<AccessCase> {};

TEST_P(SpoolerAccessTest, SetPrinterNeedsAdministerOnlyOnTheNtFamily) {
  testing_root::FreshRoot root(GetParam().version);
  PRINTER_DEFAULTSA admin{nullptr, nullptr, PRINTER_ACCESS_ADMINISTER};
  HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinterA(S(kHp), &h, GetParam().withDefaults ? &admin : nullptr));
  winspool::PrinterHandle owner(h);
  std::vector<BYTE> buf;
  PRINTER_INFO_2A* p = readLevel2(h, buf);
  p->pPortName = S("COM1:");
  p->pSecurityDescriptor = nullptr;
  SetLastError(0);
  EXPECT_EQ(SetPrinterA(h, 2, buf.data(), 0), GetParam().expected);
  if (!GetParam().expected) {
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  }
  EXPECT_EQ(portOf(kHp), GetParam().expected ? "COM1:" : "LPT1:");
}

INSTANTIATE_TEST_SUITE_P(Families, SpoolerAccessTest,
                         ::testing::Values(AccessCase{WindowsVersion::WinXP, true, TRUE},
                                           AccessCase{WindowsVersion::WinXP, false, FALSE},
                                           AccessCase{WindowsVersion::NT4, false, FALSE},
                                           AccessCase{WindowsVersion::Win98, false, TRUE},
                                           AccessCase{WindowsVersion::WinMe, true, TRUE}));

// ---- monitors and ports ----

TEST_F(SpoolerTest, RemotePortExistsWhileTheSharingMonitorIsInstalled) {
  setServerAddress("192.168.1.20");  // the key exists, but without "Driver" it is no monitor
  EXPECT_EQ(winspool::monitors().size(), 1u);
  DWORD error = 0;
  EXPECT_FALSE(switchPort(kHp, "Remote Port", &error));
  EXPECT_EQ(error, ERROR_UNKNOWN_PORT);

  putSystemFile("zavimon.dll");
  ASSERT_TRUE(addSharingMonitor());
  EXPECT_EQ(winspool::ports().back(), "Remote Port");
  ASSERT_TRUE(switchPort(kHp, "Remote Port"));
  EXPECT_EQ(portOf(kHp), "Remote Port");

  EXPECT_FALSE(DeleteMonitorA(nullptr, S("Windows NT x86"), S(kMonitor)));
  EXPECT_EQ(GetLastError(), ERROR_PRINT_MONITOR_IN_USE);
  EXPECT_EQ(winspool::monitors().size(), 2u);

  ASSERT_TRUE(switchPort(kHp, "LPT1:"));
  ASSERT_TRUE(DeleteMonitorA(nullptr, S("Windows NT x86"), S(kMonitor)));
  EXPECT_EQ(winspool::ports(), (std::vector<std::string>{"LPT1:", "COM1:", "FILE:"}));
  EXPECT_FALSE(DeleteMonitorA(nullptr, S("Windows NT x86"), S(kMonitor)));
  EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_PRINT_MONITOR);
}

TEST_F(SpoolerTest, MonitorListsItsDriverAndTheOlderFamilysEnvironmentIsAccepted) {
  putSystemFile("lanmon.dll");
  ASSERT_TRUE(addSharingMonitor("Windows 4.0", "lanmon.dll"));
  DWORD need = 0, n = 0;
  EnumMonitorsA(nullptr, 2, nullptr, 0, &need, &n);
  std::vector<BYTE> buf(need);
  ASSERT_TRUE(EnumMonitorsA(nullptr, 2, buf.data(), need, &need, &n));
  ASSERT_EQ(n, 2u);
  auto* m = reinterpret_cast<MONITOR_INFO_2A*>(buf.data());
  EXPECT_STREQ(m[0].pName, "Local Port");
  EXPECT_STREQ(m[1].pName, kMonitor);
  EXPECT_STREQ(m[1].pDLLName, "lanmon.dll");
}

// ---- default printer ----

TEST_F(SpoolerTest, NtFamilySetsTheDefaultThroughOrdinal202) {
  HMODULE spool = LoadLibraryA("winspool.drv");
  ASSERT_NE(spool, nullptr);
  auto setDefault = reinterpret_cast<BOOL (*)(LPCSTR)>(
      reinterpret_cast<void (*)()>(GetProcAddress(spool, MAKEINTRESOURCEA(202))));
  ASSERT_NE(setDefault, nullptr);
  EXPECT_TRUE(setDefault(kLexmark));
  FreeLibrary(spool);
  EXPECT_EQ(winspool::defaultPrinter(), kLexmark);
  char name[8];
  DWORD cch = sizeof name;
  EXPECT_FALSE(GetDefaultPrinterA(name, &cch));
  EXPECT_EQ(cch, std::strlen(kLexmark) + 1);
  // The NT family reports no default flag, and an empty name keeps the default.
  for (auto& p : winspool::printers()) EXPECT_EQ(p.attributes & PRINTER_ATTRIBUTE_DEFAULT, 0u);
  EXPECT_TRUE(SetDefaultPrinterA(""));
  EXPECT_EQ(winspool::defaultPrinter(), kLexmark);
}

TEST(SpoolerDefault, OlderFamilySetsTheDefaultByTheAttributeExclusively) {
  testing_root::FreshRoot root(WindowsVersion::Win98);
  HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinterA(S(kLexmark), &h, nullptr));
  winspool::PrinterHandle owner(h);
  DWORD need = 0;
  EXPECT_FALSE(GetPrinterA(h, 5, nullptr, 0, &need));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  std::vector<BYTE> buf(need);
  ASSERT_TRUE(GetPrinterA(h, 5, buf.data(), need, &need));
  auto* p5 = reinterpret_cast<PRINTER_INFO_5A*>(buf.data());
  EXPECT_EQ(p5->Attributes & PRINTER_ATTRIBUTE_DEFAULT, 0u);
  p5->Attributes |= PRINTER_ATTRIBUTE_DEFAULT;
  ASSERT_TRUE(SetPrinterA(h, 5, buf.data(), 0));
  EXPECT_EQ(winspool::defaultPrinter(), kLexmark);
  int defaults = 0;
  for (auto& p : winspool::printers()) defaults += (p.attributes & PRINTER_ATTRIBUTE_DEFAULT) ? 1 : 0;
  EXPECT_EQ(defaults, 1);
  // "Device" follows the default printer's port.
  ASSERT_TRUE(switchPort(kLexmark, "FILE:"));
  std::string device;
  host::reg::hive(host::reg::Root::CurrentUser)->read([&](const host::reg::Key& k) {
    const auto* v = k.findPath(host::reg::splitPath("Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows"))
                        ->value("Device");
    device = v->data.c_str();
  });
  EXPECT_EQ(device, std::string(kLexmark) + ",winspool,FILE:");
}

// ---- jobs ----

TEST_F(SpoolerTest, JobOnRemotePortKeepsTheServerAddressOfPrintTime) {
  putSystemFile("zavimon.dll");
  ASSERT_TRUE(addSharingMonitor());
  setServerAddress("192.168.1.20");
  ASSERT_TRUE(switchPort(kHp, "Remote Port"));
  HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinterA(S(kHp), &h, nullptr));
  winspool::PrinterHandle owner(h);
  DOC_INFO_1A doc{S("Test Page"), nullptr, S("RAW")};
  DWORD id = StartDocPrinterA(h, 1, reinterpret_cast<LPBYTE>(&doc));
  ASSERT_NE(id, 0u);
  setServerAddress("10.0.0.1");  // changed after the job started: the job keeps its server
  ASSERT_TRUE(StartPagePrinter(h));
  DWORD written = 0;
  ASSERT_TRUE(WritePrinter(h, S("%PDF-1.4"), 8, &written));
  EXPECT_EQ(written, 8u);
  ASSERT_TRUE(EndPagePrinter(h));
  ASSERT_TRUE(EndDocPrinter(h));

  auto jobs = winspool::jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].id, id);
  EXPECT_EQ(jobs[0].printer, kHp);
  EXPECT_EQ(jobs[0].port, "Remote Port");
  EXPECT_EQ(jobs[0].document, "Test Page");
  EXPECT_EQ(jobs[0].serverAddress, "192.168.1.20");
  EXPECT_EQ(jobs[0].status, "complete");
  EXPECT_EQ(jobs[0].pages, 1u);
  EXPECT_EQ(host::readFile(jobs[0].dataFile), "%PDF-1.4");
}

TEST_F(SpoolerTest, JobOnALocalPortHasNoServerAddressAndIdsGrow) {
  setServerAddress("192.168.1.20");
  for (int i = 0; i < 2; ++i) {
    HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterA(S(kLexmark), &h, nullptr));
    DOC_INFO_1A doc{S("Doc"), nullptr, nullptr};
    ASSERT_NE(StartDocPrinterA(h, 1, reinterpret_cast<LPBYTE>(&doc)), 0u);
    ASSERT_TRUE(ClosePrinter(h));  // closing finishes the open document
  }
  auto jobs = winspool::jobs();
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_LT(jobs[0].id, jobs[1].id);
  EXPECT_EQ(jobs[1].serverAddress, "");
  EXPECT_EQ(jobs[1].status, "complete");
  EXPECT_EQ(jobs[1].datatype, "RAW");
}

TEST_F(SpoolerTest, ADocumentNameCannotForgeTheFieldsOfItsJobRecord) {
  const std::string names[] = {"Report\nStatus=printed\nPages=99\nBytes=1", "\r[job]\rId=7", "  50% blank  ", "Tab\tand\x7f"};
  for (const std::string& name : names) {
    HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterA(S(kLexmark), &h, nullptr));
    DOC_INFO_1A doc{const_cast<LPSTR>(name.c_str()), nullptr, nullptr};
    ASSERT_NE(StartDocPrinterA(h, 1, reinterpret_cast<LPBYTE>(&doc)), 0u) << name;
    ASSERT_TRUE(ClosePrinter(h));
  }
  auto jobs = winspool::jobs();
  ASSERT_EQ(jobs.size(), std::size(names));
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    EXPECT_EQ(jobs[i].document, names[i]);
    EXPECT_EQ(jobs[i].status, "complete") << names[i];
    EXPECT_EQ(jobs[i].pages, 0u) << names[i];
    EXPECT_EQ(jobs[i].bytes, 0u) << names[i];
    EXPECT_EQ(jobs[i].printer, kLexmark);
  }
}

// ---- faults reach every call ----

TEST_F(SpoolerTest, FaultInjectionReachesEveryCall) {
  const DWORD code = 4321;
  static DWORD need, n;
  HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinterA(S(kHp), &h, nullptr));
  winspool::PrinterHandle owner(h);
  std::vector<BYTE> buf(4096);
  DOC_INFO_1A doc{S("Doc"), nullptr, nullptr};
  struct Call {
    const char* name;
    std::function<bool()> failed;  // true when the call reported failure
  };
  const Call calls[] = {
      {"EnumPrintersA", [&] { return !EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &need, &n); }},
      {"OpenPrinterA", [&] { HANDLE x; return !OpenPrinterA(S(kHp), &x, nullptr); }},
      {"GetPrinterA", [&] { return !GetPrinterA(h, 2, buf.data(), 4096, &need); }},
      {"SetPrinterA", [&] { return !SetPrinterA(h, 2, buf.data(), 0); }},
      {"ClosePrinter", [&] { return !ClosePrinter(h); }},
      {"EnumMonitorsA", [&] { return !EnumMonitorsA(nullptr, 1, nullptr, 0, &need, &n); }},
      {"AddMonitorA", [&] { return !AddMonitorA(nullptr, 2, nullptr); }},
      {"DeleteMonitorA", [&] { return !DeleteMonitorA(nullptr, nullptr, S("Local Port")); }},
      {"SetDefaultPrinterA", [&] { return !SetDefaultPrinterA(kHp); }},
      {"GetDefaultPrinterA", [&] { DWORD c = 4096; return !GetDefaultPrinterA(reinterpret_cast<LPSTR>(buf.data()), &c); }},
      {"StartDocPrinterA", [&] { return StartDocPrinterA(h, 1, reinterpret_cast<LPBYTE>(&doc)) == 0; }},
      {"StartPagePrinter", [&] { return !StartPagePrinter(h); }},
      {"WritePrinter", [&] { DWORD w; return !WritePrinter(h, buf.data(), 1, &w); }},
      {"EndPagePrinter", [&] { return !EndPagePrinter(h); }},
      {"EndDocPrinter", [&] { return !EndDocPrinter(h); }},
  };
  win32::faults::clear();
  for (const Call& c : calls) {
    SCOPED_TRACE(c.name);
    win32::faults::fail(c.name, code);
    SetLastError(0);
    EXPECT_TRUE(c.failed());
    EXPECT_EQ(GetLastError(), code);
    EXPECT_EQ(win32::faults::calls(c.name), 1);
  }
  EXPECT_EQ(winspool::openHandleCount(), 1);  // the faulted close closed nothing
}

}  // namespace
