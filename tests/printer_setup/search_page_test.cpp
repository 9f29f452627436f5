// The server search page on the headless desktop and the virtual clock: which server a tick
// shows, the subnet mark, the not-found panel and the 301 working ticks of one arming. Replies
// are filed straight into the table (as the receive thread files them) or sent as real
// datagrams over loopback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pravon_fixture.h"
#include "printer_setup/Zaviwiz.h"
#include "printer_setup/discovery.h"
#include "vcl/controls.h"
#include "win32/faults.h"
#include "win32/winsock.h"
#include "win32/winsock_host.h"
#include "zavi_peer.h"

namespace pravon_test {
namespace {

class SearchPage : public PravonTest {
 protected:
  void openSearchPage() {
    startToStartPage();
    click("MainForm", "BtnNext");
    ASSERT_TRUE(shown("ZaviWizard"));
  }
  // One timer tick of the page (its interval is one second).
  void tick() { ui.runFor(1000); }
  std::string shownIP() { return caption("ZaviWizard", "LblIP"); }
  bool notFound() { return visible("ZaviWizard", "PanelNotFound"); }
  bool red() { return ui.integer(ui.control("ZaviWizard", "LblIP"), "Font.Color") == vcl::clRed; }
  bool warning() { return visible("ZaviWizard", "SB_ERROR"); }
};

TEST_F(SearchPage, FreshVisitIsSearchingUntilTheFirstTick) {
  openSearchPage();
  EXPECT_EQ(shownIP(), "");
  EXPECT_FALSE(enabled("ZaviWizard", "BtnNext"));
  EXPECT_FALSE(notFound());
  EXPECT_EQ(ui.text(ui.form("ZaviWizard")), "Driver Installation ");
}

TEST_F(SearchPage, NoReplyShowsNotFoundAndALateReplyReplacesIt) {
  openSearchPage();
  tick();
  EXPECT_TRUE(notFound());
  EXPECT_FALSE(enabled("ZaviWizard", "BtnNext"));

  ASSERT_TRUE(sendFrom("127.0.0.5", replyDatagram(0x00020000, "HP LaserJet 1100", "ignored")));
  ASSERT_TRUE(waitForServers(1));
  tick();
  EXPECT_FALSE(notFound());
  EXPECT_EQ(shownIP(), "127.0.0.5");
  EXPECT_EQ(caption("ZaviWizard", "LblProduct"), "KR310");
  EXPECT_EQ(caption("ZaviWizard", "LblPrinter"), "HP LaserJet 1100");
  EXPECT_TRUE(enabled("ZaviWizard", "BtnNext"));
  EXPECT_EQ(ui.text(ui.form("ZaviWizard"), "ActiveControl"), "BtnNext");
}

TEST_F(SearchPage, OwnRequestsAndForeignDatagramsFileNothing) {
  openSearchPage();  // the page's own broadcasts came back to its port
  ASSERT_TRUE(sendFrom("127.0.0.6", {13, 22, 31, 0, 0, 0, 1, 0}));
  tick();
  EXPECT_TRUE(filedServers().empty());
  EXPECT_TRUE(notFound());
}

// Servers filed before each tick, and the address that tick shows ("" = not found).
struct Step {
  std::vector<std::pair<std::string, std::string>> file;  // address, printer
  std::string shown;
};
struct ChoiceCase {
  const char* name;
  std::vector<Step> steps;
};
// Names the case in gtest's messages.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class SearchChoice : public SearchPage, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(SearchChoice, EachTickChoosesAfresh) {
  openSearchPage();
  int n = 0;
  for (const Step& s : GetParam().steps) {
    for (const auto& [ip, printer] : s.file) fileServer(ip, printer);
    tick();
    ++n;
    EXPECT_EQ(shownIP(), s.shown) << "tick " << n;
    EXPECT_EQ(notFound(), s.shown.empty()) << "tick " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SearchChoice,
    ::testing::Values(
        ChoiceCase{"PrinterLessFirstThenOneWithAPrinter",
                   {{{{"127.0.0.11", ""}}, "127.0.0.11"}, {{{"127.0.0.12", "Epson LQ-300"}}, "127.0.0.12"}}},
        ChoiceCase{"TwoWithPrintersTheFirstStays",
                   {{{{"127.0.0.21", "Epson LQ-300"}, {"127.0.0.22", "HP DeskJet 840C"}}, "127.0.0.21"},
                    {{}, "127.0.0.21"}}},
        ChoiceCase{"PrinterAfterTwoWithout",
                   {{{{"127.0.0.31", ""}, {"127.0.0.32", ""}, {"127.0.0.33", "Canon BJC-80"}}, "127.0.0.33"}}},
        ChoiceCase{"NothingThenSomething", {{{}, ""}, {{}, ""}, {{{"127.0.0.41", ""}}, "127.0.0.41"}}}),
    [](const ::testing::TestParamInfo<ChoiceCase>& i) { return std::string(i.param.name); });

TEST_F(SearchPage, FullTableWithoutPrintersShowsRecordZero) {
  openSearchPage();
  for (int i = 0; i < 255; ++i) fileServer("10.1.0." + std::to_string(i + 1), "");
  fileServer("10.1.1.1", "dropped: the table is full");
  tick();
  EXPECT_EQ(shownIP(), "10.1.0.1");
  EXPECT_EQ(caption("ZaviWizard", "LblPrinter"), "");
}

struct MarkCase {
  const char* name;
  std::vector<AdapterLine> adapters;
  std::string server;
  bool red;
};
// Names the case in gtest's messages.
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class SubnetMark : public SearchPage, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(SubnetMark, RedWithTheWarningButtonOutsideEveryLocalSubnet) {
  const MarkCase& c = GetParam();
  setAdapters(c.adapters);
  openSearchPage();
  fileServer(c.server, "Epson LQ-300");
  tick();
  EXPECT_EQ(shownIP(), c.server);
  EXPECT_EQ(red(), c.red);
  EXPECT_EQ(warning(), c.red);
  if (!c.red) {
    EXPECT_EQ(ui.integer(ui.control("ZaviWizard", "LblIP"), "Font.Color"), vcl::clWindowText);
  }
  EXPECT_TRUE(ui.openBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SubnetMark,
    ::testing::Values(MarkCase{"SameSubnet", {{"192.168.1.10", "255.255.255.0"}}, "192.168.1.5", false},
                      MarkCase{"OtherSubnet", {{"192.168.1.10", "255.255.255.0"}}, "10.0.0.5", true},
                      MarkCase{"SecondAddressMatches",
                               {{"192.168.1.10", "255.255.255.0"}, {"10.0.0.1", "255.0.0.0"}}, "10.0.0.5", false},
                      MarkCase{"ZeroMaskIsIgnored", {{"192.168.1.10", "0.0.0.0"}}, "192.168.1.5", true},
                      MarkCase{"AllOnesMaskIsIgnored", {{"192.168.1.10", "255.255.255.255"}}, "192.168.1.10", true},
                      MarkCase{"ZeroAddressIsIgnored", {{"0.0.0.0", "0.0.0.0"}}, "192.168.1.5", true}),
    [](const ::testing::TestParamInfo<MarkCase>& i) { return std::string(i.param.name); });

TEST_F(SearchPage, UnconvertibleAddressIsReportedAndMarkedRed) {
  openSearchPage();
  fileServer("255.255.255.255", "");
  tick();
  auto box = ui.topBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->caption, "Tavo PRN WIZARD");
  EXPECT_EQ(box->text, "inet_addr() error!");
  EXPECT_EQ(box->buttons, "OK");
  ui.runFor(3000);
  EXPECT_EQ(ui.openBoxes().size(), 1u) << "ticks due while the notice is up raise no further notice";
  ui.answerBox(IDOK);
  EXPECT_EQ(dwTimerCount, 1u) << "the ticks skipped meanwhile are not counted";
  EXPECT_TRUE(red());
  EXPECT_TRUE(warning());
}

// The adapter list failing at either read: one notice, and the page goes on (the limited
// broadcast was sent before).
TEST_F(SearchPage, AdapterListFailuresAreNoticedOnce) {
  startToStartPage();
  win32::faults::fail("GetAdaptersInfo", 87);
  click("MainForm", "BtnNext");
  auto box = ui.topBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, "GetAdaptersInfo sizing failed with error 87\n");
  EXPECT_EQ(box->caption, "Tavo PRN WIZARD");
  ui.answerBox(IDOK);
  EXPECT_TRUE(shown("ZaviWizard"));
  click("ZaviWizard", "BtnBack");

  int calls = 0;
  win32::faults::onCall("GetAdaptersInfo", [&calls] {
    if (++calls == 2) win32::faults::fail("GetAdaptersInfo", 8);
  });
  click("MainForm", "BtnNext");
  box = ui.topBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, "GetAdaptersInfo failed with error 8\n");
  ui.answerBox(IDOK);
  EXPECT_TRUE(ui.openBoxes().empty());
  fileServer("127.0.0.70", "");
  tick();
  EXPECT_EQ(shownIP(), "127.0.0.70");
}

TEST_F(SearchPage, RequestGoesFiveTimesToTheLimitedAndEachDirectedBroadcast) {
  setAdapters({{"192.168.1.10", "255.255.255.0"},
               {"10.0.0.1", "255.0.0.0"},
               {"0.0.0.0", "0.0.0.0"},
               {"172.16.0.1", "255.255.255.255"}});
  startToStartPage();
  const int before = win32::faults::calls("sendto");
  click("MainForm", "BtnNext");
  EXPECT_EQ(win32::faults::calls("sendto") - before, 15) << "5 limited + 5 per usable adapter address";
}

// Where the page's requests go: five to the limited broadcast address, then five to the
// directed broadcast address of each adapter address, in the adapter list's order.
struct Destinations {
  const char* name;
  std::vector<AdapterLine> adapters;
  std::vector<const char*> directed;
};
void PrintTo(const Destinations& c, std::ostream* os) { *os << c.name; }

class RequestDestinations : public SearchPage, public ::testing::WithParamInterface<Destinations> {};

TEST_P(RequestDestinations, LimitedThenEachAdaptersDirectedBroadcast) {
  setAdapters(GetParam().adapters);
  startToStartPage();
  win32::recordSends(true);
  click("MainForm", "BtnNext");
  const std::vector<win32::SentDatagram> sent = win32::sentDatagrams();
  win32::recordSends(false);
  std::vector<std::string> expected(5, "255.255.255.255:9999");
  for (const char* d : GetParam().directed) expected.insert(expected.end(), 5, std::string(d) + ":9999");
  std::vector<std::string> seen;
  for (const win32::SentDatagram& d : sent) {
    char text[32];
    formatIPv4(htonl(d.address), text);
    seen.push_back(std::string(text) + ":" + std::to_string(d.port));
    EXPECT_EQ(d.length, 512);
  }
  EXPECT_EQ(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, RequestDestinations,
    ::testing::Values(Destinations{"OneAdapter", {{"192.168.1.10", "255.255.255.0"}}, {"192.168.1.255"}},
                      Destinations{"TwoAdapters",
                                   {{"192.168.1.10", "255.255.255.0"}, {"10.20.30.40", "255.255.0.0"}},
                                   {"192.168.1.255", "10.20.255.255"}}),
    [](const ::testing::TestParamInfo<Destinations>& i) { return std::string(i.param.name); });

// Ticks of one arming: the 301st still works, later ones change nothing.
class TickLimit : public SearchPage, public ::testing::WithParamInterface<int> {};

TEST_P(TickLimit, OnlyThe301WorkingTicksShowAServer) {
  const int quietTicks = GetParam();
  openSearchPage();
  ui.runFor(static_cast<host::Millis>(quietTicks) * 1000);
  EXPECT_EQ(dwTimerCount, static_cast<DWORD>(quietTicks));
  fileServer("127.0.0.50", "Epson LQ-300");
  tick();
  const bool working = quietTicks < 301;
  EXPECT_EQ(shownIP(), working ? "127.0.0.50" : "");
  EXPECT_EQ(notFound(), !working);
  EXPECT_EQ(dwTimerCount, static_cast<DWORD>(working ? quietTicks + 1 : 301));
}

INSTANTIATE_TEST_SUITE_P(Ticks, TickLimit, ::testing::Values(299, 300, 301));

TEST_F(SearchPage, SecondVisitEmptiesLabelsAndTableButKeepsTheMarkUntilTheFirstTick) {
  setAdapters({{"192.168.1.10", "255.255.255.0"}});
  openSearchPage();
  fileServer("10.0.0.5", "Epson LQ-300");
  tick();
  ASSERT_TRUE(red());
  click("ZaviWizard", "BtnBack");
  EXPECT_FALSE(shown("ZaviWizard"));
  EXPECT_EQ(dwTimerCount, 0u);

  click("MainForm", "BtnNext");
  EXPECT_EQ(shownIP(), "");
  EXPECT_EQ(caption("ZaviWizard", "LblPrinter"), "");
  EXPECT_FALSE(enabled("ZaviWizard", "BtnNext"));
  EXPECT_TRUE(filedServers().empty());
  EXPECT_TRUE(red());
  EXPECT_TRUE(warning());
  tick();
  EXPECT_TRUE(notFound());
  EXPECT_EQ(dwTimerCount, 1u) << "a new run of working ticks";
}

TEST_F(SearchPage, WarningOpensTheNetworkHelpWhileTheTicksGoOn) {
  setAdapters({{"192.168.1.10", "255.255.255.0"}});
  openSearchPage();
  fileServer("10.0.0.5", "");
  tick();
  click("ZaviWizard", "SB_ERROR");
  ASSERT_TRUE(shown("FormHelpNetError"));
  fileServer("10.0.0.6", "Epson LQ-300");
  tick();
  EXPECT_EQ(shownIP(), "10.0.0.6") << "the page below goes on updating";
  click("FormHelpNetError", "BtnBack");
  EXPECT_FALSE(shown("FormHelpNetError"));
  EXPECT_TRUE(shown("ZaviWizard"));
}

TEST_F(SearchPage, MoreStopsTheTimerAndBackOnTheListRestartsIt) {
  openSearchPage();
  tick();
  click("ZaviWizard", "BtnMore");
  ASSERT_TRUE(shown("BrowZaviForm"));
  EXPECT_EQ(dwTimerCount, 0u);
  fileServer("127.0.0.60", "");
  tick();
  EXPECT_EQ(dwTimerCount, 0u) << "no tick while the list is open";
  click("BrowZaviForm", "BtnBack");
  tick();
  EXPECT_EQ(shownIP(), "127.0.0.60");
  EXPECT_EQ(dwTimerCount, 1u);
}

}  // namespace
}  // namespace pravon_test
