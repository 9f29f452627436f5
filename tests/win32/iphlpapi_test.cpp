// IP Helper: two-call protocols, layouts, configured and dial-up adapters, the tables.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/files.h"
#include "host/net.h"
#include "net_fixture.h"
#include "win32/beyond_windows.h"
#include "win32/iphlpapi.h"
#include "win32/modules.h"

class IpHelperTest : public NetRootTest {
 protected:
  void SetUp() override {
    NetRootTest::SetUp();
    host::iniSet("adapters", "adapter1", "eth0,Intel(R) PRO/100 Network Connection,192.168.1.23,255.255.255.0,192.168.1.1");
    host::iniSet("adapters", "adapter2", "eth0,Intel(R) PRO/100 Network Connection,10.1.2.200,255.255.255.128,");
    host::iniSet("adapters", "adapter3", "eth1,Card, with a comma,,,");
  }
  std::vector<BYTE> adapters() {
    ULONG size = 0;
    EXPECT_EQ(GetAdaptersInfo(nullptr, &size), ERROR_BUFFER_OVERFLOW);
    std::vector<BYTE> buf(size);
    EXPECT_EQ(GetAdaptersInfo(reinterpret_cast<PIP_ADAPTER_INFO>(buf.data()), &size), ERROR_SUCCESS);
    return buf;
  }
};

TEST_F(IpHelperTest, TwoCallProtocols) {
  struct Case {
    const char* name;
    std::function<DWORD(BYTE*, PULONG)> call;
    DWORD tooSmall;
  } cases[] = {
      {"GetAdaptersInfo", [](BYTE* b, PULONG n) { return GetAdaptersInfo(reinterpret_cast<PIP_ADAPTER_INFO>(b), n); },
       ERROR_BUFFER_OVERFLOW},
      {"GetIpAddrTable", [](BYTE* b, PULONG n) { return GetIpAddrTable(reinterpret_cast<PMIB_IPADDRTABLE>(b), n, TRUE); },
       ERROR_INSUFFICIENT_BUFFER},
      {"GetIpForwardTable",
       [](BYTE* b, PULONG n) { return GetIpForwardTable(reinterpret_cast<PMIB_IPFORWARDTABLE>(b), n, FALSE); },
       ERROR_INSUFFICIENT_BUFFER},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(nullptr, nullptr), ERROR_INVALID_PARAMETER) << c.name;
    ULONG size = 0;
    EXPECT_EQ(c.call(nullptr, &size), c.tooSmall) << c.name;
    ASSERT_GT(size, 0u) << c.name;
    std::vector<BYTE> buf(size + 16, 0xEE);
    ULONG shortSize = size - 1;
    EXPECT_EQ(c.call(buf.data(), &shortSize), c.tooSmall) << c.name;
    EXPECT_EQ(shortSize, size) << c.name;
    EXPECT_EQ(buf[0], 0xEE) << c.name << ": a short buffer is not written";
    ULONG exact = size;
    EXPECT_EQ(c.call(buf.data(), &exact), ERROR_SUCCESS) << c.name;
    EXPECT_EQ(buf[size], 0xEE) << c.name << ": nothing written past the size";
    // The state changes between the two calls: the second call asks again.
    win32::faults::onCall(c.name, [] { host::net::setPppAdapter(0, 0x0A000005); });
    ULONG again = size;
    EXPECT_EQ(c.call(buf.data(), &again), std::string(c.name) == "GetIpForwardTable" ? ERROR_SUCCESS : c.tooSmall)
        << c.name;
    win32::faults::clear();
    host::net::clearPppAdapter(0);
    win32::faults::fail(c.name, ERROR_NOT_SUPPORTED);
    EXPECT_EQ(c.call(buf.data(), &exact), ERROR_NOT_SUPPORTED) << c.name;
  }
}

TEST_F(IpHelperTest, AdapterListFromHostIni) {
  std::vector<BYTE> buf = adapters();
  auto* a = reinterpret_cast<PIP_ADAPTER_INFO>(buf.data());
  EXPECT_STREQ(a->AdapterName, "eth0");
  EXPECT_STREQ(a->Description, "Intel(R) PRO/100 Network Connection");
  EXPECT_EQ(a->Type, MIB_IF_TYPE_ETHERNET);
  EXPECT_EQ(a->AddressLength, 6u);
  EXPECT_STREQ(a->IpAddressList.IpAddress.String, "192.168.1.23");
  EXPECT_STREQ(a->IpAddressList.IpMask.String, "255.255.255.0");
  ASSERT_NE(a->IpAddressList.Next, nullptr);
  EXPECT_STREQ(a->IpAddressList.Next->IpAddress.String, "10.1.2.200");
  EXPECT_STREQ(a->IpAddressList.Next->IpMask.String, "255.255.255.128");
  EXPECT_EQ(a->IpAddressList.Next->Next, nullptr);
  EXPECT_STREQ(a->GatewayList.IpAddress.String, "192.168.1.1");
  ASSERT_NE(a->Next, nullptr);
  PIP_ADAPTER_INFO b = a->Next;
  EXPECT_STREQ(b->Description, "Card, with a comma");
  EXPECT_STREQ(b->IpAddressList.IpAddress.String, "0.0.0.0");  // an adapter without address
  EXPECT_EQ(b->Next, nullptr);
  EXPECT_NE(a->Index, b->Index);
}

TEST_F(IpHelperTest, BadAdapterLinesAreSkippedAndReported) {
  host::iniSet("adapters", "adapter4", "eth2,Bad,300.1.1.1,255.255.255.0,");
  host::iniSet("adapters", "adapter5", "too,few");
  EXPECT_EQ(host::net::adapterWarnings().size(), 2u);
  int count = 0;
  std::vector<BYTE> buf = adapters();
  for (auto* a = reinterpret_cast<PIP_ADAPTER_INFO>(buf.data()); a; a = a->Next) ++count;
  EXPECT_EQ(count, 2);
}

TEST_F(IpHelperTest, DialUpAdapterWhileConnected) {
  host::net::setPppAdapter(0, 0x0A000005);  // 10.0.0.5
  std::vector<BYTE> buf = adapters();
  PIP_ADAPTER_INFO ppp = nullptr;
  for (auto* a = reinterpret_cast<PIP_ADAPTER_INFO>(buf.data()); a; a = a->Next) {
    if (std::strstr(a->Description, "PPP/SLIP")) ppp = a;
  }
  ASSERT_NE(ppp, nullptr);
  EXPECT_EQ(ppp->Next, nullptr) << "listed after the LAN adapters";
  EXPECT_EQ(ppp->Type, MIB_IF_TYPE_PPP);
  EXPECT_STREQ(ppp->IpAddressList.IpAddress.String, "10.0.0.5");
  EXPECT_STREQ(ppp->IpAddressList.IpMask.String, "255.255.255.255");
  host::net::clearPppAdapter(0);
  buf = adapters();
  for (auto* a = reinterpret_cast<PIP_ADAPTER_INFO>(buf.data()); a; a = a->Next) {
    EXPECT_EQ(std::strstr(a->Description, "PPP/SLIP"), nullptr);
  }
}

TEST_F(IpHelperTest, AddressAndForwardTables) {
  ULONG size = 0;
  ASSERT_EQ(GetIpAddrTable(nullptr, &size, TRUE), ERROR_INSUFFICIENT_BUFFER);
  std::vector<BYTE> at(size);
  auto* addrs = reinterpret_cast<PMIB_IPADDRTABLE>(at.data());
  ASSERT_EQ(GetIpAddrTable(addrs, &size, TRUE), ERROR_SUCCESS);
  ASSERT_EQ(addrs->dwNumEntries, 4u);  // 10.1.2.200, 127.0.0.1, 192.168.1.23, 0.0.0.0 sorted
  EXPECT_EQ(addrs->table[0].dwAddr, 0u);
  const BYTE* first = reinterpret_cast<const BYTE*>(&addrs->table[1].dwAddr);
  EXPECT_EQ(first[0], 10);  // network byte order: the first octet first
  EXPECT_EQ(first[3], 200);

  size = 0;
  ASSERT_EQ(GetIpForwardTable(nullptr, &size, FALSE), ERROR_INSUFFICIENT_BUFFER);
  std::vector<BYTE> ft(size);
  auto* routes = reinterpret_cast<PMIB_IPFORWARDTABLE>(ft.data());
  ASSERT_EQ(GetIpForwardTable(routes, &size, FALSE), ERROR_SUCCESS);
  bool lanRoute = false;
  for (DWORD i = 0; i < routes->dwNumEntries; ++i) {
    const MIB_IPFORWARDROW& r = routes->table[i];
    bool hasInterface = false;
    for (DWORD k = 0; k < addrs->dwNumEntries; ++k) hasInterface |= addrs->table[k].dwIndex == r.dwForwardIfIndex;
    EXPECT_TRUE(hasInterface) << "route " << i << " has an interface address";
    const BYTE* d = reinterpret_cast<const BYTE*>(&r.dwForwardDest);
    const BYTE* m = reinterpret_cast<const BYTE*>(&r.dwForwardMask);
    if (d[0] == 192 && d[1] == 168 && d[2] == 1 && d[3] == 0 && m[2] == 255 && m[3] == 0) {
      lanRoute = true;
      EXPECT_EQ(r.dwForwardMetric1, 1u);
    }
  }
  EXPECT_TRUE(lanRoute) << "the LAN network's metric-1 route is seeded";
}

TEST_F(IpHelperTest, ThroughTheModule) {
  HMODULE m = LoadLibraryA("iphlpapi.dll");
  ASSERT_NE(m, nullptr);
  auto fn = win32::procAs<GetAdaptersInfoFn>(GetProcAddress(m, "GetAdaptersInfo"));
  ASSERT_NE(fn, nullptr);
  ULONG size = 0;
  EXPECT_EQ(fn(nullptr, &size), ERROR_BUFFER_OVERFLOW);
  EXPECT_EQ(size, 2 * sizeof(IP_ADAPTER_INFO) + sizeof(IP_ADDR_STRING));
  FreeLibrary(m);
}

TEST(DottedQuad, Strict) {
  struct Case {
    const char* text;
    bool ok;
    std::uint32_t value;
  } cases[] = {{"192.168.1.0", true, 0xC0A80100}, {"0.0.0.0", true, 0},      {"255.255.255.255", true, 0xFFFFFFFF},
               {"1.2.3", false, 0},             {"1.2.3.4.", false, 0},     {"01.2.3.4", false, 0},
               {"1.2.3.256", false, 0},         {" 1.2.3.4", false, 0},     {"1.2.3.4 ", false, 0},
               {"1.2.3.+4", false, 0},          {"1.2.3.1234", false, 0},   {"", false, 0}};
  for (const Case& c : cases) {
    std::uint32_t v = 7;
    EXPECT_EQ(host::net::parseDottedQuad(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

// The real interfaces' snapshot, as a root made without [adapters] has it.
class AdapterSnapshotTest : public NetRootTest {
 protected:
  // Adapter names from GetAdaptersInfo, in order.
  static std::vector<std::string> names() {
    ULONG size = 0;
    if (GetAdaptersInfo(nullptr, &size) != ERROR_BUFFER_OVERFLOW) return {};
    std::vector<BYTE> buf(size);
    auto* info = reinterpret_cast<PIP_ADAPTER_INFO>(buf.data());
    if (GetAdaptersInfo(info, &size) != ERROR_SUCCESS) return {};
    std::vector<std::string> out;
    for (auto* a = info; a; a = a->Next) out.emplace_back(a->AdapterName);
    return out;
  }
  // Every file of the root's net/ folder and host.ini with what stat says of it.
  std::vector<std::pair<std::string, host::FileStamp>> stamps() const {
    std::vector<std::pair<std::string, host::FileStamp>> out{{"host.ini", host::stampOf(root_ / "host.ini")}};
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(root_ / "net", ec))
      out.emplace_back(e.path().filename().string(), host::stampOf(e.path()));
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
  }
  static void readEveryTable() {
    ULONG size = 0;
    GetIpAddrTable(nullptr, &size, FALSE);
    std::vector<BYTE> addr(size);
    EXPECT_EQ(GetIpAddrTable(reinterpret_cast<PMIB_IPADDRTABLE>(addr.data()), &size, FALSE), ERROR_SUCCESS);
    size = 0;
    GetIpForwardTable(nullptr, &size, FALSE);
    std::vector<BYTE> routes(size);
    EXPECT_EQ(GetIpForwardTable(reinterpret_cast<PMIB_IPFORWARDTABLE>(routes.data()), &size, FALSE), ERROR_SUCCESS);
  }
};

TEST_F(AdapterSnapshotTest, IsMadeWithTheRootAndReadsNeverWrite) {
  ASSERT_TRUE(std::filesystem::exists(root_ / "net" / "adapters")) << "made when the root was seeded";
  const auto before = stamps();
  const std::vector<std::string> first = names();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(names(), first);
    readEveryTable();
  }
  EXPECT_EQ(stamps(), before) << "no read call writes or replaces a file";
  EXPECT_FALSE(std::filesystem::exists(root_ / "net" / "routes")) << "the forward table is stored by route add only";
}

TEST_F(AdapterSnapshotTest, AChangedSnapshotIsReadAgainAndAMissingOneIsTheRealInterfaces) {
  const std::vector<std::string> real = names();
  host::atomicWrite(root_ / "net" / "adapters", "eth7,Snapshot Card,10.9.8.7,255.0.0.0,\n");
  EXPECT_EQ(names(), std::vector<std::string>{"eth7"});
  host::atomicWrite(root_ / "net" / "adapters", "eth8,Other Card,10.9.8.8,255.0.0.0,\n");
  EXPECT_EQ(names(), std::vector<std::string>{"eth8"});
  std::filesystem::remove(root_ / "net" / "adapters");
  EXPECT_EQ(names(), real);
  EXPECT_FALSE(std::filesystem::exists(root_ / "net" / "adapters")) << "a read does not make it again";
}
