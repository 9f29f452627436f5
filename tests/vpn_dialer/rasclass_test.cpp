// TRasObj on seeded phone books and connection tables: the entry snapshot and its index, the
// accessors' bounds, faults of the property and dial-parameter reads, hang-up by name, the
// connection poll's reports, and the state and error texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <string>
#include <tuple>
#include <vector>

#include "host/ras_store.h"
#include "sim_host_test.h"
#include "vpn_dialer/Rasclass.h"
#include "win32/faults.h"
#include "win32/user32.h"

namespace tunvia_test {
namespace {

namespace ras = host::ras;

ras::Entry vpnEntry(const std::string& name, const std::string& host = "vpn.example") {
  ras::Entry e;
  e.name = name;
  e.phoneNumber = host;
  e.deviceType = "vpn";
  e.deviceName = "Microsoft VPN Adapter";
  e.netProtocols = 4;
  e.framingProtocol = 1;
  return e;
}

std::vector<ras::Entry> numberedEntries(int n) {
  std::vector<ras::Entry> out;
  for (int i = 0; i < n; ++i) out.push_back(vpnEntry("VPN " + std::to_string(i), "host" + std::to_string(i)));
  return out;
}

struct Report {
  std::string name;
  DWORD state;
  std::string device, type;
  bool operator==(const Report& o) const {
    return std::tie(name, state, device, type) == std::tie(o.name, o.state, o.device, o.type);
  }
};
std::ostream& operator<<(std::ostream& os, const Report& r) {
  return os << "{" << r.name << ", " << r.state << ", " << r.device << ", " << r.type << "}";
}

std::vector<Report>* reports = nullptr;
void record(vcl::TForm*, const vcl::AnsiString& name, DWORD state, const vcl::AnsiString& device,
            const vcl::AnsiString& type) {
  reports->push_back({name.str(), state, device.str(), type.str()});
}

class RasObjTest : public simhost::testing::SimHostTest {
 protected:
  void SetUp() override {
    SimHostTest::SetUp();
    reports = &reports_;
  }
  void TearDown() override {
    reports = nullptr;
    SimHostTest::TearDown();
  }
  void phonebook(const std::vector<ras::Entry>& entries) { ras::writePhonebook(root(), entries); }
  // An active connection as another process would have made it.
  static void connection(std::uint32_t handle, const std::string& entry, std::uint32_t state = RASCS_Connected,
                         const std::string& type = "vpn", const std::string& device = "Microsoft VPN Adapter") {
    ras::modifyConnections([&](std::vector<ras::Connection>& list, std::uint32_t& next) {
      ras::Connection c;
      c.handle = handle;
      c.entry = entry;
      c.deviceType = type;
      c.deviceName = device;
      c.state = state;
      list.push_back(c);
      if (next <= handle) next = handle + 1;
      return true;
    });
  }
  static void dropConnection(std::uint32_t handle) {
    ras::modifyConnections([&](std::vector<ras::Connection>& list, std::uint32_t&) {
      list.erase(std::remove_if(list.begin(), list.end(), [&](const ras::Connection& c) { return c.handle == handle; }),
                 list.end());
      return true;
    });
  }
  static std::vector<std::string> handlesLeft() {
    std::vector<std::string> out;
    for (const ras::Connection& c : ras::connections()) out.push_back(c.entry);
    return out;
  }
  std::vector<Report> poll(TRasObj& r, int* count = nullptr) {
    reports_.clear();
    int n = r.CheckConnections(&record, nullptr);
    if (count) *count = n;
    return reports_;
  }

  std::vector<Report> reports_;
};

TEST_F(RasObjTest, AnEmptyPhoneBookHasNoEntriesAndEveryAccessorAnswersNothing) {
  phonebook({});
  TRasObj r;
  EXPECT_EQ(r.GetEntryCount(), 0);
  EXPECT_EQ(r.GetDeviceCount(), 2);
  r.EnumEntries();  // a second read releases nothing twice
  EXPECT_EQ(r.GetEntryCount(), 0);
  for (int i : {-1, 0, 1}) {
    EXPECT_EQ(r.GetEntry(i), nullptr) << i;
    EXPECT_EQ(r.GetDialParams(i), nullptr) << i;
    EXPECT_EQ(r.GetEntryName(i), "") << i;
    EXPECT_FALSE(r.SaveDialParams(i, false)) << i;
    EXPECT_FALSE(r.Dial(i, nullptr)) << i;
  }
}

// Decision of the issue: the whole phone book is read, whatever its length (a fixed 30-record
// list used to come back empty from 31 entries on).
class RasObjSizes : public RasObjTest, public ::testing::WithParamInterface<int> {};

TEST_P(RasObjSizes, EveryEntryIsReadInPhoneBookOrder) {
  const int n = GetParam();
  phonebook(numberedEntries(n));
  ras::setCredentials("VPN 3", "alice", "", nullptr);
  TRasObj r;
  ASSERT_EQ(r.GetEntryCount(), n);
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.GetEntryName(i), "VPN " + std::to_string(i));
    ASSERT_NE(r.GetEntry(i), nullptr);
    EXPECT_STREQ(r.GetEntry(i)->szLocalPhoneNumber, ("host" + std::to_string(i)).c_str());
    EXPECT_STREQ(r.GetEntry(i)->szDeviceType, "vpn");
    ASSERT_NE(r.GetDialParams(i), nullptr);
    EXPECT_STREQ(r.GetDialParams(i)->szEntryName, ("VPN " + std::to_string(i)).c_str());
    EXPECT_STREQ(r.GetDialParams(i)->szUserName, i == 3 ? "alice" : "");
  }
  EXPECT_EQ(r.GetEntry(n), nullptr);
  EXPECT_EQ(r.GetEntryName(n), "");
}

INSTANTIATE_TEST_SUITE_P(Lengths, RasObjSizes, ::testing::Values(30, 31, 60),
                         [](const ::testing::TestParamInfo<int>& p) { return std::to_string(p.param) + "Entries"; });

TEST_F(RasObjTest, AnEntryReadOnTheSecondTryStaysAndOneUnreadableTwiceKeepsItsPlace) {
  phonebook(numberedEntries(4));
  ras::setCredentials("VPN 2", "bob", "", nullptr);
  // The third entry's properties fail once: the retry reads them.
  int calls = 0;
  win32::faults::onCall("RasGetEntryPropertiesA", [&] {
    if (++calls == 3) win32::faults::fail("RasGetEntryPropertiesA", ERROR_CANNOT_LOAD_PHONEBOOK, 1);
  });
  {
    TRasObj r;
    EXPECT_EQ(calls, 5) << "four entries and one retry";
    ASSERT_EQ(r.GetEntryCount(), 4);
    ASSERT_NE(r.GetEntry(2), nullptr);
    EXPECT_STREQ(r.GetEntry(2)->szLocalPhoneNumber, "host2");
  }
  // Now it fails on both tries: the entry keeps its index, without properties but with its
  // dial parameters (decision of the issue; the whole list used to be emptied).
  win32::faults::clear();
  calls = 0;
  win32::faults::onCall("RasGetEntryPropertiesA", [&] {
    ++calls;
    if (calls == 3 || calls == 4) win32::faults::fail("RasGetEntryPropertiesA", ERROR_CANNOT_LOAD_PHONEBOOK, 1);
  });
  TRasObj r;
  ASSERT_EQ(r.GetEntryCount(), 4);
  EXPECT_EQ(r.GetEntry(2), nullptr);
  EXPECT_EQ(r.GetEntryName(2), "VPN 2");
  ASSERT_NE(r.GetDialParams(2), nullptr);
  EXPECT_STREQ(r.GetDialParams(2)->szUserName, "bob");
  ASSERT_NE(r.GetEntry(3), nullptr);
  EXPECT_STREQ(r.GetEntry(3)->szLocalPhoneNumber, "host3");
}

TEST_F(RasObjTest, UnreadableDialParametersLeaveEmptyCredentialsAndTheEntryListed) {
  phonebook(numberedEntries(2));
  ras::Secret secret("s3cret");
  ras::setCredentials("VPN 0", "carol", "CORP", &secret);
  ras::setCredentials("VPN 1", "dave", "", nullptr);
  win32::faults::fail("RasGetEntryDialParamsA", ERROR_CANNOT_OPEN_PHONEBOOK, 1);
  TRasObj r;
  ASSERT_EQ(r.GetEntryCount(), 2);
  EXPECT_STREQ(r.GetDialParams(0)->szEntryName, "VPN 0");
  EXPECT_STREQ(r.GetDialParams(0)->szUserName, "");
  EXPECT_STREQ(r.GetDialParams(0)->szPassword, "");
  EXPECT_STREQ(r.GetDialParams(0)->szDomain, "");
  EXPECT_STREQ(r.GetDialParams(1)->szUserName, "dave");
  ASSERT_NE(r.GetEntry(0), nullptr);
}

TEST_F(RasObjTest, AnEntryListThatCannotBeReadLeavesNoEntries) {
  phonebook(numberedEntries(3));
  for (int failing : {1, 2}) {
    SCOPED_TRACE(failing);
    win32::faults::clear();
    // 40 entries need a second call; the first or the second fails.
    phonebook(numberedEntries(40));
    int calls = 0;
    win32::faults::onCall("RasEnumEntriesA", [&] {
      if (++calls == failing) win32::faults::fail("RasEnumEntriesA", ERROR_CANNOT_OPEN_PHONEBOOK, 1);
    });
    TRasObj r;
    EXPECT_EQ(r.GetEntryCount(), 0);
    EXPECT_EQ(r.GetEntryName(0), "");
  }
}

TEST_F(RasObjTest, SavedDialParametersAreTheRecordAsTheCallerLeftIt) {
  phonebook(numberedEntries(1));
  TRasObj r;
  RASDIALPARAMSA* p = r.GetDialParams(0);
  ASSERT_NE(p, nullptr);
  std::strcpy(p->szUserName, "erin");
  std::strcpy(p->szPassword, "pw");
  ASSERT_TRUE(r.SaveDialParams(0, false));
  ras::Credentials c;
  ASSERT_TRUE(ras::credentials("VPN 0", c));
  EXPECT_EQ(c.user, "erin");
  EXPECT_EQ(c.password.str(), "pw");
  ASSERT_TRUE(r.SaveDialParams(0, true));
  ASSERT_TRUE(ras::credentials("VPN 0", c));
  EXPECT_FALSE(c.hasPassword);
  win32::faults::fail("RasSetEntryDialParamsA", ERROR_CANNOT_WRITE_PHONEBOOK, 1);
  EXPECT_FALSE(r.SaveDialParams(0, false));
}

TEST_F(RasObjTest, HangUpFindsTheConnectionWhateverTheCaseAndTheLastMatchWins) {
  phonebook({vpnEntry("Office VPN")});
  connection(7, "Office VPN");
  connection(8, "Dial-up ISP", RASCS_Connected, "modem", "Standard 56000 bps Modem");
  connection(9, "OFFICE vpn");
  TRasObj r;
  HRASCONN h = 0;
  ASSERT_TRUE(r.FindConnection("office VPN", h));
  EXPECT_EQ(h, 9u);
  EXPECT_FALSE(r.FindConnection("Nobody", h));
  EXPECT_TRUE(r.HangUp("Office vpn"));
  EXPECT_EQ(handlesLeft(), (std::vector<std::string>{"Office VPN", "Dial-up ISP"}));
  EXPECT_TRUE(r.HangUp("office vpn"));
  EXPECT_EQ(handlesLeft(), (std::vector<std::string>{"Dial-up ISP"}));
  EXPECT_FALSE(r.HangUp("office vpn")) << "nothing left of that name";
}

TEST_F(RasObjTest, ALookupRepeatsAFailedEnumerationOnceAndThenFindsNothing) {
  connection(7, "Office VPN");
  TRasObj r;
  HRASCONN h = 0;
  // The second call fails once (a connection came up between the two calls): read again.
  int calls = 0;
  win32::faults::onCall("RasEnumConnectionsA", [&] {
    if (++calls == 2) win32::faults::fail("RasEnumConnectionsA", ERROR_BUFFER_TOO_SMALL, 1);
  });
  ASSERT_TRUE(r.FindConnection("Office VPN", h));
  EXPECT_EQ(h, 7u);
  EXPECT_EQ(calls, 4);
  win32::faults::clear();
  win32::faults::fail("RasEnumConnectionsA", ERROR_CANNOT_OPEN_PHONEBOOK, 2);
  EXPECT_FALSE(r.FindConnection("Office VPN", h));
  win32::faults::fail("RasEnumConnectionsA", ERROR_CANNOT_OPEN_PHONEBOOK, 2);
  EXPECT_FALSE(r.HangUp("Office VPN"));
  EXPECT_EQ(handlesLeft(), std::vector<std::string>{"Office VPN"});
}

TEST_F(RasObjTest, ThePollReportsEachConnectionAndOnceEachThatWentAway) {
  TRasObj r;
  int n = -1;
  EXPECT_EQ(poll(r, &n), std::vector<Report>{});
  EXPECT_EQ(n, 0);

  connection(7, "Office VPN", RASCS_Connected);
  connection(8, "Dial-up ISP", RASCS_Authenticate, "modem", "Standard 56000 bps Modem");
  EXPECT_EQ(poll(r, &n), (std::vector<Report>{{"Office VPN", RASCS_Connected, "Microsoft VPN Adapter", "vpn"},
                                               {"Dial-up ISP", RASCS_Authenticate, "Standard 56000 bps Modem", "modem"}}));
  EXPECT_EQ(n, 2);

  // The name comes back in another case: not gone. The modem line dropped: gone, once.
  dropConnection(7);
  dropConnection(8);
  connection(9, "OFFICE VPN", RASCS_Connected);
  EXPECT_EQ(poll(r, &n), (std::vector<Report>{{"OFFICE VPN", RASCS_Connected, "Microsoft VPN Adapter", "vpn"},
                                               {"Dial-up ISP", RASCS_Disconnected, "", ""}}));
  EXPECT_EQ(n, 1);
  EXPECT_EQ(r.GetConnectedNames().ToVector(), std::vector<vcl::AnsiString>{"OFFICE VPN"});

  // A connection whose status cannot be read is neither reported nor kept, so it goes as
  // disconnected; the count still includes it.
  win32::faults::fail("RasGetConnectStatusA", ERROR_INVALID_HANDLE, 1);
  EXPECT_EQ(poll(r, &n), (std::vector<Report>{{"OFFICE VPN", RASCS_Disconnected, "", ""}}));
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(r.GetConnectedNames().ToVector().empty());

  dropConnection(9);
  EXPECT_EQ(poll(r, &n), std::vector<Report>{}) << "nothing was reported last time";
  EXPECT_EQ(n, 0);
}

// Decision of the issue: an enumeration that fails twice reports nothing and keeps the names
// of the last poll, so a failing read never reads as every connection gone.
TEST_F(RasObjTest, APollWhoseEnumerationFailsTwiceReportsNothingAndKeepsTheNames) {
  connection(7, "Office VPN");
  TRasObj r;
  poll(r);
  win32::faults::fail("RasEnumConnectionsA", ERROR_CANNOT_OPEN_PHONEBOOK, 2);
  int n = -1;
  EXPECT_EQ(poll(r, &n), std::vector<Report>{});
  EXPECT_EQ(n, 0);
  EXPECT_EQ(r.GetConnectedNames().ToVector(), std::vector<vcl::AnsiString>{"Office VPN"});
  // Failing once, the read is made again and goes through.
  win32::faults::fail("RasEnumConnectionsA", ERROR_CANNOT_OPEN_PHONEBOOK, 1);
  EXPECT_EQ(poll(r, &n), (std::vector<Report>{{"Office VPN", RASCS_Connected, "Microsoft VPN Adapter", "vpn"}}));
  EXPECT_EQ(n, 1);
}

TEST_F(RasObjTest, StateAndErrorTexts) {
  EXPECT_EQ(TRasObj::GetStateText(RASCS_Connected), "Successful connection.");
  EXPECT_EQ(TRasObj::GetStateText(RASCS_Disconnected), "Disconnected");
  EXPECT_EQ(TRasObj::GetStateText(0), "Opening the port...");
  EXPECT_EQ(TRasObj::GetStateText(13), "Reauthentication (after callback) is starting. ");
  EXPECT_EQ(TRasObj::GetStateText(0x1003), "Change password state supported by RASPHONE.EXE.");
  for (int unknown : {24, 0x1004, 0x2002, -1}) EXPECT_EQ(TRasObj::GetStateText(unknown), "") << unknown;
  EXPECT_EQ(TRasObj::GetErrorText(0), "");
  EXPECT_FALSE(TRasObj::GetErrorText(ERROR_AUTHENTICATION_FAILURE).IsEmpty());
  EXPECT_EQ(TRasObj::GetErrorText(599), "") << "a code RAS has no text for";
}

TEST_F(RasObjTest, TheDialEventMessageIsRegisteredOrTheFixedOne) {
  {
    TRasObj r;
    EXPECT_EQ(r.GetDialEventMsg(), RegisterWindowMessageA("RasDialEvent"));
  }
  win32::faults::fail("RegisterWindowMessageA", ERROR_NOT_ENOUGH_MEMORY, 1);
  TRasObj r;
  EXPECT_EQ(r.GetDialEventMsg(), 0xCCCDu);
}

}  // namespace
}  // namespace tunvia_test
