// IP Helper: the adapter list and the IP address and forward tables of the simulated PC
// (host/net.h). Also the built-in module "iphlpapi.dll" that exports the three by name.
//
// Layouts are those of the 64-bit Windows headers (pointers 8 bytes, time_t 8 bytes):
// IP_ADDR_STRING 48 bytes, IP_ADAPTER_INFO 704; the MIB rows hold no pointers and have their
// one size everywhere (MIB_IPADDRROW 24, MIB_IPFORWARDROW 56).
//
// Two-call protocol: GetAdaptersInfo answers a null or short buffer with ERROR_BUFFER_OVERFLOW
// (111) and the size it needs; the two tables answer with ERROR_INSUFFICIENT_BUFFER (122).
// A null size pointer is ERROR_INVALID_PARAMETER. No adapter, or an empty forward table, is
// ERROR_NO_DATA (232).
#pragma once

#include <cstddef>
#include <ctime>

#include "win32/types.h"

constexpr DWORD ERROR_NO_DATA = 232;

constexpr int MAX_ADAPTER_NAME_LENGTH = 256;
constexpr int MAX_ADAPTER_DESCRIPTION_LENGTH = 128;
constexpr int MAX_ADAPTER_ADDRESS_LENGTH = 8;

constexpr UINT MIB_IF_TYPE_OTHER = 1;
constexpr UINT MIB_IF_TYPE_ETHERNET = 6;
constexpr UINT MIB_IF_TYPE_PPP = 23;
constexpr UINT MIB_IF_TYPE_LOOPBACK = 24;

struct IP_ADDRESS_STRING {
  char String[4 * 4];
};
using IP_MASK_STRING = IP_ADDRESS_STRING;

struct IP_ADDR_STRING {
  IP_ADDR_STRING* Next;
  IP_ADDRESS_STRING IpAddress;
  IP_MASK_STRING IpMask;
  DWORD Context;
};
using PIP_ADDR_STRING = IP_ADDR_STRING*;

struct IP_ADAPTER_INFO {
  IP_ADAPTER_INFO* Next;
  DWORD ComboIndex;
  char AdapterName[MAX_ADAPTER_NAME_LENGTH + 4];
  char Description[MAX_ADAPTER_DESCRIPTION_LENGTH + 4];
  UINT AddressLength;
  BYTE Address[MAX_ADAPTER_ADDRESS_LENGTH];
  DWORD Index;
  UINT Type;
  UINT DhcpEnabled;
  PIP_ADDR_STRING CurrentIpAddress;
  IP_ADDR_STRING IpAddressList;
  IP_ADDR_STRING GatewayList;
  IP_ADDR_STRING DhcpServer;
  BOOL HaveWins;
  IP_ADDR_STRING PrimaryWinsServer;
  IP_ADDR_STRING SecondaryWinsServer;
  std::int64_t LeaseObtained;
  std::int64_t LeaseExpires;
};
using PIP_ADAPTER_INFO = IP_ADAPTER_INFO*;

static_assert(sizeof(IP_ADDR_STRING) == 48, "IP_ADDR_STRING as in the 64-bit headers");
static_assert(offsetof(IP_ADDR_STRING, IpAddress) == 8 && offsetof(IP_ADDR_STRING, IpMask) == 24 &&
                  offsetof(IP_ADDR_STRING, Context) == 40,
              "IP_ADDR_STRING fields");
static_assert(sizeof(IP_ADAPTER_INFO) == 704, "IP_ADAPTER_INFO as in the 64-bit headers");
static_assert(offsetof(IP_ADAPTER_INFO, AdapterName) == 12 && offsetof(IP_ADAPTER_INFO, Description) == 272 &&
                  offsetof(IP_ADAPTER_INFO, AddressLength) == 404 && offsetof(IP_ADAPTER_INFO, Index) == 416 &&
                  offsetof(IP_ADAPTER_INFO, CurrentIpAddress) == 432 &&
                  offsetof(IP_ADAPTER_INFO, IpAddressList) == 440 && offsetof(IP_ADAPTER_INFO, GatewayList) == 488 &&
                  offsetof(IP_ADAPTER_INFO, LeaseObtained) == 688,
              "IP_ADAPTER_INFO fields");

struct MIB_IPADDRROW {
  DWORD dwAddr;  // network byte order, as every address in these tables
  DWORD dwIndex;
  DWORD dwMask;
  DWORD dwBCastAddr;  // 1: the broadcast address has all host bits set
  DWORD dwReasmSize;
  unsigned short unused1;
  unsigned short wType;
};
struct MIB_IPADDRTABLE {
  DWORD dwNumEntries;
  MIB_IPADDRROW table[1];
};
using PMIB_IPADDRTABLE = MIB_IPADDRTABLE*;

struct MIB_IPFORWARDROW {
  DWORD dwForwardDest;
  DWORD dwForwardMask;
  DWORD dwForwardPolicy;
  DWORD dwForwardNextHop;
  DWORD dwForwardIfIndex;
  DWORD dwForwardType;
  DWORD dwForwardProto;
  DWORD dwForwardAge;
  DWORD dwForwardNextHopAS;
  DWORD dwForwardMetric1;
  DWORD dwForwardMetric2;
  DWORD dwForwardMetric3;
  DWORD dwForwardMetric4;
  DWORD dwForwardMetric5;
};
struct MIB_IPFORWARDTABLE {
  DWORD dwNumEntries;
  MIB_IPFORWARDROW table[1];
};
using PMIB_IPFORWARDTABLE = MIB_IPFORWARDTABLE*;

static_assert(sizeof(MIB_IPADDRROW) == 24 && sizeof(MIB_IPADDRTABLE) == 28, "MIB_IPADDRTABLE layout");
static_assert(sizeof(MIB_IPFORWARDROW) == 56 && sizeof(MIB_IPFORWARDTABLE) == 60, "MIB_IPFORWARDTABLE layout");
static_assert(offsetof(MIB_IPFORWARDROW, dwForwardIfIndex) == 16 && offsetof(MIB_IPFORWARDROW, dwForwardMetric1) == 36,
              "MIB_IPFORWARDROW fields");

// The adapter list: LAN adapters, then the dial-up adapters of the connections that are up.
// Every adapter's address list has at least one entry ("0.0.0.0" when it has no address).
DWORD WINAPI GetAdaptersInfo(PIP_ADAPTER_INFO adapterInfo, PULONG outBufLen);
// order TRUE: rows in ascending address order; FALSE: loopback first, then adapter order.
DWORD WINAPI GetIpAddrTable(PMIB_IPADDRTABLE table, PULONG size, BOOL order);
// order TRUE: ascending by destination, mask, next hop; FALSE: the stored order.
DWORD WINAPI GetIpForwardTable(PMIB_IPFORWARDTABLE table, PULONG size, BOOL order);

using GetAdaptersInfoFn = DWORD(WINAPI*)(PIP_ADAPTER_INFO, PULONG);
using GetIpAddrTableFn = DWORD(WINAPI*)(PMIB_IPADDRTABLE, PULONG, BOOL);
using GetIpForwardTableFn = DWORD(WINAPI*)(PMIB_IPFORWARDTABLE, PULONG, BOOL);
