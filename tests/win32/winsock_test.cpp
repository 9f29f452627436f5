// Windows Sockets over real UDP sockets on the loopback address.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "net_fixture.h"
#include "win32/winsock.h"

namespace {

sockaddr_in address(ULONG hostOrder, USHORT port) {
  sockaddr_in a;
  std::memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(hostOrder);
  return a;
}

}  // namespace

class WinsockTest : public NetRootTest {
 protected:
  void SetUp() override {
    NetRootTest::SetUp();
    WSADATA data;
    ASSERT_EQ(WSAStartup(0x0202, &data), 0);
  }
  void TearDown() override {
    while (WSACleanup() == 0) {
    }
    NetRootTest::TearDown();
  }
};

TEST(WinsockStartup, VersionsAndNotInitialised) {
  struct Case {
    WORD requested;
    int result;
    WORD version;
  } cases[] = {{0x0202, 0, 0x0202}, {0x0101, 0, 0x0101}, {0x0003, 0, 0x0202}, {0x0001, WSAVERNOTSUPPORTED, 0},
               {0x0000, WSAVERNOTSUPPORTED, 0}};
  for (const Case& c : cases) {
    WSADATA data;
    std::memset(&data, 0xAB, sizeof data);
    EXPECT_EQ(WSAStartup(c.requested, &data), c.result) << std::hex << c.requested;
    if (c.result == 0) {
      EXPECT_EQ(data.wVersion, c.version) << std::hex << c.requested;
      EXPECT_EQ(data.wHighVersion, 0x0202);
      EXPECT_EQ(WSACleanup(), 0);
    }
  }
  EXPECT_EQ(WSAStartup(0x0202, nullptr), WSAEFAULT);
  // Nothing works before WSAStartup.
  EXPECT_EQ(socket(AF_INET, SOCK_DGRAM, 0), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  fd_set set;
  FD_ZERO(&set);
  FD_SET(5, &set);
  EXPECT_EQ(select(0, &set, nullptr, nullptr, nullptr), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  // The text and byte-order helpers need no start.
  EXPECT_EQ(inet_addr("1.2.3.4"), htonl(0x01020304));
}

TEST_F(WinsockTest, SocketArguments) {
  struct Case {
    int af, type, protocol, error;
  } cases[] = {{AF_INET, SOCK_DGRAM, 0, 0},
               {AF_INET, SOCK_DGRAM, IPPROTO_UDP, 0},
               {23, SOCK_DGRAM, 0, WSAEAFNOSUPPORT},
               {AF_INET, SOCK_STREAM, 0, WSAESOCKTNOSUPPORT},
               {AF_INET, SOCK_DGRAM, 6, WSAEPROTONOSUPPORT}};
  for (const Case& c : cases) {
    SOCKET s = socket(c.af, c.type, c.protocol);
    if (c.error) {
      EXPECT_EQ(s, INVALID_SOCKET);
      EXPECT_EQ(WSAGetLastError(), c.error);
    } else {
      ASSERT_NE(s, INVALID_SOCKET);
      EXPECT_EQ(closesocket(s), 0);
      EXPECT_EQ(closesocket(s), SOCKET_ERROR);
      EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    }
  }
}

TEST_F(WinsockTest, OptionsAndBindErrors) {
  SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_NE(s, INVALID_SOCKET);
  BOOL on = TRUE;
  EXPECT_EQ(setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on), 0);
  struct Case {
    int level, name;
    const char* value;
    int len, error;
  } cases[] = {{SOL_SOCKET, SO_BROADCAST, nullptr, 4, WSAEFAULT},
               {SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), 0, WSAEFAULT},
               {SOL_SOCKET, 0x1001, reinterpret_cast<const char*>(&on), 4, WSAENOPROTOOPT},
               {IPPROTO_IP, SO_BROADCAST, reinterpret_cast<const char*>(&on), 4, WSAENOPROTOOPT}};
  for (const Case& c : cases) {
    EXPECT_EQ(setsockopt(s, c.level, c.name, c.value, c.len), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), c.error);
  }
  EXPECT_EQ(setsockopt(12345, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), 4), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);

  sockaddr_in a = address(INADDR_LOOPBACK, 0);
  EXPECT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a - 1), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
  sockaddr_in other = a;
  other.sin_family = 23;
  EXPECT_EQ(bind(s, reinterpret_cast<sockaddr*>(&other), sizeof other), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEAFNOSUPPORT);
  EXPECT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  EXPECT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), SOCKET_ERROR);  // bound already
  EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
  sockaddr_in foreign = address(0xC0000201, 0);  // 192.0.2.1: not an address of this machine
  SOCKET t = socket(AF_INET, SOCK_DGRAM, 0);
  EXPECT_EQ(bind(t, reinterpret_cast<sockaddr*>(&foreign), sizeof foreign), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEADDRNOTAVAIL);
  closesocket(t);
  closesocket(s);
}

// Binds a free loopback port in `s` by trying candidates; returns the port.
static USHORT bindSomePort(SOCKET s) {
  for (USHORT port = 40000 + static_cast<USHORT>(::getpid() % 2000); port < 65000; port += 7) {
    sockaddr_in a = address(INADDR_LOOPBACK, port);
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return port;
  }
  return 0;
}

TEST_F(WinsockTest, BindConflictInThisAndAnotherProcess) {
  SOCKET first = socket(AF_INET, SOCK_DGRAM, 0);
  USHORT port = bindSomePort(first);
  ASSERT_NE(port, 0);
  SOCKET second = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in any = address(INADDR_ANY, port);
  EXPECT_EQ(bind(second, reinterpret_cast<sockaddr*>(&any), sizeof any), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEADDRINUSE);
  closesocket(second);
  closesocket(first);

  // Another process holds the port.
  int toParent[2], toChild[2];
  ASSERT_EQ(::pipe(toParent), 0);
  ASSERT_EQ(::pipe(toChild), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    USHORT p = bindSomePort(s);
    ssize_t w = ::write(toParent[1], &p, sizeof p);
    char c;
    ssize_t r = ::read(toChild[0], &c, 1);  // hold the port until told
    ::_exit(w == sizeof p && r >= 0 ? 0 : 1);
  }
  USHORT held = 0;
  ASSERT_EQ(::read(toParent[0], &held, sizeof held), static_cast<ssize_t>(sizeof held));
  ASSERT_NE(held, 0);
  SOCKET mine = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a = address(INADDR_ANY, held);
  EXPECT_EQ(bind(mine, reinterpret_cast<sockaddr*>(&a), sizeof a), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEADDRINUSE);
  ASSERT_EQ(::write(toChild[1], "x", 1), 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(bind(mine, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);  // free again
  closesocket(mine);
  for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) ::close(fd);
}

TEST_F(WinsockTest, LongDatagramFailsWithMsgSizeAndIsConsumed) {
  SOCKET rx = socket(AF_INET, SOCK_DGRAM, 0);
  USHORT port = bindSomePort(rx);
  ASSERT_NE(port, 0);
  SOCKET tx = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in to = address(INADDR_LOOPBACK, port);
  std::string big(513, 'B'), small(512, 'S');
  ASSERT_EQ(sendto(tx, big.data(), 513, 0, reinterpret_cast<sockaddr*>(&to), sizeof to), 513);
  ASSERT_EQ(sendto(tx, small.data(), 512, 0, reinterpret_cast<sockaddr*>(&to), sizeof to), 512);

  char buf[512];
  sockaddr_in from;
  int fromLen = sizeof from;
  EXPECT_EQ(recvfrom(rx, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fromLen), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEMSGSIZE);
  EXPECT_EQ(buf[511], 'B');  // the buffer holds the first bytes
  fromLen = sizeof from;
  EXPECT_EQ(recvfrom(rx, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fromLen), 512);  // the next one
  EXPECT_EQ(buf[0], 'S');
  EXPECT_EQ(fromLen, static_cast<int>(sizeof from));
  EXPECT_EQ(ntohl(from.sin_addr.s_addr), INADDR_LOOPBACK);
  EXPECT_STREQ(inet_ntoa(from.sin_addr), "127.0.0.1");

  fromLen = 4;
  EXPECT_EQ(recvfrom(rx, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fromLen), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
  closesocket(tx);
  closesocket(rx);
}

TEST_F(WinsockTest, SelectReadinessTimeoutAndErrors) {
  SOCKET rx = socket(AF_INET, SOCK_DGRAM, 0);
  USHORT port = bindSomePort(rx);
  SOCKET unbound = socket(AF_INET, SOCK_DGRAM, 0);
  fd_set set;
  FD_ZERO(&set);
  FD_SET(rx, &set);
  FD_SET(rx, &set);  // once only
  EXPECT_EQ(set.fd_count, 1u);
  timeval zero{0, 0};
  EXPECT_EQ(select(0, &set, nullptr, nullptr, &zero), 0);
  EXPECT_EQ(set.fd_count, 0u);

  SOCKET tx = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in to = address(INADDR_LOOPBACK, port);
  ASSERT_EQ(sendto(tx, "x", 1, 0, reinterpret_cast<sockaddr*>(&to), sizeof to), 1);
  FD_ZERO(&set);
  FD_SET(rx, &set);
  timeval second{1, 0};
  EXPECT_EQ(select(0, &set, nullptr, nullptr, &second), 1);
  EXPECT_TRUE(FD_ISSET(rx, &set));
  FD_CLR(rx, &set);
  EXPECT_FALSE(FD_ISSET(rx, &set));

  FD_ZERO(&set);
  FD_SET(unbound, &set);
  EXPECT_EQ(select(0, &set, nullptr, nullptr, &zero), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
  FD_ZERO(&set);
  EXPECT_EQ(select(0, &set, nullptr, nullptr, &zero), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
  FD_SET(99999, &set);
  EXPECT_EQ(select(0, &set, nullptr, nullptr, &zero), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
  char b[4];
  EXPECT_EQ(recvfrom(unbound, b, 4, 0, nullptr, nullptr), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
  for (SOCKET s : {rx, tx, unbound}) closesocket(s);
}

// closesocket ends every wait on the socket at once, as on Windows: a select without a
// time-out and a blocking recvfrom in other threads both fail, with WSAEINTR when they were
// waiting and WSAENOTSOCK when the close came first.
TEST_F(WinsockTest, ClosingASocketEndsTheWaitsOnIt) {
  for (int round = 0; round < 20; ++round) {
    SOCKET rx = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_NE(bindSomePort(rx), 0);
    // Shared with the waiters, so that a waiter that never wakes leaves nothing dangling.
    struct Waits {
      std::promise<int> select, receive;
      std::atomic<int> entered{0};
    };
    auto waits = std::make_shared<Waits>();
    std::thread selecting([waits, rx] {
      fd_set set;
      FD_ZERO(&set);
      FD_SET(rx, &set);
      ++waits->entered;
      int r = select(0, &set, nullptr, nullptr, nullptr);
      waits->select.set_value(r == SOCKET_ERROR ? WSAGetLastError() : r);
    });
    std::thread receiving([waits, rx] {
      char buf[16];
      ++waits->entered;
      int r = recvfrom(rx, buf, sizeof buf, 0, nullptr, nullptr);
      waits->receive.set_value(r == SOCKET_ERROR ? WSAGetLastError() : r);
    });
    while (waits->entered.load() < 2) std::this_thread::yield();
    if (round % 2) std::this_thread::sleep_for(std::chrono::milliseconds(2));  // let them block
    ASSERT_EQ(closesocket(rx), 0);
    auto selected = waits->select.get_future(), received = waits->receive.get_future();
    const bool ended = selected.wait_for(std::chrono::seconds(10)) == std::future_status::ready &&
                       received.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!ended) {
      selecting.detach();
      receiving.detach();
      FAIL() << "a wait on the closed socket did not end (round " << round << ")";
    }
    selecting.join();
    receiving.join();
    // Cancelled while waiting, or called once the socket was gone.
    for (int error : {selected.get(), received.get()}) {
      EXPECT_TRUE(error == WSAEINTR || error == WSAENOTSOCK) << "round " << round << ": " << error;
    }
  }
}

TEST_F(WinsockTest, BroadcastsAreRedirectedForTests) {
  SOCKET rx = socket(AF_INET, SOCK_DGRAM, 0);
  USHORT port = bindSomePort(rx);
  SOCKET tx = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in to = address(INADDR_BROADCAST, port);
  EXPECT_EQ(sendto(tx, "b", 1, 0, reinterpret_cast<sockaddr*>(&to), sizeof to), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEACCES);  // no broadcast without SO_BROADCAST
  BOOL on = TRUE;
  ASSERT_EQ(setsockopt(tx, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on), 0);
  EXPECT_EQ(sendto(tx, "b", 1, 0, reinterpret_cast<sockaddr*>(&to), sizeof to), 1);  // redirected to 127.0.0.1
  char buf[8];
  EXPECT_EQ(recvfrom(rx, buf, sizeof buf, 0, nullptr, nullptr), 1);
  to = address(INADDR_ANY, port);
  EXPECT_EQ(sendto(tx, "b", 1, 0, reinterpret_cast<sockaddr*>(&to), sizeof to), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEADDRNOTAVAIL);
  closesocket(tx);
  closesocket(rx);
}

TEST(WinsockText, InetAddr) {
  struct Case {
    const char* text;
    ULONG hostOrder;
  } cases[] = {
      {"192.168.1.10", 0xC0A8010A}, {"0.0.0.0", 0},           {"10.1", 0x0A000001},       {"10.1.2", 0x0A010002},
      {"0x7f.1", 0x7F000001},       {"010.0.0.1", 0x08000001}, {"1.2.3.4 tail", 0x01020304}, {"", 0},
      {"255.255.255.255", INADDR_NONE}, {"256.1.1.1", INADDR_NONE}, {"1.2.3.4.5", INADDR_NONE},
      {"1..2.3", INADDR_NONE},      {"a.b.c.d", INADDR_NONE},  {"1.2.3.09", INADDR_NONE},   {"1.2.3.4x", INADDR_NONE},
      {"-1.2.3.4", INADDR_NONE},
  };
  for (const Case& c : cases) {
    ULONG expect = c.hostOrder == INADDR_NONE ? INADDR_NONE : htonl(c.hostOrder);
    EXPECT_EQ(inet_addr(c.text), expect) << c.text;
  }
  EXPECT_EQ(inet_addr(nullptr), INADDR_NONE);
  EXPECT_EQ(htons(0x1234), 0x3412);
  EXPECT_EQ(ntohl(htonl(0x01020304)), 0x01020304u);
}

TEST(WinsockText, InetPtonReadsOnlyStrictDottedQuads) {
  struct Case {
    const char* text;
    int result;
    ULONG hostOrder;
  } cases[] = {
      {"192.168.1.10", 1, 0xC0A8010A}, {"0.0.0.0", 1, 0},       {"255.255.255.255", 1, 0xFFFFFFFF},
      {"10.1", 0, 0},                  {"010.0.0.1", 0, 0},     {"0x7f.0.0.1", 0, 0},
      {"1.2.3.4 ", 0, 0},              {" 1.2.3.4", 0, 0},      {"1.2.3.4.5", 0, 0},
      {"256.1.1.1", 0, 0},             {"1..2.3", 0, 0},        {"+1.2.3.4", 0, 0},
      {"", 0, 0},                      {"1.2.3.4\n", 0, 0},
  };
  for (const Case& c : cases) {
    ULONG out = 0xA5A5A5A5u;
    EXPECT_EQ(inet_pton(AF_INET, c.text, &out), c.result) << c.text;
    EXPECT_EQ(out, c.result == 1 ? htonl(c.hostOrder) : 0xA5A5A5A5u) << c.text;
  }
  ULONG out = 0;
  EXPECT_EQ(inet_pton(23, "1.2.3.4", &out), -1);
  EXPECT_EQ(WSAGetLastError(), WSAEAFNOSUPPORT);
  EXPECT_EQ(inet_pton(AF_INET, nullptr, &out), -1);
  EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
}

TEST(WinsockText, InetNtoaBufferIsPerThread) {
  in_addr a;
  a.s_addr = htonl(0x0A000001);
  char* mine = inet_ntoa(a);
  std::string other;
  std::thread([&] {
    in_addr b;
    b.s_addr = htonl(0xC0A80101);
    other = inet_ntoa(b);
  }).join();
  EXPECT_STREQ(mine, "10.0.0.1");
  EXPECT_EQ(other, "192.168.1.1");
}

TEST_F(WinsockTest, FaultsReachEveryCall) {
  SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
  USHORT port = bindSomePort(s);
  sockaddr_in to = address(INADDR_LOOPBACK, port);
  BOOL on = TRUE;
  char buf[4];
  fd_set set;
  FD_ZERO(&set);
  FD_SET(s, &set);
  const int code = WSAENETDOWN;
  struct Case {
    const char* fn;
    std::function<bool()> call;  // true when the call failed
  } cases[] = {
      {"WSAStartup", [] { WSADATA d; return WSAStartup(0x0202, &d) == WSAENETDOWN; }},
      {"socket", [] { return socket(AF_INET, SOCK_DGRAM, 0) == INVALID_SOCKET; }},
      {"setsockopt", [&] { return setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<char*>(&on), 4) == SOCKET_ERROR; }},
      {"bind", [&] { return bind(s, reinterpret_cast<sockaddr*>(&to), sizeof to) == SOCKET_ERROR; }},
      {"sendto", [&] { return sendto(s, "x", 1, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) == SOCKET_ERROR; }},
      {"recvfrom", [&] { return recvfrom(s, buf, 4, 0, nullptr, nullptr) == SOCKET_ERROR; }},
      {"select", [&] { return select(0, &set, nullptr, nullptr, nullptr) == SOCKET_ERROR; }},
      {"closesocket", [&] { return closesocket(s) == SOCKET_ERROR; }},
      {"WSACleanup", [] { return WSACleanup() == SOCKET_ERROR; }},
  };
  for (const Case& c : cases) {
    win32::faults::fail(c.fn, code);
    WSASetLastError(0);
    EXPECT_TRUE(c.call()) << c.fn;
    if (std::string(c.fn) != "WSAStartup") {
      EXPECT_EQ(WSAGetLastError(), code) << c.fn;
    }
  }
  closesocket(s);
}
