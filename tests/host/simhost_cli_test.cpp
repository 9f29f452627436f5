// The simhost command line, run as its own process.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "host/clock.h"
#include "host/drive.h"
#include "host/files.h"
#include "host/hive.h"
#include "host_fixture.h"
#include "win32/beyond_windows.h"
#include "win32/kernel32.h"
#include "win32/process.h"
#include "win32/rasapi32.h"
#include "win32/user32.h"
#include "win32/winspool.h"

namespace {

struct CliRun {
  int status = -1;
  std::string out, err;
};

std::string drain(int fd) {
  std::string s;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  return s;
}

class SimhostCliTest : public HostRootTest {
 protected:
  void SetUp() override {
    HostRootTest::SetUp();
#ifdef SIMHOST_TOOL_PATH
    exe_ = SIMHOST_TOOL_PATH;
#else
    exe_ = std::filesystem::path(SIMHOST_BUILD_DIR) / "tools" / "simhost";
#endif
    if (!std::filesystem::exists(exe_)) GTEST_SKIP() << "simhost is not built at " << exe_;
  }
  // Runs simhost with `args` (no shell); stderr goes to a file so that neither pipe can block.
  CliRun simhost(std::vector<std::string> args) {
    CliRun r;
    int out[2];
    EXPECT_EQ(::pipe(out), 0);
    std::filesystem::path errFile = dir_ / "stderr.txt";
    pid_t pid = ::fork();
    if (pid == 0) {
      ::dup2(out[1], 1);
      int e = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(e, 2);
      ::close(out[0]);
      std::vector<char*> argv{const_cast<char*>(exe_.c_str())};
      for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(exe_.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    r.out = drain(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    host::readFileIfExists(errFile, r.err);
    return r;
  }
  std::filesystem::path exe_;
};

TEST_F(SimhostCliTest, HelpNamesEveryCommand) {
  CliRun r = simhost({"--help"});
  EXPECT_EQ(r.status, 0);
  for (const char* c : {"init", "show", "reg export", "reg import", "reg get", "reg set", "reg delete", "--windows",
                        "printers list", "printers add", "ports", "monitors", "jobs", "ras devices", "ras add-device", "ras remove-device", "ras entries",
                        "ras connections", "routes", "adapters", "processes"})
    EXPECT_NE(r.out.find(c), std::string::npos) << c;
  EXPECT_EQ(simhost({}).status, 2);
  // A bad command line names its fault, then the usage, and exits with 2.
  for (const auto& [args, says] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"frobnicate"}, "simhost: unknown command 'frobnicate'\nusage: simhost"},
           {{"jobs", "--root"}, "simhost: --root needs a folder\nusage: simhost"},
           {{"jobs", "--all"}, "simhost jobs: unknown option --all\nusage: simhost jobs"},
           {{"printers", "add"}, "simhost printers add: too few arguments\nusage: simhost printers add NAME"}}) {
    r = simhost(args);
    EXPECT_EQ(r.status, 2) << says;
    EXPECT_EQ(r.err.rfind(says, 0), 0u) << r.err;
  }
}

TEST_F(SimhostCliTest, RasDevicesAreTakenAwayByTypeOrNameAndAdded) {
  ASSERT_EQ(simhost({"init", "--windows", "98", "--force"}).status, 0);
  host::resetRoot();
  EXPECT_EQ(simhost({"ras", "devices"}).out, "vpn\tMicrosoft VPN Adapter\nmodem\tStandard 56000 bps Modem\n");
  CliRun r = simhost({"ras", "remove-device", "VPN"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "removed 1 device\n");
  EXPECT_EQ(simhost({"ras", "devices"}).out, "modem\tStandard 56000 bps Modem\n");
  r = simhost({"ras", "remove-device", "vpn"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no RAS device of that type or name: vpn"), std::string::npos) << r.err;
  ASSERT_EQ(simhost({"ras", "add-device", "vpn", "Second VPN Adapter"}).status, 0);
  ASSERT_EQ(simhost({"ras", "remove-device", "Standard 56000 bps Modem"}).status, 0);
  EXPECT_EQ(simhost({"ras", "devices"}).out, "vpn\tSecond VPN Adapter\n");
  EXPECT_EQ(simhost({"ras", "add-device", "v,pn", "X"}).status, 2);
}

TEST_F(SimhostCliTest, EmptySpoolSaysThereAreNoJobs) {
  CliRun r = simhost({"jobs"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "no print jobs\n");
}

TEST_F(SimhostCliTest, InitShowAndForce) {
  CliRun r = simhost({"init", "--windows", "me"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = simhost({"show"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("4.90.3000"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(root_.string()), std::string::npos);
  r = simhost({"init", "--windows", "nt4"});
  EXPECT_EQ(r.status, 1) << "an existing root needs --force";
  EXPECT_NE(r.err.find("--force"), std::string::npos);
  r = simhost({"init", "--windows", "NT 4.0", "--force"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(simhost({"show"}).out.find("4.0.1381"), std::string::npos);
  EXPECT_EQ(simhost({"init", "--windows", "vista", "--root", (dir_ / "other").string()}).status, 2);
  EXPECT_EQ(simhost({"init", "--root", (dir_ / "other").string()}).status, 0);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "other" / "host.ini"));
}

TEST_F(SimhostCliTest, RegSetRefusesKeysAndNamesBeyondTheRegistrysLimits) {
  ASSERT_EQ(simhost({"init"}).status, 0);
  std::string deep = "HKCU\\Software";
  for (int i = 0; i < 600; ++i) deep += "\\k";
  const std::string before = host::readFile(root_ / "registry" / "HKCU.reg");
  struct Case {
    std::string key, value, said;
  } cases[] = {
      {deep, "v", "levels deep"},
      {"HKCU\\Software\\" + std::string(256, 'n'), "v", "256 characters"},
      {"HKCU\\Software", std::string(16384, 'v'), "16384 characters"},
  };
  for (const Case& c : cases) {
    CliRun r = simhost({"reg", "set", c.key, c.value, "--sz", "x"});
    EXPECT_EQ(r.status, 1) << c.said;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
  EXPECT_EQ(host::readFile(root_ / "registry" / "HKCU.reg"), before);
}

TEST_F(SimhostCliTest, ForceReplacesOnlyASimulatedPc) {
  // A folder that is no simulated PC (say, the home folder) is never emptied.
  const std::filesystem::path home = dir_ / "home";
  std::filesystem::create_directories(home / "Documents");
  host::atomicWrite(home / "Documents" / "thesis.txt", "mine");
  for (const std::string& given : {home.string(), home.string() + "/", home.string() + "/."}) {
    CliRun r = simhost({"init", "--force", "--root", given});
    EXPECT_EQ(r.status, 1) << given;
    EXPECT_NE(r.err.find("holds no simulated PC"), std::string::npos) << r.err;
    EXPECT_EQ(host::readFile(home / "Documents" / "thesis.txt"), "mine");
    EXPECT_FALSE(std::filesystem::exists(home / "host.ini"));
  }
  // A simulated PC named with a trailing "/" or "." is created and replaced in place.
  const std::filesystem::path pc = dir_ / "pc";
  for (const std::string& given : {pc.string() + "/", pc.string() + "/."}) {
    std::error_code ec;
    std::filesystem::remove_all(pc, ec);
    CliRun r = simhost({"init", "--windows", "98", "--root", given});
    ASSERT_EQ(r.status, 0) << given << r.err;
    r = simhost({"init", "--windows", "2000", "--force", "--root", given});
    ASSERT_EQ(r.status, 0) << given << r.err;
    EXPECT_NE(host::readFile(pc / "host.ini").find("Major=5"), std::string::npos) << given;
    for (auto& e : std::filesystem::directory_iterator(dir_))
      EXPECT_EQ(e.path().filename().string().find(".seed-"), std::string::npos) << e.path();
  }
}

TEST_F(SimhostCliTest, RegSetGetExportImport) {
  ASSERT_EQ(simhost({"reg", "set", "HKCU\\Software\\Tavo\\Tunvia", "DefaultEntry", "--sz", "Office \"VPN\""}).status, 0);
  ASSERT_EQ(simhost({"reg", "set", "HKCU\\Software\\Tavo\\Tunvia", "ShowMessageFirstDial", "--dword", "0x0"}).status, 0);
  ASSERT_EQ(simhost({"reg", "set", "HKCU\\RemoteAccess\\Profile\\Office", "RedialWait", "--binary", "2c,01"}).status, 0);
  EXPECT_EQ(simhost({"reg", "set", "HKCU\\x", "v", "--dword", "ten"}).status, 2);
  EXPECT_EQ(simhost({"reg", "set", "HKCU\\x", "v", "1"}).status, 2) << "the type is required";

  CliRun r = simhost({"reg", "get", "hkcu\\software\\tavo\\tunvia", "defaultentry"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Office \"VPN\"\n");
  r = simhost({"reg", "get", "HKCU\\RemoteAccess\\Profile\\Office", "RedialWait"});
  EXPECT_EQ(r.out, "2c,01\n");
  r = simhost({"reg", "get", "HKCU\\Software\\Tavo\\Tunvia"});
  EXPECT_EQ(r.out, "DefaultEntry\tREG_SZ\tOffice \"VPN\"\nShowMessageFirstDial\tREG_DWORD\t0\n");
  EXPECT_EQ(simhost({"reg", "get", "HKCU\\Software\\Nope"}).status, 1);
  EXPECT_EQ(simhost({"reg", "get", "HKCU\\Software\\Tavo\\Tunvia", "Nope"}).status, 1);

  auto exported = dir_ / "hkcu.reg";
  ASSERT_EQ(simhost({"reg", "export", "HKCU", exported.string()}).status, 0);
  EXPECT_EQ(host::readFile(exported), host::readFile(hivePath("HKCU.reg")));

  host::atomicWrite(dir_ / "change.reg",
                    "REGEDIT4\n\n[-HKEY_CURRENT_USER\\RemoteAccess\\Profile\\Office]\n\n"
                    "[HKEY_CURRENT_USER\\Software\\Tavo\\Tunvia]\n\"DefaultEntry\"=-\n\"New\"=dword:00000002\n");
  r = simhost({"reg", "import", (dir_ / "change.reg").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  r = simhost({"reg", "get", "HKCU\\Software\\Tavo\\Tunvia"});
  EXPECT_EQ(r.out, "ShowMessageFirstDial\tREG_DWORD\t0\nNew\tREG_DWORD\t2\n");
  EXPECT_EQ(simhost({"reg", "get", "HKCU\\RemoteAccess\\Profile\\Office"}).status, 1);

  std::string before = host::readFile(hivePath("HKCU.reg"));
  host::atomicWrite(dir_ / "bad.reg", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"ok\"=\"1\"\n\"bad\"=dword:zz\n");
  r = simhost({"reg", "import", (dir_ / "bad.reg").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("bad.reg:4:"), std::string::npos) << r.err;
  EXPECT_EQ(host::readFile(hivePath("HKCU.reg")), before) << "a bad file changes nothing";

  ASSERT_EQ(simhost({"reg", "delete", "HKCU\\Software\\Tavo\\Tunvia", "New"}).status, 0);
  ASSERT_EQ(simhost({"reg", "delete", "HKCU\\Software\\Tavo"}).status, 0);
  EXPECT_EQ(simhost({"reg", "get", "HKCU\\Software\\Tavo"}).status, 1);
}


// Sets up a PC of each family with simhost, changes it through the API the programs call, and
// reads every change back through simhost's inspect commands.
TEST_F(SimhostCliTest, InspectsAPcOfEitherFamily) {
  const char* const kMonitor = "Printer Sharing Port Monitor";
  for (const char* version : {"98", "xp"}) {
    SCOPED_TRACE(version);
    ASSERT_EQ(simhost({"init", "--windows", version, "--force"}).status, 0);
    host::resetRoot();
    const bool nt = std::string(version) == "xp";

    // Printers: one added by simhost, the print-sharing monitor installed through the API, a
    // job printed to its port with the server address of print time.
    CliRun r = simhost({"printers", "add", "Office Laser", "--driver", "Generic / Text Only", "--port", "FILE:"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string dll = nt ? "zavimon.dll" : "lanmon.dll";
    host::drive::Resolved sys = host::drive::resolve(host::drive::systemDirectory() + "\\" + dll);
    host::atomicWrite(sys.host, "SIMHOST-MODULE 1\n");
    std::string env = nt ? "Windows NT x86" : "Windows 4.0";
    MONITOR_INFO_2A mi{const_cast<LPSTR>(kMonitor), env.data(), dll.data()};
    ASSERT_TRUE(AddMonitorA(nullptr, 2, reinterpret_cast<LPBYTE>(&mi)));
    host::reg::hive(host::reg::Root::LocalMachine)->modify([&](host::reg::Key& k) {
      k.createPath(host::reg::splitPath(std::string("System\\CurrentControlSet\\Control\\Print\\Monitors\\") +
                                        kMonitor))
          .set("Server Address", host::reg::kSz, host::reg::szData("192.168.1.77"));
      return true;
    });
    PRINTER_DEFAULTSA admin{nullptr, nullptr, PRINTER_ACCESS_ADMINISTER | PRINTER_ACCESS_USE};
    HANDLE h = nullptr;
    char printer[] = "Office Laser";
    ASSERT_TRUE(OpenPrinterA(printer, &h, &admin));
    winspool::PrinterHandle owner(h);
    PRINTER_INFO_5A five{printer, const_cast<LPSTR>("Remote Port"), PRINTER_ATTRIBUTE_LOCAL, 15000, 45000};
    ASSERT_TRUE(SetPrinterA(h, 5, reinterpret_cast<LPBYTE>(&five), 0));
    DOC_INFO_1A doc{const_cast<LPSTR>("Test Page"), nullptr, nullptr};
    DWORD job = StartDocPrinterA(h, 1, reinterpret_cast<LPBYTE>(&doc));
    ASSERT_NE(job, 0u);
    DWORD written = 0;
    ASSERT_TRUE(WritePrinter(h, const_cast<char*>("%PDF-"), 5, &written));
    ASSERT_TRUE(EndDocPrinter(h));
    owner.reset();

    r = simhost({"printers", "list"});
    EXPECT_NE(r.out.find("* HP LaserJet 4050 Series PCL\tLPT1:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  Office Laser\tRemote Port\tGeneric / Text Only\n"), std::string::npos) << r.out;
    EXPECT_EQ(simhost({"ports"}).out, "LPT1:\nCOM1:\nFILE:\nRemote Port\n");
    EXPECT_EQ(simhost({"monitors"}).out, "Local Port\tlocalspl.dll\n" + std::string(kMonitor) + "\t" + dll + "\n");
    r = simhost({"jobs"});
    EXPECT_EQ(r.out.rfind(std::to_string(job) + "\tOffice Laser\tRemote Port\tTest Page\tcomplete\t0 page(s)\t5 bytes"
                          "\tserver 192.168.1.77\t", 0),
              0u)
        << r.out;

    // Network: a route added through the command interpreter, a dial-up adapter while a
    // connection is up, and both starts in the process log.
    host::iniSet("adapters", "adapter1", "eth0,LAN Card,192.168.1.23,255.255.255.0,192.168.1.1");
    ASSERT_GT(WinExec("command.com /c route add 172.16.0.0 MASK 255.255.0.0 192.168.1.1 METRIC 2", SW_HIDE), 31u);
    EXPECT_LT(WinExec("notepad.exe", SW_SHOW), 32u);
    r = simhost({"routes"});
    EXPECT_NE(r.out.find("172.16.0.0       255.255.0.0      192.168.1.1      192.168.1.23     2\n"), std::string::npos)
        << r.out;
    RASDIALPARAMSA p{};
    p.dwSize = sizeof p;
    std::strcpy(p.szEntryName, "Dial-up ISP");
    HRASCONN conn = 0;
    host::Clock& clock = host::Clock::instance();
    const bool wasVirtual = clock.isVirtual();
    clock.useVirtual();  // the dial's three seconds cost no real time
    DWORD dialed = RasDialA(nullptr, nullptr, &p, 0, nullptr, &conn);
    if (!wasVirtual) clock.useReal();
    ASSERT_EQ(dialed, 0u);
    r = simhost({"adapters"});
    EXPECT_NE(r.out.find("\teth0\tLAN Card\n\t192.168.1.23\t255.255.255.0\n\tgateway 192.168.1.1\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("PPP/SLIP"), std::string::npos) << r.out;
    r = simhost({"ras", "connections"});
    EXPECT_NE(r.out.find("\tDial-up ISP\tmodem\tStandard 56000 bps Modem\tstate 8192 (connected)\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(RasHangUpA(conn), 0u);
    EXPECT_EQ(simhost({"ras", "connections"}).out, "");
    EXPECT_EQ(simhost({"processes"}).out,
              "ok\troute added\tcommand.com /c route add 172.16.0.0 MASK 255.255.0.0 192.168.1.1 METRIC 2\n"
              "error 2\t-\tnotepad.exe\n");
    // Every inspect command refuses extra words.
    for (const char* c : {"ports", "monitors", "jobs", "routes", "adapters", "processes"})
      EXPECT_EQ(simhost({c, "extra"}).status, 2) << c;
  }
}

}  // namespace
