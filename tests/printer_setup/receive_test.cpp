// The receive side on a real socket bound to port 9999: what processReq does with each kind of
// datagram, and what the flush after a foreign one throws away. processReq runs on the test's
// thread, and every datagram is queued before it is called, so nothing depends on timing. Last,
// the receive thread itself against clears of the table.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "pravon_fixture.h"
#include "printer_setup/discovery_net.h"
#include "win32/faults.h"
#include "zavi_peer.h"

namespace pravon_test {
namespace {

struct Sent {
  const char* from;
  Bytes datagram;
};

struct ReceiveCase {
  const char* name;
  std::vector<Sent> queued;            // all queued before the first processReq
  std::vector<std::string> filed;      // the table afterwards, in order
};

void PrintTo(const ReceiveCase& c, std::ostream* os) { *os << c.name; }

Bytes header(BYTE service, BYTE type, WORD op, std::size_t length = NET_PACKET_SIZE) {
  Bytes d(length, 0);
  d[0] = service;
  d[1] = type;
  d[2] = static_cast<BYTE>(op);
  d[3] = static_cast<BYTE>(op >> 8);
  return d;
}

Bytes ownRequest() {
  BYTE packet[NET_PACKET_SIZE];
  buildInfoReq(packet);
  return Bytes(packet, packet + sizeof packet);
}

class ReceiveSide : public PravonTest, public ::testing::WithParamInterface<ReceiveCase> {
 protected:
  void SetUp() override {
    PravonTest::SetUp();
    initDiscovery();
    clearZaviInfo();
    WSADATA wsa;
    ASSERT_EQ(WSAStartup(0x0202, &wsa), 0);
    started_ = true;
    s_ = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_NE(s_, INVALID_SOCKET);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(ZAVI_PORT);
    local.sin_addr.s_addr = INADDR_ANY;
    ASSERT_NE(bind(s_, reinterpret_cast<const sockaddr*>(&local), sizeof local), SOCKET_ERROR)
        << "UDP port 9999 is in use on this machine";
  }
  void TearDown() override {
    if (s_ != INVALID_SOCKET) closesocket(s_);
    if (started_) WSACleanup();
    PravonTest::TearDown();
  }
  // processReq until nothing is queued any more.
  void drain() {
    while (waitsock(s_, 0, 0) == 1) processReq(s_);
  }
  SOCKET s_ = INVALID_SOCKET;
  bool started_ = false;
};

TEST_P(ReceiveSide, FilesRepliesAndDropsTheRest) {
  const ReceiveCase& c = GetParam();
  for (const Sent& s : c.queued) ASSERT_TRUE(sendFrom(s.from, s.datagram)) << s.from;
  drain();
  // A reply sent afterwards is always filed: the socket reads on after whatever came before.
  ASSERT_TRUE(sendFrom("127.0.0.99", replyDatagram(ZAVI_MODEL_KR300, "")));
  drain();
  std::vector<std::string> expected = c.filed;
  expected.push_back("127.0.0.99");
  EXPECT_EQ(filedServers(), expected);
}

const Bytes kReply = replyDatagram(ZAVI_MODEL_KR300, "HP LaserJet 1100");

INSTANTIATE_TEST_SUITE_P(
    Datagrams, ReceiveSide,
    ::testing::Values(
        ReceiveCase{"Replies", {{"127.0.0.7", kReply}, {"127.0.0.8", kReply}}, {"127.0.0.7", "127.0.0.8"}},
        ReceiveCase{"OwnRequestIsIgnoredWithoutAFlush", {{"127.0.0.6", ownRequest()}, {"127.0.0.7", kReply}},
                    {"127.0.0.7"}},
        ReceiveCase{"OverlongReplyIsDroppedWithoutAFlush",
                    {{"127.0.0.6", replyDatagram(ZAVI_MODEL_KR300, "x", "", 513)}, {"127.0.0.7", kReply}},
                    {"127.0.0.7"}},
        ReceiveCase{"ReplyOf512BytesIsFiled", {{"127.0.0.6", replyDatagram(ZAVI_MODEL_KR300, "x", "", 512)}},
                    {"127.0.0.6"}},
        ReceiveCase{"ForeignServiceFlushesTheRepliesBehindIt",
                    {{"127.0.0.6", header(13, 22, 31)}, {"127.0.0.7", kReply}, {"127.0.0.8", kReply}}, {}},
        ReceiveCase{"OtherPacketTypeFlushes", {{"127.0.0.6", header(12, 23, 31)}, {"127.0.0.7", kReply}}, {}},
        ReceiveCase{"OtherOpcodeFlushes", {{"127.0.0.6", header(12, 22, 32)}, {"127.0.0.7", kReply}}, {}},
        ReceiveCase{"EmptyDatagramFlushes", {{"127.0.0.6", Bytes{}}, {"127.0.0.7", kReply}}, {}},
        ReceiveCase{"FlushAfterAFiledReply",
                    {{"127.0.0.5", kReply}, {"127.0.0.6", header(13, 22, 31)}, {"127.0.0.7", kReply}},
                    {"127.0.0.5"}}),
    [](const ::testing::TestParamInfo<ReceiveCase>& i) { return std::string(i.param.name); });

TEST_F(ReceiveSide, KnownServerKeepsItsFirstReply) {
  ASSERT_TRUE(sendFrom("127.0.0.7", replyDatagram(ZAVI_MODEL_KR300, "Epson LQ-300")));
  ASSERT_TRUE(sendFrom("127.0.0.7", replyDatagram(ZAVI_MODEL_KR310, "HP DeskJet 840C")));
  drain();
  EnterCriticalSection(&zaviInfoLock);
  const ZAVI_INFO first = zaviInfo[0];
  const int second = zaviInfo[1].bFlag;
  LeaveCriticalSection(&zaviInfoLock);
  EXPECT_STREQ(first.zaviIP, "127.0.0.7");
  EXPECT_STREQ(first.zaviModel, "KR300");
  EXPECT_STREQ(first.zaviPrinter, "Epson LQ-300");
  EXPECT_EQ(second, 0);
}

TEST_F(ReceiveSide, NothingQueuedTimesOutWithoutFiling) {
  sockaddr_in from{};
  int fromLen = sizeof from;
  char buf[NET_PACKET_SIZE];
  EXPECT_EQ(recvTimeout(s_, buf, sizeof buf, &from, &fromLen, 0), -1);
  EXPECT_TRUE(filedServers().empty());
}

TEST_F(ReceiveSide, AFailedWaitStillReceives) {
  const Bytes reply = replyDatagram(ZAVI_MODEL_KR300, "");
  ASSERT_TRUE(sendFrom("127.0.0.7", reply));
  win32::faults::fail("select", WSAENOBUFS);
  sockaddr_in from{};
  int fromLen = sizeof from;
  char buf[NET_PACKET_SIZE];
  EXPECT_EQ(recvTimeout(s_, buf, sizeof buf, &from, &fromLen, 1), static_cast<int>(reply.size()));
}

// The receive thread files while the UI thread clears: every look at the table under its lock
// finds each record either free and all zero, or complete.
class ReceiveThread : public PravonTest {};

bool wholeOrEmpty(const ZAVI_INFO& r, const std::string& printer) {
  if (r.bFlag == 0) {
    const ZAVI_INFO zero{};
    return std::memcmp(&r, &zero, sizeof r) == 0;
  }
  return r.bFlag == 1 && std::string(r.zaviModel) == "KR300" && std::string(r.zaviPrinter) == printer &&
         std::string(r.zaviIP).rfind("127.0.2.", 0) == 0;
}

TEST_F(ReceiveThread, ClearingWhileARecordIsFiledNeverShowsHalfARecord) {
  initDiscovery();
  ASSERT_EQ(setupDiscovery(nullptr, [](const char* text) { ADD_FAILURE() << text; }), DiscoverySetup::Running);
  const std::string printer(255, 'P');
  const Bytes reply = replyDatagram(ZAVI_MODEL_KR300, printer);
  std::vector<std::string> servers;
  for (int i = 1; i <= 64; ++i) servers.push_back("127.0.2." + std::to_string(i));

  int torn = 0;
  for (int round = 0; round < 20 && torn == 0; ++round) {
    std::atomic<bool> sending{true};
    std::thread sender([&] {
      sendBurst(servers, reply, 4);
      sending = false;
    });
    while (sending) {
      clearZaviInfo();
      EnterCriticalSection(&zaviInfoLock);
      for (int i = 0; i < MAX_NO_OF_ZAVI; ++i)
        if (!wholeOrEmpty(zaviInfo[i], printer)) ++torn;
      LeaveCriticalSection(&zaviInfoLock);
    }
    sender.join();
  }
  EXPECT_EQ(torn, 0);
  joinRecvThread();
  endDiscovery();
}

}  // namespace
}  // namespace pravon_test
