// Programs started, the shell's execute calls and HTML Help: what runs, what is refused,
// what is logged.
#include <functional>
#include <vector>

#include "host/launcher.h"
#include "host/net.h"
#include "net_fixture.h"
#include "win32/beyond_windows.h"
#include "win32/htmlhelp.h"
#include "win32/kernel32.h"
#include "win32/modules.h"
#include "win32/process.h"
#include "win32/shell32.h"
#include "win32/user32.h"

namespace {
bool hasRoute(std::uint32_t dest, std::uint32_t mask, std::uint32_t hop, std::uint32_t metric) {
  for (const host::net::Route& r : host::net::routes()) {
    if (r.dest == dest && r.mask == mask && r.nextHop == hop && r.metric == metric) return true;
  }
  return false;
}
}  // namespace

class LauncherTest : public NetRootTest {
 protected:
  void SetUp() override {
    NetRootTest::SetUp();
    host::iniSet("adapters", "adapter1", "eth0,Intel(R) PRO/100 Network Connection,192.168.1.23,255.255.255.0,192.168.1.1");
    host::net::setPppAdapter(0, 0x0A000005);  // 10.0.0.5
  }
  void TearDown() override {
    host::setRasDialer(nullptr);
    host::unregisterRundllEntry("shell32.dll", "SHHelpShortcuts_RunDLL");
    NetRootTest::TearDown();
  }
};

TEST_F(LauncherTest, RouteCommandIsParsedStrictly) {
  struct Case {
    const char* line;
    bool added;
  } cases[] = {
      {"command.com /c route add 192.168.1.0 MASK 255.255.255.0 10.0.0.5 METRIC 1", true},
      {"command.com /c route add 192.168.1.0 MASK 255.255.255.0 192.168.1.23 METRIC 2", true},
      {"COMMAND.COM /C ROUTE ADD 172.16.0.0 mask 255.255.0.0 10.0.0.5 metric 9999", true},
      {"command.com /c route add 172.17.0.0 MASK 255.255.0.0 10.0.0.5", true},
      {"command.com /c route add 172.18.0.0 MASK 255.255.0.0 10.0.0.5 METRIC 0", false},
      {"command.com /c route add 172.18.0.0 MASK 255.255.0.0 10.0.0.5 METRIC 10000", false},
      {"command.com /c route add 172.18.0.0 MASK 255.255.0.0 10.0.0.5 METRIC 01", false},
      {"command.com /c route add 172.18.0.1 MASK 255.255.0.0 10.0.0.5 METRIC 1", false},  // bits outside the mask
      {"command.com /c route add 172.18.0.0 MASK 255.255.0.0 10.9.9.9 METRIC 1", false},  // gateway unreachable
      {"command.com /c route add 172.18.0.0 MASK 255.255.0.0 10.0.0.5 METRIC 1 IF 2", false},
      {"command.com /c route add 172.18.0.0 MASK 255.255.0.0 10.0.0.5 METRIC 1 & del C:\\x", false},
      {"command.com /c route add 172.18.0.0 255.255.0.0 10.0.0.5 METRIC 1", false},
      {"command.com /c route add 172.18.0 MASK 255.255.0.0 10.0.0.5 METRIC 1", false},
      {"command.com /c route add 172.18.0.0 MASK 255.255.0.0 010.0.0.5 METRIC 1", false},
      {"command.com /c route delete 192.168.1.0", false},
      {"command.com /c route -p add 172.18.0.0 MASK 255.255.0.0 10.0.0.5", false},
      {"command.com /c rm -rf /", false},
      {"command.com route add 172.18.0.0 MASK 255.255.0.0 10.0.0.5", false},
  };
  size_t before = host::net::routes().size();
  size_t added = 0;
  for (const Case& c : cases) {
    EXPECT_GT(WinExec(c.line, SW_HIDE), 31u) << c.line;  // the interpreter always starts
    added += c.added;
    EXPECT_EQ(host::net::routes().size(), before + added) << c.line;
  }
  EXPECT_TRUE(hasRoute(0xC0A80100, 0xFFFFFF00, 0x0A000005, 1));
  EXPECT_TRUE(hasRoute(0xC0A80100, 0xFFFFFF00, 0xC0A80117, 2));
  EXPECT_TRUE(hasRoute(0xAC110000, 0xFFFF0000, 0x0A000005, 1));  // metric 1 by default
  // The same route again is refused; nothing is duplicated.
  WinExec(cases[0].line, SW_HIDE);
  EXPECT_EQ(host::net::routes().size(), before + added);
  // Every start is in the log, in order, with its command line and show command.
  std::vector<host::ProcessLogEntry> log = host::processLog();
  ASSERT_EQ(log.size(), std::size(cases) + 1);
  EXPECT_EQ(log[0].commandLine, cases[0].line);
  EXPECT_EQ(log[0].note, "route added");
  EXPECT_EQ(log[0].showCommand, SW_HIDE);
  EXPECT_EQ(log[0].result, "ok");
  EXPECT_EQ(log[8].note, "route rejected: no interface reaches the gateway");
}

TEST_F(LauncherTest, UnknownProgramsFail) {
  const char* lines[] = {"notepad.exe C:\\x.txt", "C:\\Program Files\\Tavo\\Pravon\\Pravon.exe", "\"C:\\evil\\route.exe\" add",
                         "/bin/sh -c true", "", "sh"};
  for (const char* line : lines) {
    SetLastError(0);
    EXPECT_EQ(WinExec(line, SW_SHOWNORMAL), static_cast<UINT>(ERROR_FILE_NOT_FOUND)) << line;
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND) << line;
  }
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  char cmd[] = "calc.exe";
  EXPECT_FALSE(CreateProcessA(nullptr, cmd, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(host::processLog().back().result, "error 2");
}

TEST_F(LauncherTest, ProgramsByPathInTheSystemFolder) {
  EXPECT_GT(WinExec("C:\\WINDOWS\\system32\\command.com /c route add 172.20.0.0 MASK 255.255.0.0 10.0.0.5 METRIC 1",
                    SW_HIDE),
            31u);
  EXPECT_TRUE(hasRoute(0xAC140000, 0xFFFF0000, 0x0A000005, 1));
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION pi{};
  char cmd[] = "command.com /c route add 172.21.0.0 MASK 255.255.0.0 10.0.0.5 METRIC 1";
  ASSERT_TRUE(CreateProcessA(nullptr, cmd, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(CloseHandle(pi.hProcess));
  EXPECT_TRUE(CloseHandle(pi.hThread));
  EXPECT_TRUE(hasRoute(0xAC150000, 0xFFFF0000, 0x0A000005, 1));
  EXPECT_EQ(host::processLog().back().showCommand, SW_HIDE);
}

TEST_F(LauncherTest, RasphoneDialsThroughTheRegisteredDialer) {
  EXPECT_EQ(WinExec("rasphone.exe -d \"Office VPN\"", SW_SHOWNORMAL), static_cast<UINT>(ERROR_FILE_NOT_FOUND));
  std::vector<std::string> dialed;
  host::setRasDialer([&](const std::string& entry) {
    dialed.push_back(entry);
    return 0u;
  });
  EXPECT_GT(WinExec("rasphone.exe -d \"Office VPN\"", SW_SHOWNORMAL), 31u);
  EXPECT_GT(WinExec("rasphone.exe", SW_SHOWNORMAL), 31u);  // opens nothing
  EXPECT_GT(WinExec("RASPHONE -d Plain", SW_SHOWNORMAL), 31u);
  EXPECT_EQ(dialed, (std::vector<std::string>{"Office VPN", "Plain"}));
  // A dial the program cannot make is its own error, not a failed start.
  host::setRasDialer([](const std::string&) { return 623u; });
  EXPECT_GT(WinExec("rasphone.exe -d \"Nope\"", SW_SHOWNORMAL), 31u);
  EXPECT_EQ(host::processLog().back().result, "ok");
  EXPECT_EQ(host::processLog().back().note, "rasphone dial failed: error 623");
}

TEST_F(LauncherTest, AddPrinterWizardThroughShellExecuteEx) {
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  info.lpVerb = "open";
  info.lpFile = "rundll32.exe";
  info.lpParameters = "shell32.dll,SHHelpShortcuts_RunDLL AddPrinter";
  info.nShow = SW_SHOWDEFAULT;
  EXPECT_FALSE(ShellExecuteExA(&info));  // nothing registered: the start fails cleanly
  EXPECT_EQ(reinterpret_cast<INT_PTR>(info.hInstApp), SE_ERR_FNF);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

  std::vector<std::string> calls;
  host::registerRundllEntry("shell32.dll", "SHHelpShortcuts_RunDLL", [&](const std::string& args) {
    calls.push_back(args);
    return 0u;
  });
  EXPECT_TRUE(ShellExecuteExA(&info));
  EXPECT_GT(reinterpret_cast<INT_PTR>(info.hInstApp), 32);
  EXPECT_EQ(calls, std::vector<std::string>{"AddPrinter"});
  EXPECT_EQ(host::processLog().back().commandLine, "rundll32.exe shell32.dll,SHHelpShortcuts_RunDLL AddPrinter");
  EXPECT_EQ(host::processLog().back().showCommand, SW_SHOWDEFAULT);
  info.cbSize = 10;
  EXPECT_FALSE(ShellExecuteExA(&info));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(LauncherTest, ShellOpensOnlyWebAddresses) {
  struct Case {
    const char* verb;
    const char* file;
    INT_PTR result;
  } cases[] = {
      {"open", "https://www.example.com/tunvia", 42},
      {nullptr, "http://example.com", 42},
      {"OPEN", "HTTP://EXAMPLE.COM", 42},
      {"open", "C:\\Program Files\\Tavo\\Tunvia\\Tunvia.chm", SE_ERR_ACCESSDENIED},
      {"open", "file:///etc/passwd", SE_ERR_ACCESSDENIED},
      {"open", "javascript:alert(1)", SE_ERR_ACCESSDENIED},
      {"print", "https://example.com", SE_ERR_ACCESSDENIED},
      {"open", "C:\\WINDOWS", SE_ERR_ACCESSDENIED},
      {"open", "unknown.exe", SE_ERR_FNF},
      {"open", "", SE_ERR_FNF},
  };
  for (const Case& c : cases) {
    INT_PTR r = reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, c.verb, c.file, nullptr, nullptr, SW_SHOW));
    if (c.result > 32) {
      EXPECT_GT(r, 32) << c.file;
    } else {
      EXPECT_EQ(r, c.result) << c.file;
    }
  }
  std::vector<win32::ShellRequest> log = win32::shellLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].target, "https://www.example.com/tunvia");
  EXPECT_EQ(log[0].outcome, "recorded");  // headless
}

TEST_F(LauncherTest, FaultsReachEveryCall) {
  const DWORD code = ERROR_NOT_ENOUGH_MEMORY;  // 8: below 32, so WinExec and the shell return it too
  static char routeLine[] = "command.com /c route add 172.30.0.0 MASK 255.255.0.0 10.0.0.5 METRIC 1";
  struct Case {
    const char* fn;
    std::function<bool()> failed;  // true when the call reported the fault
  } cases[] = {
      {"WinExec", [] { return WinExec(routeLine, SW_HIDE) == code; }},
      {"CreateProcessA",
       [] {
         STARTUPINFOA si{};
         si.cb = sizeof si;
         PROCESS_INFORMATION pi{};
         return !CreateProcessA(nullptr, routeLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
       }},
      {"ShellExecuteA",
       [] {
         return reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", "http://example.com", nullptr, nullptr,
                                                        SW_SHOW)) == static_cast<INT_PTR>(code);
       }},
      {"ShellExecuteExA",
       [] {
         SHELLEXECUTEINFOA info{};
         info.cbSize = sizeof info;
         info.lpFile = "command.com";
         info.lpParameters = routeLine + 12;
         return !ShellExecuteExA(&info) && reinterpret_cast<INT_PTR>(info.hInstApp) == static_cast<INT_PTR>(code);
       }},
      {"HtmlHelpA", [] { return HtmlHelpA(nullptr, "C:\\x.chm", HH_HELP_CONTEXT, 2) == nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fn);
    win32::faults::fail(c.fn, code);
    SetLastError(0);
    EXPECT_TRUE(c.failed());
    EXPECT_EQ(GetLastError(), code);
    EXPECT_EQ(win32::faults::calls(c.fn), 1);
  }
  // Nothing ran, nothing was opened or recorded.
  EXPECT_TRUE(host::processLog().empty());
  EXPECT_TRUE(win32::shellLog().empty());
  EXPECT_TRUE(win32::helpLog().empty());
  EXPECT_FALSE(hasRoute(0xAC1E0000, 0xFFFF0000, 0x0A000005, 1));
}

TEST_F(LauncherTest, HtmlHelpIsRecorded) {
  HMODULE hh = LoadLibraryA("hhctrl.ocx");
  ASSERT_NE(hh, nullptr);
  auto help = win32::procAs<HTMLHELPPROCA>(GetProcAddress(hh, MAKEINTRESOURCEA(HTMLHELP_ORDINAL_A)));
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help(nullptr, "C:\\Program Files\\Tavo\\Tunvia\\Tunvia.chm", HH_HELP_CONTEXT, 2), nullptr);
  EXPECT_EQ(help(nullptr, "C:\\Program Files\\Tavo\\Tunvia\\Tunvia.chm", HH_HELP_CONTEXT, 7), nullptr);
  std::vector<win32::HelpRequest> log = win32::helpLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].command, HH_HELP_CONTEXT);
  EXPECT_EQ(log[0].data, "2");
  EXPECT_EQ(log[1].data, "7");
  EXPECT_EQ(log[1].file, "C:\\Program Files\\Tavo\\Tunvia\\Tunvia.chm");
  FreeLibrary(hh);
}

TEST(CommandLine, SplitsAsWindows) {
  struct Case {
    const char* text;
    std::vector<std::string> args;
  } cases[] = {
      {"-d \"Office VPN\"", {"-d", "Office VPN"}},
      {"a  b\tc", {"a", "b", "c"}},
      {"\"a\\\"b\"", {"a\"b"}},
      {"a\\\\b", {"a\\\\b"}},
      {"\"\"", {""}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(host::splitCommandLine(c.text), c.args) << c.text;
}
