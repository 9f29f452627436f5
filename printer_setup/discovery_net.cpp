// Discovery on the socket: set-up, receive thread, filing under the lock, sends.
#include "printer_setup/discovery_net.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "win32/iphlpapi.h"
#include "win32/user32.h"

ZAVI_INFO zaviInfo[MAX_NO_OF_ZAVI];
CRITICAL_SECTION zaviInfoLock;
SOCKET discoverySocket = INVALID_SOCKET;
std::atomic<int> bStopRecv{0};

namespace {

HANDLE recvThreadHandle = nullptr;
// How long the exit waits for the receive thread once its socket is closed.
constexpr DWORD kRecvThreadJoinMs = 5000;
bool socketsStarted = false;  // WSAStartup succeeded and WSACleanup is still owed
void (*noticeFn)(const char*) = nullptr;

void notice(const char* text) {
  if (noticeFn) noticeFn(text);
}

sockaddr_in zaviAddr(ULONG addrNetOrder) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(ZAVI_PORT);
  to.sin_addr.s_addr = addrNetOrder;
  return to;
}

bool bindZaviPort(SOCKET s) {
  const sockaddr_in local = zaviAddr(INADDR_ANY);
  return bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) != SOCKET_ERROR;
}

}  // namespace

void dbgTrace(const char*, ...) {}

void initDiscovery() {
  static bool lockMade = false;
  if (!lockMade) {
    InitializeCriticalSection(&zaviInfoLock);
    lockMade = true;
  }
  bStopRecv.store(0);
}

void endDiscovery() {
  if (discoverySocket != INVALID_SOCKET) closesocket(discoverySocket);
  discoverySocket = INVALID_SOCKET;
  if (socketsStarted) WSACleanup();
  socketsStarted = false;
}

void setDiscoveryNotice(void (*fn)(const char* text)) { noticeFn = fn; }

DiscoverySetup setupDiscovery(HWND owner, void (*showError)(const char* text)) {
  WSADATA wsa;
  if (WSAStartup(0x0202, &wsa) != 0) {  // version 2.2
    showError("WSAStartup failed!!\n");
    return DiscoverySetup::NoDiscovery;
  }
  socketsStarted = true;
  discoverySocket = socket(AF_INET, SOCK_DGRAM, 0);
  if (discoverySocket == INVALID_SOCKET) {
    showError("INVALID_SOCKET!!\n");
    return DiscoverySetup::NoDiscovery;
  }
  const int on = 1;
  if (setsockopt(discoverySocket, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on) ==
      SOCKET_ERROR) {
    showError("setsockopt error!!\n");
    return DiscoverySetup::NoDiscovery;  // the socket stays open and unbound
  }
  if (!bindZaviPort(discoverySocket)) {
    HWND finder = FindWindowA(nullptr, "Findora");
    if (!finder) {
      showError("Bind failed!!\n");
      endDiscovery();
      return DiscoverySetup::NoDiscovery;
    }
    if (MessageBoxA(owner,
                    "Please close the Tavo Findora utility\nbefore running the Printer Setup Wizard utility.\n"
                    " Do you want to close the Tavo Findora utility now?",
                    "Information", MB_YESNO | MB_ICONQUESTION) != IDYES) {
      endDiscovery();
      MessageBoxA(owner,
                  "We cannot run the Tavo Findora and\nPrinter Setup Wizard simultaneously\n"
                  "Please run the printer wizard later.",
                  "Information", MB_OK | MB_ICONQUESTION);
      return DiscoverySetup::Quit;
    }
    SendMessageA(finder, WM_CLOSE, 0, 0);
    SendMessageA(finder, WM_DESTROY, 0, 0);
    Sleep(1000);
    // A receive thread on an unbound socket would never hear a reply: report and go on without.
    if (!bindZaviPort(discoverySocket)) {
      showError("Bind failed!!\n");
      endDiscovery();
      return DiscoverySetup::NoDiscovery;
    }
  }
  clearZaviInfo();
  startRecvThread();
  return DiscoverySetup::Running;
}

void clearZaviInfo() {
  EnterCriticalSection(&zaviInfoLock);
  clearZaviTable(zaviInfo);
  LeaveCriticalSection(&zaviInfoLock);
}

int waitsock(SOCKET s, long seconds, long microseconds) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(s, &set);
  timeval tv{};
  tv.tv_sec = seconds;
  tv.tv_usec = microseconds;
  return select(0, &set, nullptr, nullptr, &tv);
}

int recvTimeout(SOCKET s, char* buf, int len, sockaddr_in* from, int* fromLen, int seconds) {
  if (waitsock(s, seconds, 0) == 0) return -1;  // a failed wait still receives
  return recvfrom(s, buf, len, 0, reinterpret_cast<sockaddr*>(from), fromLen);
}

void flushSock(SOCKET s) {
  int ready = waitsock(s, 1, 0);
  while (ready == 1) {
    char junk[1024];
    sockaddr_in from{};
    int fromLen = sizeof from;
    recvfrom(s, junk, sizeof junk, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
    ready = waitsock(s, 0, 100);
  }
}

void processReq(SOCKET s) {
  if (bStopRecv.load()) return;
  char buf[NET_PACKET_SIZE] = {};
  sockaddr_in from{};
  int fromLen = sizeof from;
  const int n = recvTimeout(s, buf, sizeof buf, &from, &fromLen, 1);
  if (n < 0) return;  // time-out, failure, or longer than a reply can be
  const BYTE* data = reinterpret_cast<const BYTE*>(buf);
  switch (classifyDatagram(data, static_cast<std::size_t>(n))) {
    case DatagramAction::Flush:
      dbgTrace("processReq: foreign datagram, flushing\n");
      flushSock(s);
      return;
    case DatagramAction::Ignore:
    case DatagramAction::Drop:
      return;
    case DatagramAction::File:
      break;
  }
  char ip[32];
  formatIPv4(from.sin_addr.s_addr, ip);
  EnterCriticalSection(&zaviInfoLock);
  const FileResult r = fileZaviReply(zaviInfo, data, static_cast<std::size_t>(n), ip);
  LeaveCriticalSection(&zaviInfoLock);
  dbgTrace("processReq: %s %d\n", ip, static_cast<int>(r));
}

DWORD WINAPI recvThread(LPVOID) {
  // The socket as it was at the start: the exit closes it and clears the global meanwhile.
  const SOCKET s = discoverySocket;
  for (;;) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    const int ready = select(0, &set, nullptr, nullptr, nullptr);
    // A wait that fails would fail again at once (a closed socket among others): end the thread
    // instead of spinning.
    if (ready == SOCKET_ERROR) {
      dbgTrace("recvThread: select failed %d\n", WSAGetLastError());
      return 0;
    }
    if (ready > 0) processReq(s);
    if (bStopRecv.load()) return 0;
  }
}

void startRecvThread() {
  DWORD id = 0;
  recvThreadHandle = CreateThread(nullptr, 0, recvThread, nullptr, 0, &id);
}

void stopRecvThread() {
  bStopRecv.store(1);
  if (!recvThreadHandle) return;
  BYTE packet[NET_PACKET_SIZE];
  buildInfoReq(packet);
  const sockaddr_in self = zaviAddr(htonl(INADDR_LOOPBACK));
  sendto(discoverySocket, reinterpret_cast<const char*>(packet), sizeof packet, 0,
         reinterpret_cast<const sockaddr*>(&self), sizeof self);
}

void joinRecvThread() {
  if (!recvThreadHandle) return;
  if (!bStopRecv.load()) stopRecvThread();
  // The wake-up datagram may never arrive (loopback down, sends redirected): closing the socket
  // ends the thread's wait whatever happened to it.
  if (discoverySocket != INVALID_SOCKET) closesocket(discoverySocket);
  discoverySocket = INVALID_SOCKET;
  // Bounded all the same: the process ends even if the thread does not.
  if (WaitForSingleObject(recvThreadHandle, kRecvThreadJoinMs) != WAIT_OBJECT_0) {
    dbgTrace("joinRecvThread: the receive thread did not end\n");
  }
  CloseHandle(recvThreadHandle);
  recvThreadHandle = nullptr;
}

void sendInfoReq(ULONG addrNetOrder) {
  BYTE packet[NET_PACKET_SIZE];
  buildInfoReq(packet);
  const sockaddr_in to = zaviAddr(addrNetOrder);
  for (int i = 0; i < 5; ++i) {
    sendto(discoverySocket, reinterpret_cast<const char*>(packet), sizeof packet, 0,
           reinterpret_cast<const sockaddr*>(&to), sizeof to);
    Sleep(10);
  }
}

bool localAdapterAddrs(std::vector<AdapterAddr>& out) {
  out.clear();
  char text[80];
  ULONG size = 0;
  DWORD r = GetAdaptersInfo(nullptr, &size);
  if (r != ERROR_SUCCESS && r != ERROR_BUFFER_OVERFLOW) {
    std::snprintf(text, sizeof text, "GetAdaptersInfo sizing failed with error %d\n", static_cast<int>(r));
    notice(text);
    return false;
  }
  std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[size ? size : 1]);
  if (!buffer) {
    notice("Memory allocation error\n");
    return false;
  }
  auto* info = reinterpret_cast<IP_ADAPTER_INFO*>(buffer.get());
  r = GetAdaptersInfo(info, &size);
  if (r != ERROR_SUCCESS) {
    std::snprintf(text, sizeof text, "GetAdaptersInfo failed with error %d\n", static_cast<int>(r));
    notice(text);
    return false;
  }
  for (const IP_ADAPTER_INFO* a = info; a; a = a->Next) {
    for (const IP_ADDR_STRING* e = &a->IpAddressList; e; e = e->Next) {
      out.push_back({inet_addr(e->IpAddress.String), inet_addr(e->IpMask.String)});
    }
  }
  return true;
}

void bcastMsg() {
  std::vector<AdapterAddr> entries;
  if (!localAdapterAddrs(entries)) return;
  for (const AdapterAddr& e : entries) {
    ULONG bcast = 0;
    if (directedBroadcast(e, &bcast)) sendInfoReq(bcast);
  }
}

int sameSubnet(const char* address) {
  const ULONG target = inet_addr(address);
  if (target == INADDR_NONE) {
    notice("inet_addr() error!");
    return 0;
  }
  std::vector<AdapterAddr> entries;
  if (!localAdapterAddrs(entries)) return 0;
  return inLocalSubnet(target, entries.data(), entries.size()) ? 1 : 0;
}
