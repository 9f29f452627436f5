// The discovery socket and the receive thread: the program's one UDP socket on port 9999, the
// server table zaviInfo under zaviInfoLock, and the sends the pages make.
//
// Threads: the UI thread sets the socket up, sends, clears and reads the table; the receive
// thread waits on the socket and files replies. Stopping: FormClose sets bStopRecv and wakes the
// receive thread with one datagram of our own request sent to 127.0.0.1:9999 (so it lands in the
// same select, which holds nothing else); the thread sees the flag and ends. The request is
// what a stray wake-up would be taken for anywhere: ignored, without a flush. At exit the
// program closes the socket, which ends the thread's wait even when that datagram never
// arrives, and joins the thread for a bounded time.
#pragma once

#include <atomic>
#include <vector>

#include "printer_setup/discovery.h"
#include "win32/kernel32.h"
#include "win32/winsock.h"

extern ZAVI_INFO zaviInfo[MAX_NO_OF_ZAVI];
extern CRITICAL_SECTION zaviInfoLock;  // initialised before any form exists
extern SOCKET discoverySocket;
extern std::atomic<int> bStopRecv;

// Makes the table's lock (once per process) and clears the stop flag; the program calls it
// before any form exists.
void initDiscovery();
// Closes the socket and ends Windows Sockets after the receive thread has been joined. The
// process is ending, so the port goes back to the system either way; doing it here lets a
// program run again in the same process (tests).
void endDiscovery();

// Result of the socket set-up made when the start page is created.
enum class DiscoverySetup {
  Running,      // bound, table cleared, receive thread started
  NoDiscovery,  // a failure was reported; the wizard runs on without discovery
  Quit,         // the user would not let Findora be closed: end the program now
};

// The set-up with its reports. `owner` owns the Findora questions; `showError` shows a text in
// the application's message box captioned "Error".
DiscoverySetup setupDiscovery(HWND owner, void (*showError)(const char* text));

void clearZaviInfo();
void processReq(SOCKET s);
int recvTimeout(SOCKET s, char* buf, int len, sockaddr_in* from, int* fromLen, int seconds);
int waitsock(SOCKET s, long seconds, long microseconds);
void flushSock(SOCKET s);
void sendInfoReq(ULONG addrNetOrder);
void bcastMsg();
DWORD WINAPI recvThread(LPVOID);
void startRecvThread();
// Sets bStopRecv and wakes the receive thread (FormClose).
void stopRecvThread();
// Program exit: stops the receive thread, closes the socket (which ends its wait) and waits a
// bounded time for the thread to end; returns at once when none runs.
void joinRecvThread();

// The address entries of every local adapter, in list order, both values converted with
// inet_addr. The two-call read of the adapter list; a failure is reported in a notice and
// gives false.
bool localAdapterAddrs(std::vector<AdapterAddr>& out);

// The failure notice of the wizard (the class library's message dialog); set by the program.
void setDiscoveryNotice(void (*notice)(const char* text));

// Trace hook at the discovery steps; produces no output.
void dbgTrace(const char* format, ...);

// 1 when the dotted-quad `address` lies in the subnet of some local adapter address, else 0;
// failures are reported in a notice and give 0.
int sameSubnet(const char* address);
