// Windows Sockets: the 1.1 function set for UDP (with WSAStartup asking for 2.2), on real POSIX
// sockets. Our own declarations, with the Windows names, layouts and error codes.
//
// This header takes the place of the system's socket headers in a source file: include one or
// the other, never both. The C library's <sys/select.h> (which every C++ standard header pulls
// in) has names of its own for fd_set and the FD_* macros; below they are replaced by the
// Windows ones (fd_set is a macro for our win32_fd_set). struct timeval is the C library's.
//
// Windows behaviours kept:
// - every call except the byte-order and address-text helpers needs WSAStartup first
//   (WSANOTINITIALISED otherwise); errors through WSAGetLastError (the thread's last error);
// - a datagram longer than the receive buffer: the buffer gets its first bytes, recvfrom
//   fails with WSAEMSGSIZE and the datagram is gone;
// - no address reuse unless asked for: binding a port another socket holds is WSAEADDRINUSE;
// - select ignores nfds, waits for ever with a null timeout, fails with WSAEINVAL when all
//   three sets are empty or a read set holds a socket that was never bound;
// - inet_addr takes the a, a.b, a.b.c and a.b.c.d forms with octal and hex parts, stops at a
//   blank; bad text and "255.255.255.255" both give INADDR_NONE; "" gives 0 (Windows XP);
//   inet_pton is the strict reading, which tells "255.255.255.255" from bad text.
// Only UDP over IPv4 exists: another address family is WSAEAFNOSUPPORT, another socket type
// WSAESOCKTNOSUPPORT.
//
// Tests: host.ini [winsock] RedirectSends = <dotted quad> sends every datagram to that address
// instead of the one asked for (the port is kept), so that a program's broadcasts stay on the
// test machine.
#pragma once

#if defined(_SYS_SOCKET_H) || defined(_NETINET_IN_H) || defined(_ARPA_INET_H)
#error "win32/winsock.h stands in for the system socket headers: include one or the other"
#endif

#include <sys/select.h>
#include <sys/time.h>

#include "win32/types.h"

#undef FD_SETSIZE
#undef FD_SET
#undef FD_CLR
#undef FD_ISSET
#undef FD_ZERO

using SOCKET = UINT_PTR;
constexpr SOCKET INVALID_SOCKET = ~SOCKET{0};
constexpr int SOCKET_ERROR = -1;

constexpr int AF_UNSPEC = 0;
constexpr int AF_INET = 2;
constexpr int PF_INET = AF_INET;
constexpr int SOCK_STREAM = 1;
constexpr int SOCK_DGRAM = 2;
constexpr int IPPROTO_IP = 0;
constexpr int IPPROTO_UDP = 17;
constexpr int SOL_SOCKET = 0xFFFF;
constexpr int SO_REUSEADDR = 0x0004;
constexpr int SO_BROADCAST = 0x0020;

constexpr ULONG INADDR_ANY = 0x00000000u;
constexpr ULONG INADDR_LOOPBACK = 0x7F000001u;
constexpr ULONG INADDR_BROADCAST = 0xFFFFFFFFu;
constexpr ULONG INADDR_NONE = 0xFFFFFFFFu;

// Windows Sockets error codes.
constexpr int WSABASEERR = 10000;
constexpr int WSAEINTR = 10004;
constexpr int WSAEBADF = 10009;
constexpr int WSAEACCES = 10013;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAEDESTADDRREQ = 10039;
constexpr int WSAEMSGSIZE = 10040;
constexpr int WSAEPROTOTYPE = 10041;
constexpr int WSAENOPROTOOPT = 10042;
constexpr int WSAEPROTONOSUPPORT = 10043;
constexpr int WSAESOCKTNOSUPPORT = 10044;
constexpr int WSAEOPNOTSUPP = 10045;
constexpr int WSAEAFNOSUPPORT = 10047;
constexpr int WSAEADDRINUSE = 10048;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int WSASYSNOTREADY = 10091;
constexpr int WSAVERNOTSUPPORTED = 10092;
constexpr int WSANOTINITIALISED = 10093;

constexpr int WSADESCRIPTION_LEN = 256;
constexpr int WSASYS_STATUS_LEN = 128;

// The 64-bit layout (the vendor pointer after the two counts).
struct WSADATA {
  WORD wVersion;
  WORD wHighVersion;
  unsigned short iMaxSockets;
  unsigned short iMaxUdpDg;
  char* lpVendorInfo;
  char szDescription[WSADESCRIPTION_LEN + 1];
  char szSystemStatus[WSASYS_STATUS_LEN + 1];
};
using LPWSADATA = WSADATA*;
static_assert(sizeof(WSADATA) == 408, "WSADATA as in the 64-bit headers");

struct in_addr {
  union {
    struct {
      UCHAR s_b1, s_b2, s_b3, s_b4;
    } S_un_b;
    struct {
      USHORT s_w1, s_w2;
    } S_un_w;
    ULONG S_addr;  // network byte order
  } S_un;
};
#define s_addr S_un.S_addr

struct sockaddr {
  USHORT sa_family;
  char sa_data[14];
};

struct sockaddr_in {
  SHORT sin_family;
  USHORT sin_port;  // network byte order
  struct in_addr sin_addr;
  char sin_zero[8];
};
using SOCKADDR = sockaddr;
using SOCKADDR_IN = sockaddr_in;
using LPSOCKADDR = sockaddr*;
static_assert(sizeof(in_addr) == 4 && sizeof(sockaddr) == 16 && sizeof(sockaddr_in) == 16, "socket addresses");

constexpr int FD_SETSIZE = 64;
struct win32_fd_set {
  UINT fd_count;
  SOCKET fd_array[FD_SETSIZE];
};
#define fd_set win32_fd_set
static_assert(sizeof(win32_fd_set) == 8 + 64 * 8, "fd_set as in the 64-bit headers");

int __WSAFDIsSet(SOCKET s, fd_set* set);
inline void win32_FD_SET(SOCKET s, fd_set* set) {
  for (UINT i = 0; i < set->fd_count; ++i) {
    if (set->fd_array[i] == s) return;
  }
  if (set->fd_count < FD_SETSIZE) set->fd_array[set->fd_count++] = s;
}
inline void win32_FD_CLR(SOCKET s, fd_set* set) {
  for (UINT i = 0; i < set->fd_count; ++i) {
    if (set->fd_array[i] == s) {
      for (UINT j = i + 1; j < set->fd_count; ++j) set->fd_array[j - 1] = set->fd_array[j];
      --set->fd_count;
      return;
    }
  }
}
#define FD_SET(s, set) win32_FD_SET(static_cast<SOCKET>(s), (set))
#define FD_CLR(s, set) win32_FD_CLR(static_cast<SOCKET>(s), (set))
#define FD_ISSET(s, set) __WSAFDIsSet(static_cast<SOCKET>(s), (set))
#define FD_ZERO(set) (static_cast<void>((set)->fd_count = 0))

int WINAPI WSAStartup(WORD versionRequested, LPWSADATA data);  // returns the error code
int WINAPI WSACleanup();
int WINAPI WSAGetLastError();
void WINAPI WSASetLastError(int error);

SOCKET WINAPI socket(int af, int type, int protocol);
int WINAPI closesocket(SOCKET s);
int WINAPI setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen);
int WINAPI bind(SOCKET s, const struct sockaddr* name, int namelen);
int WINAPI sendto(SOCKET s, const char* buf, int len, int flags, const struct sockaddr* to, int tolen);
int WINAPI recvfrom(SOCKET s, char* buf, int len, int flags, struct sockaddr* from, int* fromlen);
// Returns the number of ready sockets (each set keeps only its ready ones), 0 on time-out.
int WINAPI select(int nfds, fd_set* readfds, fd_set* writefds, fd_set* exceptfds, const struct timeval* timeout);

ULONG WINAPI inet_addr(const char* cp);
// The text lives in a buffer of the calling thread until its next inet_ntoa.
char* WINAPI inet_ntoa(struct in_addr in);
// The strict reading of an address text: AF_INET takes exactly four decimal numbers 0..255
// joined by dots, without signs, blanks or leading zeros, and writes the 4-byte address in
// network byte order to `dst`: 1. Other text: 0, `dst` untouched. Another family: -1 with
// WSAEAFNOSUPPORT; a null text or `dst`: -1 with WSAEFAULT.
int WINAPI inet_pton(int af, const char* src, void* dst);

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the byte-order helpers assume a little-endian host");
inline USHORT htons(USHORT v) { return static_cast<USHORT>((v << 8) | (v >> 8)); }
inline USHORT ntohs(USHORT v) { return htons(v); }
inline ULONG htonl(ULONG v) {
  return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}
inline ULONG ntohl(ULONG v) { return htonl(v); }
