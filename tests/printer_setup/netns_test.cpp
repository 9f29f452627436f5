// The wizard on a LAN of network namespaces: the PC in one, three fake print-sharing servers in
// three others, all joined to one bridge by veth pairs, so the discovery broadcasts cross a
// real link. Needs root (creating namespaces); skips otherwise. Everything it makes is named
// after this process and removed at the end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "pravon_fixture.h"
#include "zavi_peer.h"

namespace pravon_test {
namespace {

namespace fs = std::filesystem;

int ip(const std::vector<std::string>& args) {
  ChildProcess p("ip", args);
  return p.started() ? p.wait(10000) : -1;
}

struct Server {
  std::string ns, address, printer, modelCode, model;
};

// The bridge namespace, the PC's namespace and one per server.
class Lan {
 public:
  Lan() : prefix_("p2-" + std::to_string(::getpid()) + "-") {}
  ~Lan() {
    servers_.clear();  // end the servers before their namespaces go
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) ip({"netns", "del", *it});
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

  std::string name(const std::string& what) const { return prefix_ + what; }

  // Makes the LAN; false (with the reason) when this machine does not allow it.
  bool build(const std::vector<Server>& servers, std::string& why) {
    if (::geteuid() != 0) {
      why = "needs root to create network namespaces";
      return false;
    }
    for (const std::string& ns : {name("lan"), name("pc")}) {
      if (!addNamespace(ns, why)) return false;
    }
    if (!run({"-n", name("lan"), "link", "add", "br0", "type", "bridge"}, why) ||
        !run({"-n", name("lan"), "link", "set", "br0", "up"}, why))
      return false;
    if (!attach(name("pc"), "pc0", "10.77.0.1", why) ||
        !run({"-n", name("pc"), "route", "add", "default", "dev", "eth0"}, why))
      return false;
    int port = 1;
    for (const Server& s : servers) {
      if (!addNamespace(name(s.ns), why) || !attach(name(s.ns), "s" + std::to_string(port++), s.address, why))
        return false;
    }
    return true;
  }

  // Starts the fake servers, each in its namespace, and waits until each listens.
  bool startServers(const std::vector<Server>& servers, std::string& why) {
    dir_ = simhost::testing::makeTempDir("pravon-netns");
    for (const Server& s : servers) {
      const std::string portFile = (dir_ / (s.ns + ".port")).string();
      servers_.push_back(std::make_unique<ChildProcess>(
          "ip", std::vector<std::string>{"netns", "exec", name(s.ns), FAKE_ZAVI_SERVER, "--port", "9999",
                                         "--model-code", s.modelCode, "--printer", s.printer, "--model", s.model,
                                         "--port-file", portFile}));
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!fs::exists(portFile)) {
        if (!servers_.back()->running() || std::chrono::steady_clock::now() > deadline) {
          why = "the fake server in " + s.ns + " did not start";
          return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
    return true;
  }

 private:
  bool run(const std::vector<std::string>& args, std::string& why) {
    if (ip(args) == 0) return true;
    why = "ip";
    for (const std::string& a : args) why += " " + a;
    why += " failed";
    return false;
  }
  bool addNamespace(const std::string& ns, std::string& why) {
    if (!run({"netns", "add", ns}, why)) return false;
    made_.push_back(ns);
    return run({"-n", ns, "link", "set", "lo", "up"}, why);
  }
  // A veth pair: `port` on the bridge, eth0 with `address`/24 in `ns`.
  bool attach(const std::string& ns, const std::string& port, const std::string& address, std::string& why) {
    return run({"-n", name("lan"), "link", "add", port, "type", "veth", "peer", "name", "eth0", "netns", ns}, why) &&
           run({"-n", name("lan"), "link", "set", port, "master", "br0"}, why) &&
           run({"-n", name("lan"), "link", "set", port, "up"}, why) &&
           run({"-n", ns, "addr", "add", address + "/24", "dev", "eth0"}, why) &&
           run({"-n", ns, "link", "set", "eth0", "up"}, why);
  }

  std::string prefix_;
  std::vector<std::string> made_;
  std::vector<std::unique_ptr<ChildProcess>> servers_;
  fs::path dir_;
};

const std::vector<Server> kServers = {
    {"s1", "10.77.0.11", "", "0x00010000", ""},
    {"s2", "10.77.0.12", "Epson LQ-300", "0x00020000", ""},
    {"s3", "10.77.0.13", "HP DeskJet 840C", "0x00030000", "KR500"},
};

class NetworkTest : public PravonTest {
 protected:
  // The LAN with the three servers, the wizard on the PC's namespace, and the search page
  // once every server has been filed. Skips the test when this machine cannot make the LAN.
  void searchOnLan() {
    std::string why;
    if (!lan_.build(kServers, why)) GTEST_SKIP() << "network test skipped: " << why;
    ASSERT_TRUE(lan_.startServers(kServers, why)) << why;
    host::iniSet("winsock", "RedirectSends", "");  // the broadcasts go onto the LAN
    setAdapters({{"10.77.0.1", "255.255.255.0"}});
    const std::string pcNamespace = "/run/netns/" + lan_.name("pc");
    startWizard([pcNamespace] {
      // The UI thread, and so the socket and the receive thread it makes, live on the PC's LAN.
      const int fd = ::open(pcNamespace.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0 || ::setns(fd, CLONE_NEWNET) != 0) throw std::runtime_error("cannot enter " + pcNamespace);
      ::close(fd);
    });
    ASSERT_TRUE(shown("MainForm")) << app().failure();
    click("MainForm", "BtnNext");
    ASSERT_TRUE(waitForServers(3)) << "filed: " << filedServers().size();
  }

  Lan lan_;
};

TEST_F(NetworkTest, SearchPageFilesEveryServerOnTheLanFromRealBroadcasts) {
  searchOnLan();
  if (IsSkipped() || HasFatalFailure()) return;

  std::vector<std::string> filed = filedServers();
  std::sort(filed.begin(), filed.end());
  EXPECT_EQ(filed, (std::vector<std::string>{"10.77.0.11", "10.77.0.12", "10.77.0.13"}));
  ui.runFor(1000);
  const std::string shownIP = caption("ZaviWizard", "LblIP");
  EXPECT_TRUE(shownIP == "10.77.0.12" || shownIP == "10.77.0.13") << shownIP;
  EXPECT_NE(caption("ZaviWizard", "LblPrinter"), "");
  EXPECT_EQ(caption("ZaviWizard", "LblProduct"), shownIP == "10.77.0.12" ? "KR310" : "KR500");
  EXPECT_FALSE(visible("ZaviWizard", "SB_ERROR"));
  click("ZaviWizard", "Button1");
  EXPECT_TRUE(wizardEnded());
}

TEST_F(NetworkTest, ServerListShowsEveryServerPrintersFirstAndRefreshAsksTheLanAgain) {
  searchOnLan();
  if (IsSkipped() || HasFatalFailure()) return;
  click("ZaviWizard", "BtnMore");
  ui.runFor(1000);
  auto addresses = [this] {
    std::vector<std::string> out;
    for (const std::string& row : ui.list(ui.control("BrowZaviForm", "ListView"), "Rows")) {
      const std::size_t a = row.find('\t', row.find('\t') + 1) + 1;
      out.push_back(row.substr(a, row.find('\t', a) - a));
    }
    return out;
  };
  std::vector<std::string> rows = addresses();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2], "10.77.0.11") << "the server without a printer comes last";
  EXPECT_EQ(caption("BrowZaviForm", "LblZAVI"), "3");

  click("BrowZaviForm", "BtnBrowse");
  EXPECT_TRUE(addresses().empty());
  ASSERT_TRUE(waitForServers(3)) << "the servers answer the new request: " << filedServers().size();
  ui.runFor(1000);
  EXPECT_EQ(addresses().size(), 3u);
  // Nothing was on display on the search page: the first server to answer keeps the focus.
  const std::string first = filedServers().at(0);
  click("BrowZaviForm", "BtnSet");
  EXPECT_EQ(caption("ZaviWizard", "LblIP"), first);
  click("ZaviWizard", "Button1");
  EXPECT_TRUE(wizardEnded());
}

}  // namespace
}  // namespace pravon_test
