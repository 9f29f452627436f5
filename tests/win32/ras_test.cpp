#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "host/files.h"
#include "host/net.h"
#include "host/ras_store.h"
#include "ras_params.h"
#include "root_fixture.h"
#include "win32/rasapi32.h"

namespace {

const char* const kIsp = "Dial-up ISP";
const char* const kSeedVpn = "Tavo Office VPN";
const char* const kSecret = "s3cr3t-Pa55";

RASENTRYA vpnEntry(const char* host) {
  RASENTRYA e;
  std::memset(&e, 0, sizeof e);
  e.dwSize = sizeof e;
  e.dwfOptions = 0x3D001730;
  e.dwFrameSize = 7;
  e.dwfNetProtocols = RASNP_Ip;
  e.dwFramingProtocol = RASFP_Ppp;
  std::strcpy(e.szLocalPhoneNumber, host);
  std::strcpy(e.szDeviceType, "vpn");
  std::strcpy(e.szDeviceName, "Microsoft VPN Adapter");
  return e;
}

DWORD addVpn(const char* name, const char* host = "vpn.example.com") {
  RASENTRYA e = vpnEntry(host);
  return RasSetEntryPropertiesA(nullptr, name, &e, sizeof e, nullptr, 0);
}

std::vector<std::string> entryNames() {
  DWORD cb = 0, n = 0;
  RASENTRYNAMEA one{};
  one.dwSize = sizeof one;
  RasEnumEntriesA(nullptr, nullptr, &one, &cb, &n);
  std::vector<RASENTRYNAMEA> buf(std::max<DWORD>(n, 1));
  buf[0].dwSize = sizeof(RASENTRYNAMEA);
  cb = static_cast<DWORD>(buf.size() * sizeof(RASENTRYNAMEA));
  EXPECT_EQ(RasEnumEntriesA(nullptr, nullptr, buf.data(), &cb, &n), 0u);
  std::vector<std::string> out;
  for (DWORD i = 0; i < n; ++i) out.push_back(buf[i].szEntryName);
  return out;
}

std::vector<RASCONNA> connectionList() {
  RASCONNA one{};
  one.dwSize = sizeof one;
  DWORD cb = 0, n = 0;
  DWORD r = RasEnumConnectionsA(&one, &cb, &n);
  if (r == 0) return {};
  EXPECT_EQ(r, ERROR_BUFFER_TOO_SMALL);
  std::vector<RASCONNA> buf(n);
  buf[0].dwSize = sizeof(RASCONNA);
  EXPECT_EQ(RasEnumConnectionsA(buf.data(), &cb, &n), 0u);
  buf.resize(n);
  return buf;
}

class RasTest : public ::testing::Test {
 protected:
  testing_root::FreshRoot root_{host::WindowsVersion::Win98};
};

TEST_F(RasTest, SeedHasTwoDevicesADialUpEntryAndAVpnEntry) {
  DWORD cb = 0, n = 0;
  EXPECT_EQ(RasEnumDevicesA(nullptr, &cb, &n), ERROR_BUFFER_TOO_SMALL);
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(cb, 2 * sizeof(RASDEVINFOA));
  std::vector<RASDEVINFOA> dev(n);
  dev[0].dwSize = sizeof(RASDEVINFOA);
  ASSERT_EQ(RasEnumDevicesA(dev.data(), &cb, &n), 0u);
  EXPECT_STREQ(dev[0].szDeviceType, "vpn");
  EXPECT_STREQ(dev[0].szDeviceName, "Microsoft VPN Adapter");
  EXPECT_STREQ(dev[1].szDeviceType, "modem");
  EXPECT_EQ(entryNames(), (std::vector<std::string>{kIsp, kSeedVpn}));
}

// ---- two-call protocol ----

TEST_F(RasTest, TwoCallProtocolOfTheSizedReads) {
  for (int i = 0; i < 3; ++i) ASSERT_EQ(addVpn(("VPN " + std::to_string(i)).c_str()), 0u);
  // Entries: a one-record buffer is too small for the two seeded entries and three more.
  RASENTRYNAMEA one{};
  one.dwSize = sizeof one;
  DWORD cb = sizeof one, n = 0;
  EXPECT_EQ(RasEnumEntriesA(nullptr, nullptr, &one, &cb, &n), ERROR_BUFFER_TOO_SMALL);
  EXPECT_EQ(cb, 5 * sizeof(RASENTRYNAMEA));
  EXPECT_EQ(n, 5u);
  // Properties: no buffer gives the size, a short one too.
  DWORD size = 0;
  EXPECT_EQ(RasGetEntryPropertiesA(nullptr, kIsp, nullptr, &size, nullptr, nullptr), ERROR_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, sizeof(RASENTRYA));
  size = 0;
  EXPECT_EQ(RasGetEntryPropertiesA(nullptr, "", nullptr, &size, nullptr, nullptr), ERROR_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, 1768u);
  RASENTRYA e{};
  e.dwSize = sizeof e;
  size = 1000;
  EXPECT_EQ(RasGetEntryPropertiesA(nullptr, kIsp, &e, &size, nullptr, nullptr), ERROR_BUFFER_TOO_SMALL);
  size = sizeof e;
  ASSERT_EQ(RasGetEntryPropertiesA(nullptr, kIsp, &e, &size, nullptr, nullptr), 0u);
  EXPECT_STREQ(e.szDeviceType, "modem");
  EXPECT_STREQ(e.szLocalPhoneNumber, "5550123");
  // Connections: none at first; one record with a stated size of 0 once one is up.
  EXPECT_TRUE(connectionList().empty());
  RASDIALPARAMSA p = paramsFor("VPN 1");
  HRASCONN h = 0;
  ASSERT_EQ(RasDialA(nullptr, nullptr, &p, 0, nullptr, &h), 0u);  // synchronous, on the virtual clock
  RASCONNA c{};
  c.dwSize = sizeof c;
  cb = 0;
  EXPECT_EQ(RasEnumConnectionsA(&c, &cb, &n), ERROR_BUFFER_TOO_SMALL);
  EXPECT_EQ(cb, sizeof(RASCONNA));
  EXPECT_EQ(n, 1u);
  // Error text: a buffer too small for the text.
  char small[8];
  EXPECT_EQ(RasGetErrorStringA(623, small, sizeof small), ERROR_INSUFFICIENT_BUFFER);
  char text[512];
  ASSERT_EQ(RasGetErrorStringA(623, text, sizeof text), 0u);
  EXPECT_STREQ(text, "Cannot find the phone book entry.");
}

// Each list read while the list grows between its two calls: the second call reports the new
// size and count and writes nothing; a third call with that size reads the whole list.
TEST_F(RasTest, ListThatGrowsBetweenTheTwoCallsIsAskedForAgain) {
  struct Case {
    const char* fn;
    DWORD recordSize;
    std::function<void()> grow;
    std::function<DWORD(BYTE*, DWORD*, DWORD*)> call;
  } cases[] = {
      {"RasEnumDevicesA", sizeof(RASDEVINFOA), [] { host::iniSet("rasdevices", "device9", "isdn,ISDN Card"); },
       [](BYTE* b, DWORD* cb, DWORD* n) { return RasEnumDevicesA(reinterpret_cast<LPRASDEVINFOA>(b), cb, n); }},
      {"RasEnumEntriesA", sizeof(RASENTRYNAMEA), [] { addVpn("Added Meanwhile"); },
       [](BYTE* b, DWORD* cb, DWORD* n) {
         return RasEnumEntriesA(nullptr, nullptr, reinterpret_cast<LPRASENTRYNAMEA>(b), cb, n);
       }},
      {"RasEnumConnectionsA", sizeof(RASCONNA),
       [] {
         RASDIALPARAMSA p = paramsFor(kIsp);
         HRASCONN h = 0;
         RasDialA(nullptr, nullptr, &p, 0, nullptr, &h);
       },
       [](BYTE* b, DWORD* cb, DWORD* n) { return RasEnumConnectionsA(reinterpret_cast<LPRASCONNA>(b), cb, n); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fn);
    std::vector<BYTE> one(c.recordSize, 0);
    std::memcpy(one.data(), &c.recordSize, sizeof(DWORD));
    DWORD cb = 0, n = 0;
    DWORD first = c.call(one.data(), &cb, &n);
    DWORD need = cb, count = n;
    EXPECT_EQ(need, count * c.recordSize);
    EXPECT_EQ(first, count ? ERROR_BUFFER_TOO_SMALL : 0u);

    std::vector<BYTE> buf(need + c.recordSize, 0xEE);
    std::memcpy(buf.data(), &c.recordSize, sizeof(DWORD));
    win32::faults::onCall(c.fn, c.grow);
    cb = need;
    EXPECT_EQ(c.call(buf.data(), &cb, &n), ERROR_BUFFER_TOO_SMALL);
    win32::faults::clear();
    EXPECT_EQ(n, count + 1);
    EXPECT_EQ(cb, need + c.recordSize);
    EXPECT_EQ(std::count(buf.begin() + 4, buf.end(), 0xEE), static_cast<long>(buf.size() - 4)) << "nothing written";

    EXPECT_EQ(c.call(buf.data(), &cb, &n), 0u);
    EXPECT_EQ(n, count + 1);
  }
}

TEST_F(RasTest, EntryPropertiesRoundTripAllFields) {
  RASENTRYA in = vpnEntry("10.1.2.3");
  in.dwCountryID = 49;
  std::strcpy(in.szAreaCode, "030");
  in.ipaddrDns = RASIPADDR{10, 0, 0, 53};
  std::strcpy(in.szScript, "  leading and trailing blanks  ");
  std::strcpy(in.szX25UserData, "100%");
  in.dwReserved2 = 7;
  ASSERT_EQ(RasSetEntryPropertiesA(nullptr, "Office", &in, sizeof in, nullptr, 0), 0u);
  RASENTRYA out{};
  out.dwSize = sizeof out;
  DWORD size = sizeof out;
  ASSERT_EQ(RasGetEntryPropertiesA(nullptr, "OFFICE", &out, &size, nullptr, nullptr), 0u);
  EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);
}

// ---- error codes ----

struct RasErrorCase {
  const char* what;
  std::function<DWORD()> call;
  DWORD error;
};

TEST_F(RasTest, ErrorCodes) {
  ASSERT_EQ(addVpn("Office"), 0u);
  static RASENTRYA entry;
  entry = vpnEntry("x");
  static RASDIALPARAMSA params;
  const RasErrorCase cases[] = {
      {"devices with a wrong record size",
       [] {
         RASDEVINFOA d{};
         d.dwSize = 150;
         DWORD cb = sizeof d, n;
         return RasEnumDevicesA(&d, &cb, &n);
       },
       ERROR_INVALID_SIZE},
      {"entries with a wrong record size",
       [] {
         RASENTRYNAMEA e{};
         e.dwSize = 28;
         DWORD cb = sizeof e, n;
         return RasEnumEntriesA(nullptr, nullptr, &e, &cb, &n);
       },
       ERROR_INVALID_SIZE},
      {"entries with the reserved argument", [] {
         RASENTRYNAMEA e{};
         e.dwSize = sizeof e;
         DWORD cb = sizeof e, n;
         return RasEnumEntriesA("x", nullptr, &e, &cb, &n);
       },
       ERROR_INVALID_PARAMETER},
      {"properties with a wrong dwSize",
       [] {
         RASENTRYA e{};
         e.dwSize = 1780;
         DWORD size = sizeof e;
         return RasGetEntryPropertiesA(nullptr, kIsp, &e, &size, nullptr, nullptr);
       },
       ERROR_INVALID_SIZE},
      {"properties of an unknown entry",
       [] {
         DWORD size = 0;
         return RasGetEntryPropertiesA(nullptr, "Nope", nullptr, &size, nullptr, nullptr);
       },
       ERROR_CANNOT_FIND_PHONEBOOK_ENTRY},
      {"set properties stating a short size",
       [] { return RasSetEntryPropertiesA(nullptr, "New", &entry, 1000, nullptr, 0); }, ERROR_INVALID_SIZE},
      {"set properties under an invalid name",
       [] { return RasSetEntryPropertiesA(nullptr, "a\\b", &entry, sizeof entry, nullptr, 0); }, ERROR_INVALID_NAME},
      {"set properties under blanks",
       [] { return RasSetEntryPropertiesA(nullptr, "   ", &entry, sizeof entry, nullptr, 0); }, ERROR_INVALID_NAME},
      {"rename to a name that exists (other case)", [] { return RasRenameEntryA(nullptr, "Office", "dial-up isp"); },
       ERROR_ALREADY_EXISTS},
      {"rename to an invalid name", [] { return RasRenameEntryA(nullptr, "Office", ""); }, ERROR_INVALID_NAME},
      {"rename an unknown entry", [] { return RasRenameEntryA(nullptr, "Nope", "Other"); },
       ERROR_CANNOT_FIND_PHONEBOOK_ENTRY},
      {"delete an unknown entry", [] { return RasDeleteEntryA(nullptr, "Nope"); }, ERROR_CANNOT_FIND_PHONEBOOK_ENTRY},
      {"dial parameters with a wrong dwSize",
       [] {
         params = paramsFor(kIsp);
         params.dwSize = 1048;
         BOOL pw;
         return RasGetEntryDialParamsA(nullptr, &params, &pw);
       },
       ERROR_INVALID_SIZE},
      {"dial parameters of an unknown entry",
       [] {
         params = paramsFor("Nope");
         BOOL pw;
         return RasGetEntryDialParamsA(nullptr, &params, &pw);
       },
       ERROR_CANNOT_FIND_PHONEBOOK_ENTRY},
      {"store dial parameters of an unknown entry",
       [] {
         params = paramsFor("Nope");
         return RasSetEntryDialParamsA(nullptr, &params, FALSE);
       },
       ERROR_CANNOT_FIND_PHONEBOOK_ENTRY},
      {"dial an unknown entry",
       [] {
         params = paramsFor("Nope");
         HRASCONN h;
         return RasDialA(nullptr, nullptr, &params, 0, nullptr, &h);
       },
       ERROR_CANNOT_FIND_PHONEBOOK_ENTRY},
      {"dial with a callback notifier",
       [] {
         params = paramsFor("Office");
         HRASCONN h;
         return RasDialA(nullptr, nullptr, &params, 0, reinterpret_cast<LPVOID>(0x1), &h);
       },
       ERROR_INVALID_PARAMETER},
      {"connections with a wrong record size",
       [] {
         RASCONNA c{};
         c.dwSize = 268;
         DWORD cb = sizeof c, n;
         return RasEnumConnectionsA(&c, &cb, &n);
       },
       ERROR_INVALID_SIZE},
      {"status with a wrong dwSize",
       [] {
         RASCONNSTATUSA s{};
         s.dwSize = 64;
         return RasGetConnectStatusA(1, &s);
       },
       ERROR_INVALID_SIZE},
      {"status of an unknown connection",
       [] {
         RASCONNSTATUSA s{};
         s.dwSize = sizeof s;
         return RasGetConnectStatusA(0x4242, &s);
       },
       ERROR_INVALID_HANDLE},
      {"hang up an unknown connection", [] { return RasHangUpA(0x4242); }, ERROR_INVALID_HANDLE},
      {"error text of a number without one", [] {
         char b[64];
         return RasGetErrorStringA(12345, b, sizeof b);
       },
       ERROR_INVALID_PARAMETER},
      {"edit an unknown entry", [] { return RasEditPhonebookEntryA(nullptr, nullptr, "Nope"); },
       ERROR_CANNOT_FIND_PHONEBOOK_ENTRY},
      {"create dialog without a handler", [] { return RasCreatePhonebookEntryA(nullptr, nullptr); }, ERROR_CANCELLED},
  };
  for (const RasErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.call(), c.error);
  }
  EXPECT_EQ(entryNames(), (std::vector<std::string>{kIsp, kSeedVpn, "Office"}));
}

TEST_F(RasTest, RenameKeepsOrderCredentialsAndAllowsACaseChange) {
  ASSERT_EQ(addVpn("Office"), 0u);
  RASDIALPARAMSA p = paramsFor("Office");
  std::strcpy(p.szUserName, "anna");
  std::strcpy(p.szPassword, kSecret);
  ASSERT_EQ(RasSetEntryDialParamsA(nullptr, &p, FALSE), 0u);
  EXPECT_EQ(RasRenameEntryA(nullptr, "Office", "Office"), 0u);  // unchanged name
  EXPECT_EQ(RasRenameEntryA(nullptr, "Office", "OFFICE"), 0u);
  EXPECT_EQ(RasRenameEntryA(nullptr, "OFFICE", "Branch"), 0u);
  EXPECT_EQ(entryNames(), (std::vector<std::string>{kIsp, kSeedVpn, "Branch"}));
  RASDIALPARAMSA q = paramsFor("branch");
  BOOL hasPassword = FALSE;
  ASSERT_EQ(RasGetEntryDialParamsA(nullptr, &q, &hasPassword), 0u);
  EXPECT_STREQ(q.szUserName, "anna");
  EXPECT_TRUE(hasPassword);
  EXPECT_EQ(std::strcmp(q.szPassword, kSecret), 0);
  ASSERT_EQ(RasDeleteEntryA(nullptr, "BRANCH"), 0u);
  EXPECT_TRUE(host::ras::credentialSummaries().empty());
}

// ---- credentials ----

TEST_F(RasTest, CredentialsFileIsPrivateAndHoldsThePasswordOnlyThere) {
  RASDIALPARAMSA p = paramsFor(kIsp);
  std::strcpy(p.szUserName, "anna");
  std::strcpy(p.szPassword, kSecret);
  ASSERT_EQ(RasSetEntryDialParamsA(nullptr, &p, FALSE), 0u);
  std::filesystem::path cred = root_.root() / "ras" / "credentials";
  struct stat st {};
  ASSERT_EQ(::stat(cred.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_NE(host::readFile(cred).find(kSecret), std::string::npos);
  EXPECT_EQ(host::readFile(root_.root() / "ras" / "rasphone.pbk").find(kSecret), std::string::npos);

  // Removing the password keeps the user name.
  ASSERT_EQ(RasSetEntryDialParamsA(nullptr, &p, TRUE), 0u);
  RASDIALPARAMSA q = paramsFor(kIsp);
  BOOL hasPassword = TRUE;
  ASSERT_EQ(RasGetEntryDialParamsA(nullptr, &q, &hasPassword), 0u);
  EXPECT_FALSE(hasPassword);
  EXPECT_STREQ(q.szUserName, "anna");
  EXPECT_STREQ(q.szPassword, "");
  EXPECT_EQ(host::readFile(cred).find(kSecret), std::string::npos);
  ::stat(cred.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// ---- a corrupt phone book ----

TEST_F(RasTest, CorruptPhonebookIsReportedAndNeverRewritten) {
  std::filesystem::path pbk = root_.root() / "ras" / "rasphone.pbk";
  const std::string text = "[Dial-up ISP]\nPhoneNumber=1\nthis line is no entry\n";
  host::atomicWrite(pbk, text);
  DWORD cb = 0, n = 0;
  RASENTRYNAMEA one{};
  one.dwSize = sizeof one;
  EXPECT_EQ(RasEnumEntriesA(nullptr, nullptr, &one, &cb, &n), ERROR_CORRUPT_PHONEBOOK);
  EXPECT_EQ(addVpn("Office"), ERROR_CORRUPT_PHONEBOOK);
  EXPECT_EQ(RasDeleteEntryA(nullptr, kIsp), ERROR_CORRUPT_PHONEBOOK);
  EXPECT_EQ(host::readFile(pbk), text);
  try {
    host::ras::entries();
    ADD_FAILURE() << "no error";
  } catch (const host::ras::PhonebookError& e) {
    EXPECT_NE(std::string(e.what()).find(":3:"), std::string::npos) << e.what();
  }
}

// ---- entry dialogs ----

TEST_F(RasTest, EntryDialogHandlerCreatesOrCancels) {
  std::vector<rasapi::EntryDialogRequest> seen;
  rasapi::setEntryDialogHandler([&](const rasapi::EntryDialogRequest& r) -> DWORD {
    seen.push_back(r);
    if (!r.create) return ERROR_CANCELLED;
    RASENTRYA e = vpnEntry("5550199");
    std::strcpy(e.szDeviceType, "modem");
    return RasSetEntryPropertiesA(nullptr, "Second ISP", &e, sizeof e, nullptr, 0);
  });
  EXPECT_EQ(RasCreatePhonebookEntryA(nullptr, nullptr), 0u);
  EXPECT_EQ(RasEditPhonebookEntryA(nullptr, nullptr, "second isp"), ERROR_CANCELLED);
  rasapi::setEntryDialogHandler(nullptr);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[0].create);
  EXPECT_EQ(seen[1].entryName, "Second ISP");
  EXPECT_EQ(entryNames(), (std::vector<std::string>{kIsp, kSeedVpn, "Second ISP"}));
}

// ---- dialling without a window ----

TEST_F(RasTest, VpnConnectionBringsUpThePppAdapterUntilHangUp) {
  ASSERT_EQ(addVpn("Office"), 0u);
  RASDIALPARAMSA p = paramsFor("Office");
  HRASCONN h = 0;
  host::Millis t0 = host::Clock::instance().now();
  ASSERT_EQ(RasDialA(nullptr, nullptr, &p, 0, nullptr, &h), 0u);
  EXPECT_EQ(host::Clock::instance().now() - t0, 3000u);  // the default script
  RASCONNSTATUSA st{};
  st.dwSize = sizeof st;
  ASSERT_EQ(RasGetConnectStatusA(h, &st), 0u);
  EXPECT_EQ(st.rasconnstate, RASCS_Connected);
  EXPECT_STREQ(st.szDeviceType, "vpn");
  auto ppp = [] {
    int n = 0;
    for (auto& a : host::net::adapters()) n += a.description.find("PPP/SLIP") != std::string::npos;
    return n;
  };
  EXPECT_EQ(ppp(), 1);
  HRASCONN again = 0;
  EXPECT_EQ(RasDialA(nullptr, nullptr, &p, 0, nullptr, &again), ERROR_PORT_ALREADY_OPEN);
  ASSERT_EQ(RasHangUpA(h), 0u);
  EXPECT_EQ(ppp(), 0);
  EXPECT_TRUE(connectionList().empty());
  EXPECT_EQ(RasHangUpA(h), ERROR_INVALID_HANDLE);
}

TEST_F(RasTest, ScriptedFailureEndsTheDialWithItsError) {
  host::iniSet("dial:Dial-up ISP", "steps", "100:0:0,200:2:0,400:2:678");
  RASDIALPARAMSA p = paramsFor(kIsp);
  HRASCONN h = 0;
  EXPECT_EQ(RasDialA(nullptr, nullptr, &p, 0, nullptr, &h), ERROR_NO_ANSWER);
  RASCONNSTATUSA st{};
  st.dwSize = sizeof st;
  ASSERT_EQ(RasGetConnectStatusA(h, &st), 0u);  // the port stays until it is hung up
  EXPECT_EQ(st.dwError, ERROR_NO_ANSWER);
  EXPECT_EQ(RasHangUpA(h), 0u);
}

// ---- faults reach every call ----

TEST_F(RasTest, FaultInjectionReachesEveryCall) {
  const DWORD code = 777;
  static DWORD cb, n;
  static RASENTRYA e;
  static RASDIALPARAMSA p;
  static RASCONNA c;
  static RASCONNSTATUSA st;
  static char text[64];
  struct Call {
    const char* name;
    std::function<DWORD()> call;
  };
  const Call calls[] = {
      {"RasEnumDevicesA", [] { return RasEnumDevicesA(nullptr, &cb, &n); }},
      {"RasEnumEntriesA", [] { return RasEnumEntriesA(nullptr, nullptr, nullptr, &cb, &n); }},
      {"RasGetEntryPropertiesA", [] { return RasGetEntryPropertiesA(nullptr, kIsp, nullptr, &cb, nullptr, nullptr); }},
      {"RasSetEntryPropertiesA", [] { return RasSetEntryPropertiesA(nullptr, "X", &e, sizeof e, nullptr, 0); }},
      {"RasRenameEntryA", [] { return RasRenameEntryA(nullptr, kIsp, "Y"); }},
      {"RasDeleteEntryA", [] { return RasDeleteEntryA(nullptr, kIsp); }},
      {"RasGetEntryDialParamsA", [] { BOOL b; return RasGetEntryDialParamsA(nullptr, &p, &b); }},
      {"RasSetEntryDialParamsA", [] { return RasSetEntryDialParamsA(nullptr, &p, FALSE); }},
      {"RasDialA", [] { HRASCONN h; return RasDialA(nullptr, nullptr, &p, 0, nullptr, &h); }},
      {"RasHangUpA", [] { return RasHangUpA(1); }},
      {"RasEnumConnectionsA", [] { return RasEnumConnectionsA(&c, &cb, &n); }},
      {"RasGetConnectStatusA", [] { return RasGetConnectStatusA(1, &st); }},
      {"RasGetErrorStringA", [] { return RasGetErrorStringA(623, text, sizeof text); }},
      {"RasEditPhonebookEntryA", [] { return RasEditPhonebookEntryA(nullptr, nullptr, kIsp); }},
      {"RasCreatePhonebookEntryA", [] { return RasCreatePhonebookEntryA(nullptr, nullptr); }},
  };
  for (const Call& call : calls) {
    SCOPED_TRACE(call.name);
    win32::faults::fail(call.name, code);
    EXPECT_EQ(call.call(), code);
  }
  EXPECT_EQ(entryNames(), (std::vector<std::string>{kIsp, kSeedVpn}));  // nothing happened
  EXPECT_TRUE(connectionList().empty());
}

}  // namespace
