#include "win32/iphlpapi.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "host/net.h"
#include "win32/buffers.h"
#include "win32/faults.h"
#include "win32/modules.h"
#include "win32/modules_host.h"

namespace {

// Host-order address to the byte order of the tables (the first octet in the first byte).
DWORD toNet(std::uint32_t a) {
  DWORD out;
  BYTE b[4] = {static_cast<BYTE>(a >> 24), static_cast<BYTE>(a >> 16), static_cast<BYTE>(a >> 8), static_cast<BYTE>(a)};
  std::memcpy(&out, b, 4);
  return out;
}

using win32::putField;

void fillAddr(IP_ADDR_STRING& a, std::uint32_t address, std::uint32_t mask, DWORD context) {
  std::memset(&a, 0, sizeof a);
  putField(a.IpAddress.String, host::net::dottedQuad(address));
  putField(a.IpMask.String, host::net::dottedQuad(mask));
  a.Context = context;
}


// Runs a read of the simulated PC's state: an unreadable file under the root gives
// ERROR_INVALID_DATA instead of an exception through the program.
template <typename F>
bool safely(F&& f, DWORD& code) {
  try {
    f();
    return true;
  } catch (const std::exception&) {
    code = ERROR_INVALID_DATA;
    return false;
  }
}

}  // namespace

DWORD WINAPI GetAdaptersInfo(PIP_ADAPTER_INFO adapterInfo, PULONG outBufLen) {
  DWORD code = 0;
  if (win32::faults::check("GetAdaptersInfo", code)) return code;
  if (!outBufLen) return ERROR_INVALID_PARAMETER;
  std::vector<host::net::Adapter> list;
  if (!safely([&] { list = host::net::adapters(); }, code)) return code;
  if (list.empty()) return ERROR_NO_DATA;

  // Layout: the adapter records first, then each adapter's further address records.
  size_t extra = 0;
  for (const auto& a : list) extra += a.addresses.size() - 1;
  size_t needed = list.size() * sizeof(IP_ADAPTER_INFO) + extra * sizeof(IP_ADDR_STRING);
  if (!win32::fits(adapterInfo, *outBufLen, needed)) {
    *outBufLen = static_cast<ULONG>(needed);
    return ERROR_BUFFER_OVERFLOW;
  }
  std::memset(adapterInfo, 0, needed);
  auto* more = reinterpret_cast<IP_ADDR_STRING*>(adapterInfo + list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const host::net::Adapter& a = list[i];
    IP_ADAPTER_INFO& out = adapterInfo[i];
    out.Next = i + 1 < list.size() ? &adapterInfo[i + 1] : nullptr;
    out.ComboIndex = a.index;
    putField(out.AdapterName, a.name);
    putField(out.Description, a.description);
    out.AddressLength = 6;
    std::memcpy(out.Address, a.mac.data(), 6);
    out.Index = a.index;
    out.Type = a.type;
    out.DhcpEnabled = 0;
    out.CurrentIpAddress = nullptr;
    IP_ADDR_STRING* prev = nullptr;
    for (size_t k = 0; k < a.addresses.size(); ++k) {
      IP_ADDR_STRING* cur = k == 0 ? &out.IpAddressList : more++;
      fillAddr(*cur, a.addresses[k].address, a.addresses[k].mask, a.index);
      if (prev) prev->Next = cur;
      prev = cur;
    }
    fillAddr(out.GatewayList, a.gateway, 0, 0);
    putField(out.GatewayList.IpMask.String, "");
    fillAddr(out.DhcpServer, 0, 0, 0);
    fillAddr(out.PrimaryWinsServer, 0, 0, 0);
    fillAddr(out.SecondaryWinsServer, 0, 0, 0);
  }
  return ERROR_SUCCESS;
}

DWORD WINAPI GetIpAddrTable(PMIB_IPADDRTABLE table, PULONG size, BOOL order) {
  DWORD code = 0;
  if (win32::faults::check("GetIpAddrTable", code)) return code;
  if (!size) return ERROR_INVALID_PARAMETER;
  std::vector<host::net::AddressRow> rows;
  if (!safely([&] { rows = host::net::addressTable(); }, code)) return code;
  if (order) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const host::net::AddressRow& a, const host::net::AddressRow& b) { return a.address < b.address; });
  }
  size_t needed = offsetof(MIB_IPADDRTABLE, table) + std::max<size_t>(rows.size(), 1) * sizeof(MIB_IPADDRROW);
  if (!win32::fits(table, *size, needed)) {
    *size = static_cast<ULONG>(needed);
    return ERROR_INSUFFICIENT_BUFFER;
  }
  std::memset(table, 0, needed);
  table->dwNumEntries = static_cast<DWORD>(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    MIB_IPADDRROW& r = table->table[i];
    r.dwAddr = toNet(rows[i].address);
    r.dwIndex = rows[i].index;
    r.dwMask = toNet(rows[i].mask);
    r.dwBCastAddr = 1;
    r.dwReasmSize = 0xFFFF;
    r.wType = 1;  // MIB_IPADDR_PRIMARY
  }
  return ERROR_SUCCESS;
}

DWORD WINAPI GetIpForwardTable(PMIB_IPFORWARDTABLE table, PULONG size, BOOL order) {
  DWORD code = 0;
  if (win32::faults::check("GetIpForwardTable", code)) return code;
  if (!size) return ERROR_INVALID_PARAMETER;
  std::vector<host::net::Route> rows;
  if (!safely([&] { rows = host::net::routes(); }, code)) return code;
  if (rows.empty()) return ERROR_NO_DATA;
  if (order) {
    std::stable_sort(rows.begin(), rows.end(), [](const host::net::Route& a, const host::net::Route& b) {
      if (a.dest != b.dest) return a.dest < b.dest;
      if (a.mask != b.mask) return a.mask < b.mask;
      return a.nextHop < b.nextHop;
    });
  }
  size_t needed = offsetof(MIB_IPFORWARDTABLE, table) + rows.size() * sizeof(MIB_IPFORWARDROW);
  if (!win32::fits(table, *size, needed)) {
    *size = static_cast<ULONG>(needed);
    return ERROR_INSUFFICIENT_BUFFER;
  }
  std::memset(table, 0, needed);
  table->dwNumEntries = static_cast<DWORD>(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    MIB_IPFORWARDROW& r = table->table[i];
    r.dwForwardDest = toNet(rows[i].dest);
    r.dwForwardMask = toNet(rows[i].mask);
    r.dwForwardNextHop = toNet(rows[i].nextHop);
    r.dwForwardIfIndex = rows[i].ifIndex;
    r.dwForwardType = rows[i].type;
    r.dwForwardProto = rows[i].proto;
    r.dwForwardMetric1 = rows[i].metric;
    r.dwForwardMetric2 = r.dwForwardMetric3 = r.dwForwardMetric4 = r.dwForwardMetric5 = 0xFFFFFFFFu;
  }
  return ERROR_SUCCESS;
}

namespace win32 {

void registerIphlpapiModule() {
  registerBuiltinModule("iphlpapi.dll", {{"GetAdaptersInfo", 0, asFarproc(&GetAdaptersInfo)},
                                         {"GetIpAddrTable", 0, asFarproc(&GetIpAddrTable)},
                                         {"GetIpForwardTable", 0, asFarproc(&GetIpForwardTable)}});
}

}  // namespace win32
