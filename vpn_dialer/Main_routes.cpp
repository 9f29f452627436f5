// The route step: after a connect through the system's dial-up program, routes to the LAN
// networks through the dial-up adapter.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "vpn_dialer/Main.h"
#include "vpn_dialer/routestep.h"
#include "win32/beyond_windows.h"
#include "win32/buffers.h"
#include "win32/kernel32.h"
#include "win32/modules.h"
#include "win32/process.h"
#include "win32/sysinfo.h"
#include "win32/winsock.h"

using namespace vcl;

namespace {

std::string addressText(DWORD networkOrder) {
  in_addr a;
  a.s_addr = networkOrder;
  return inet_ntoa(a);
}

// A GlobalAlloc block, freed when it goes.
struct GlobalBlock {
  HGLOBAL handle = nullptr;
  explicit GlobalBlock(SIZE_T bytes) : handle(GlobalAlloc(GMEM_ZEROINIT, bytes)) {}
  ~GlobalBlock() {
    if (handle) GlobalFree(handle);
  }
  GlobalBlock(const GlobalBlock&) = delete;
  GlobalBlock& operator=(const GlobalBlock&) = delete;
};

}  // namespace

// The IP Helper library is loaded anew before each read, from the system folder only.
FARPROC TFormMain::IpHelperProc(const char* name) {
  if (IpHlpModule) FreeLibrary(IpHlpModule);
  char dir[MAX_PATH] = {0};
  const UINT n = GetSystemDirectoryA(dir, sizeof dir);
  IpHlpModule = n > 0 && n < sizeof dir ? LoadLibraryA((std::string(dir) + "\\iphlpapi.dll").c_str()) : nullptr;
  return IpHlpModule ? GetProcAddress(IpHlpModule, name) : nullptr;
}

void TFormMain::TimerConnActTimer(TObject*) {
  TimerConnAct->Enabled = false;
  btnRefreshClick(nullptr);
  RefreshRouteList();
  std::vector<AdapterRow> adapters;
  const int rows = std::min({cbAdapterList->Items->GetCount(), cbIpAddr->Items->GetCount(), cbSubMask->Items->GetCount()});
  for (int i = 0; i < rows; ++i)
    adapters.push_back({cbAdapterList->Items->Strings(i).str(), cbIpAddr->Items->Strings(i).str(),
                        cbSubMask->Items->Strings(i).str()});
  std::vector<RouteRow> routes;
  for (int i = 0; i < ListViewRoute->Items->Count(); ++i) {
    TListItem* item = ListViewRoute->Items->Item(i);
    auto sub = [&](int k) { return k < item->SubItems->GetCount() ? item->SubItems->Strings(k).str() : std::string(); };
    routes.push_back({item->Caption.get().str(), sub(0), sub(1), sub(2), sub(3)});
  }
  for (const std::string& command : RouteCommands(adapters, routes)) WinExec(command.c_str(), SW_HIDE);
}

void TFormMain::btnRefreshClick(TObject*) {
  cbAdapterList->Items->Clear();
  cbIpAddr->Items->Clear();
  cbSubMask->Items->Clear();
  auto getAdaptersInfo = win32::procAs<GetAdaptersInfoFn>(IpHelperProc("GetAdaptersInfo"));
  if (!getAdaptersInfo) return;
  ULONG size = 0;
  DWORD r = getAdaptersInfo(nullptr, &size);
  bool failed = r != 0 && r != ERROR_BUFFER_OVERFLOW;
  if (size == 0) return;
  GlobalBlock block(size);
  auto* info = static_cast<IP_ADAPTER_INFO*>(GlobalLock(block.handle));
  if (!info) return;
  ULONG have = size;
  if (getAdaptersInfo(info, &have) != 0) failed = true;
  if (failed) return;
  // Every record the list links to lies inside the block.
  const BYTE* begin = reinterpret_cast<const BYTE*>(info);
  const BYTE* end = begin + size;
  auto inside = [&](const void* p, std::size_t bytes) {
    const BYTE* b = static_cast<const BYTE*>(p);
    return b >= begin && b + bytes <= end;
  };
  for (const IP_ADAPTER_INFO* a = info; a && inside(a, sizeof *a); a = a->Next) {
    for (const IP_ADDR_STRING* s = &a->IpAddressList; s && inside(s, sizeof *s); s = s->Next) {
      cbAdapterList->Items->Add(win32::fieldText(a->Description));
      cbIpAddr->Items->Add(win32::fieldText(s->IpAddress.String));
      cbSubMask->Items->Add(win32::fieldText(s->IpMask.String));
    }
  }
}

bool TFormMain::RefreshRouteList() {
  // Emptied first: a step never works on the routes an earlier step read.
  ListViewRoute->Items->Clear();
  IpTable table;
  if (GetRouteTable(table, FALSE) != 0) return false;
  FillRouteList(table);
  return true;
}

namespace {

// The two-call read of an IP Helper table: 0, or the status of the last call.
template <class Table, class Fn>
DWORD readIpTable(Fn fn, TFormMain::IpTable& table, BOOL order) {
  table.clear();
  if (!fn) return 0;
  ULONG size = 0;
  DWORD r = fn(nullptr, &size, order);
  if (r != ERROR_INSUFFICIENT_BUFFER) return r;
  table.assign(size, 0);
  return fn(reinterpret_cast<Table*>(table.data()), &size, order);
}

// The rows of a table block: its count, but never more than the block holds.
template <class Table, class Row>
std::size_t rowsOf(const TFormMain::IpTable& table) {
  constexpr std::size_t head = offsetof(Table, table);
  if (table.size() < head) return 0;
  const DWORD count = reinterpret_cast<const Table*>(table.data())->dwNumEntries;
  return std::min<std::size_t>(count, (table.size() - head) / sizeof(Row));
}

}  // namespace

DWORD TFormMain::GetRouteTable(IpTable& Table, BOOL Order) {
  return readIpTable<MIB_IPFORWARDTABLE>(win32::procAs<GetIpForwardTableFn>(IpHelperProc("GetIpForwardTable")),
                                         Table, Order);
}

DWORD TFormMain::GetAddressTable(IpTable& Table, BOOL Order) {
  return readIpTable<MIB_IPADDRTABLE>(win32::procAs<GetIpAddrTableFn>(IpHelperProc("GetIpAddrTable")), Table,
                                      Order);
}

void TFormMain::FillRouteList(const IpTable& Table) {
  if (Table.empty()) return;
  IpTable addresses;
  if (GetAddressTable(addresses, TRUE) != 0) return;
  const auto* forward = reinterpret_cast<const MIB_IPFORWARDTABLE*>(Table.data());
  const std::size_t rows = rowsOf<MIB_IPFORWARDTABLE, MIB_IPFORWARDROW>(Table);
  for (std::size_t i = 0; i < rows; ++i) {
    const MIB_IPFORWARDROW& row = forward->table[i];
    char iface[16];
    // A route whose interface has no address is left out; the others are still listed.
    if (!FindInterfaceAddress(addresses, row.dwForwardIfIndex, iface, sizeof iface)) continue;
    TListItem* item = ListViewRoute->Items->Add();
    item->Caption = addressText(row.dwForwardDest);
    item->SubItems->Add(addressText(row.dwForwardMask));
    item->SubItems->Add(addressText(row.dwForwardNextHop));
    item->SubItems->Add(iface);
    item->SubItems->Add(AnsiString::Format("%lu", static_cast<unsigned long>(row.dwForwardMetric1)));
  }
}

bool TFormMain::FindInterfaceAddress(const IpTable& Table, DWORD IfIndex, char* Buffer, std::size_t BufferSize) {
  if (Table.empty() || !Buffer || BufferSize == 0) return false;
  Buffer[0] = '\0';
  const auto* t = reinterpret_cast<const MIB_IPADDRTABLE*>(Table.data());
  const std::size_t rows = rowsOf<MIB_IPADDRTABLE, MIB_IPADDRROW>(Table);
  for (std::size_t i = 0; i < rows; ++i) {
    if (t->table[i].dwIndex != IfIndex) continue;
    return win32::copyTextCut(addressText(t->table[i].dwAddr), Buffer, static_cast<int>(BufferSize)) > 0;
  }
  return false;
}
