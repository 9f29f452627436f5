// The discovery protocol's datagrams, the server table, and the adapter address rules.
#include "printer_setup/discovery.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// A reply datagram: header, printer text at 8, model text at 200, `len` bytes in all.
Bytes reply(DWORD modelCode, const std::string& printer, const std::string& model = "",
            std::size_t len = NET_PACKET_SIZE) {
  Bytes d(len > 200 + model.size() ? len : 201 + model.size(), 0);
  d[0] = NET_SERVICE_ID_ZAVI_INFO;
  d[1] = NET_PACKET_TYPE_RES;
  d[2] = 31;
  d[3] = 0;
  for (int i = 0; i < 4; ++i) d[4 + i] = static_cast<BYTE>(modelCode >> (8 * i));
  std::memcpy(d.data() + 8, printer.data(), printer.size());
  std::memcpy(d.data() + 200, model.data(), model.size());
  d.resize(len);
  return d;
}

Bytes header(BYTE service, BYTE type, WORD op) {
  Bytes d(NET_PACKET_SIZE, 0);
  d[0] = service;
  d[1] = type;
  d[2] = static_cast<BYTE>(op);
  d[3] = static_cast<BYTE>(op >> 8);
  return d;
}

ULONG ip(const char* text) { return inet_addr(text); }

class TableTest : public ::testing::Test {
 protected:
  void SetUp() override { clearZaviTable(table); }
  FileResult file(const char* from, const Bytes& d) {
    return fileZaviReply(table, d.data(), d.size(), from);
  }
  int inUse() const {
    int n = 0;
    while (n < MAX_NO_OF_ZAVI && table[n].bFlag == 1) ++n;
    return n;
  }
  ZAVI_INFO table[MAX_NO_OF_ZAVI];
};

}  // namespace

TEST(InfoRequest, IsTheHeaderFollowedByZeros) {
  BYTE packet[NET_PACKET_SIZE];
  std::memset(packet, 0xAA, sizeof packet);
  buildInfoReq(packet);
  const BYTE head[8] = {0x0C, 0x15, 0x1F, 0x00, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(0, std::memcmp(packet, head, sizeof head));
  for (std::size_t i = 8; i < sizeof packet; ++i) ASSERT_EQ(0, packet[i]) << "byte " << i;
  EXPECT_EQ(DatagramAction::Ignore, classifyDatagram(packet, sizeof packet));
}

TEST(PacketHeader, FieldsAreLittleEndianAndMissingBytesCountAsZero) {
  const BYTE d[] = {0x0C, 0x16, 0x1F, 0x00, 0x00, 0x00, 0x02, 0x00};
  NET_PACKET_HDR h = readPacketHdr(d, sizeof d);
  EXPECT_EQ(12, h.ServiceID);
  EXPECT_EQ(22, h.PacketType);
  EXPECT_EQ(31, h.OpCode);
  EXPECT_EQ(0x00020000u, h.ModelCode);
  h = readPacketHdr(d, 3);
  EXPECT_EQ(31, h.OpCode);
  EXPECT_EQ(0u, h.ModelCode);
}

struct ClassifyCase {
  const char* name;
  Bytes datagram;
  DatagramAction expected;
};

TEST(ClassifyDatagram, Table) {
  const std::vector<ClassifyCase> cases = {
      {"reply", reply(ZAVI_MODEL_KR300, "HP LaserJet 1100"), DatagramAction::File},
      {"short reply of 8 bytes", reply(ZAVI_MODEL_KR300, "", "", 8), DatagramAction::File},
      {"three bytes: opcode low byte only, rest zero", Bytes{0x0C, 0x16, 0x1F}, DatagramAction::File},
      {"own request comes back", header(12, 21, 31), DatagramAction::Ignore},
      {"request with another opcode is still a request", header(12, 21, 99), DatagramAction::Ignore},
      {"service 13", header(13, 22, 31), DatagramAction::Flush},
      {"service 0 (empty datagram)", Bytes{}, DatagramAction::Flush},
      {"type 23", header(12, 23, 31), DatagramAction::Flush},
      {"type 0", header(12, 0, 31), DatagramAction::Flush},
      {"opcode 32", header(12, 22, 32), DatagramAction::Flush},
      {"opcode with high byte set", header(12, 22, 0x011F), DatagramAction::Flush},
      {"reply of 513 bytes", reply(ZAVI_MODEL_KR300, "x", "", 513), DatagramAction::Drop},
  };
  for (const ClassifyCase& c : cases) {
    EXPECT_EQ(c.expected, classifyDatagram(c.datagram.data(), c.datagram.size())) << c.name;
  }
}

struct ModelCase {
  const char* name;
  Bytes datagram;
  const char* model;
  const char* printer;
};

TEST_F(TableTest, ModelAndPrinterTextOfOneReply) {
  const std::string long31(40, 'M');
  const std::vector<ModelCase> cases = {
      {"KR310 whatever the text says", reply(ZAVI_MODEL_KR310, "Epson LQ", "Other"), "KR310", "Epson LQ"},
      {"KR300 whatever the text says", reply(ZAVI_MODEL_KR300, "", "Other"), "KR300", ""},
      {"other code: the text at 200", reply(0x00030000, "Canon", "PS-110"), "PS-110", "Canon"},
      {"other code, datagram of 200 bytes: no model text", reply(0x00030000, "Canon", "PS-110", 200), "", "Canon"},
      {"other code, datagram of 203 bytes: cut at its end", reply(0x00030000, "", "PS-110", 203), "PS-", ""},
      {"model text is cut to 31 characters", reply(0, "", long31), "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM", ""},
      {"header only", reply(ZAVI_MODEL_KR300, "", "", 8), "KR300", ""},
  };
  for (const ModelCase& c : cases) {
    clearZaviTable(table);
    ASSERT_EQ(FileResult::Filed, file("192.168.1.5", c.datagram)) << c.name;
    EXPECT_STREQ(c.model, table[0].zaviModel) << c.name;
    EXPECT_STREQ(c.printer, table[0].zaviPrinter) << c.name;
    EXPECT_STREQ("192.168.1.5", table[0].zaviIP) << c.name;
    EXPECT_EQ(1, table[0].bFlag) << c.name;
  }
}

TEST_F(TableTest, PrinterTextWithoutNulIsCutAtTheDatagramOrAt255) {
  // 512 bytes, no NUL from offset 8 on: the first 255 characters.
  Bytes full = reply(0x00030000, "", "", NET_PACKET_SIZE);
  std::memset(full.data() + 8, 'P', NET_PACKET_SIZE - 8);
  ASSERT_EQ(FileResult::Filed, file("10.0.0.1", full));
  EXPECT_EQ(std::string(255, 'P'), table[0].zaviPrinter);
  // The model text at 200 is 'P's as well here, cut to 31.
  EXPECT_EQ(std::string(31, 'P'), table[0].zaviModel);

  // A 100-byte datagram in a larger buffer of non-zero bytes: nothing past byte 100 is read.
  Bytes buffer(NET_PACKET_SIZE, 'Z');
  Bytes head = reply(ZAVI_MODEL_KR300, "", "", 8);
  std::memcpy(buffer.data(), head.data(), 8);
  std::memset(buffer.data() + 8, 'Q', 92);
  ASSERT_EQ(FileResult::Filed, fileZaviReply(table, buffer.data(), 100, "10.0.0.2"));
  EXPECT_EQ(std::string(92, 'Q'), table[1].zaviPrinter);
}

TEST_F(TableTest, FirstReplyWinsAndArrivalOrderIsKept) {
  EXPECT_EQ(FileResult::Filed, file("192.168.1.20", reply(ZAVI_MODEL_KR300, "")));
  EXPECT_EQ(FileResult::Filed, file("192.168.1.7", reply(ZAVI_MODEL_KR310, "HP DeskJet 840C")));
  ZAVI_INFO before[MAX_NO_OF_ZAVI];
  std::memcpy(before, table, sizeof table);
  // Same address again with other texts, and a prefix of a known address that is another server.
  EXPECT_EQ(FileResult::Known, file("192.168.1.20", reply(0x00030000, "Lexmark Z34", "KR999")));
  EXPECT_EQ(0, std::memcmp(before, table, sizeof table));
  EXPECT_EQ(FileResult::Filed, file("192.168.1.2", reply(ZAVI_MODEL_KR300, "")));
  // Addresses that share a prefix, a length or a last digit are still other servers.
  EXPECT_EQ(FileResult::Filed, file("192.168.1.200", reply(ZAVI_MODEL_KR300, "")));
  EXPECT_EQ(FileResult::Filed, file("192.168.7.1", reply(ZAVI_MODEL_KR300, "")));
  EXPECT_EQ(FileResult::Known, file("192.168.7.1", reply(ZAVI_MODEL_KR300, "")));

  ASSERT_EQ(5, inUse());
  EXPECT_STREQ("192.168.1.20", table[0].zaviIP);
  EXPECT_STREQ("KR300", table[0].zaviModel);
  EXPECT_STREQ("", table[0].zaviPrinter);
  EXPECT_STREQ("192.168.1.7", table[1].zaviIP);
  EXPECT_STREQ("HP DeskJet 840C", table[1].zaviPrinter);
  EXPECT_STREQ("192.168.1.2", table[2].zaviIP);
  // Records past the last one in use stay entirely zero.
  const ZAVI_INFO zero{};
  for (int i = 5; i < MAX_NO_OF_ZAVI; ++i) ASSERT_EQ(0, std::memcmp(&zero, &table[i], sizeof zero)) << i;
}

TEST_F(TableTest, FullTableDropsANewServer) {
  char from[32];
  for (int i = 0; i < MAX_NO_OF_ZAVI; ++i) {
    std::snprintf(from, sizeof from, "10.0.%d.%d", i / 200, i % 200 + 1);
    ASSERT_EQ(FileResult::Filed, file(from, reply(ZAVI_MODEL_KR300, "")));
  }
  ZAVI_INFO before[MAX_NO_OF_ZAVI];
  std::memcpy(before, table, sizeof table);
  EXPECT_EQ(FileResult::Full, file("10.9.9.9", reply(ZAVI_MODEL_KR300, "New")));
  EXPECT_EQ(FileResult::Known, file("10.0.0.1", reply(ZAVI_MODEL_KR300, "New")));
  EXPECT_EQ(0, std::memcmp(before, table, sizeof table));

  clearZaviTable(table);
  EXPECT_EQ(0, inUse());
  EXPECT_EQ(FileResult::Filed, file("10.9.9.9", reply(ZAVI_MODEL_KR300, "")));
}

struct ChoiceCase {
  const char* name;
  std::vector<const char*> printers;  // one record per entry, in arrival order
  int expected;
};

TEST_F(TableTest, ServerShownOnTheSearchPage) {
  const std::vector<ChoiceCase> cases = {
      {"empty table", {}, -1},
      {"one without printer", {""}, 0},
      {"printer-less first, then one with a printer", {"", "Epson"}, 1},
      {"two with printers: the first", {"Epson", "HP"}, 0},
      {"printer only on the third", {"", "", "Canon"}, 2},
  };
  for (const ChoiceCase& c : cases) {
    clearZaviTable(table);
    char from[32];
    for (std::size_t i = 0; i < c.printers.size(); ++i) {
      std::snprintf(from, sizeof from, "192.168.0.%zu", i + 1);
      ASSERT_EQ(FileResult::Filed, file(from, reply(ZAVI_MODEL_KR300, c.printers[i])));
    }
    EXPECT_EQ(c.expected, chooseShownServer(table)) << c.name;
  }
  // 255 records, none with a printer: record 0.
  clearZaviTable(table);
  for (int i = 0; i < MAX_NO_OF_ZAVI; ++i) table[i].bFlag = 1;
  EXPECT_EQ(0, chooseShownServer(table));
}

TEST(FormatIPv4, DottedQuadOfNetworkOrder) {
  char text[32];
  for (const char* s : {"0.0.0.0", "192.168.1.5", "10.0.100.255", "255.255.255.255", "1.22.103.9"}) {
    formatIPv4(ip(s), text);
    EXPECT_STREQ(s, text);
  }
}

struct BroadcastCase {
  const char* addr;
  const char* mask;
  const char* bcast;  // nullptr: the entry gets no sends
};

TEST(DirectedBroadcast, Table) {
  const std::vector<BroadcastCase> cases = {
      {"192.168.1.10", "255.255.255.0", "192.168.1.255"},
      {"10.1.2.3", "255.0.0.0", "10.255.255.255"},
      {"172.16.5.4", "255.255.240.0", "172.16.15.255"},
      {"192.168.1.10", "255.255.255.254", "192.168.1.11"},
      {"192.168.1.10", "255.255.255.255", nullptr},
      {"0.0.0.0", "255.255.255.0", nullptr},
      {"192.168.1.10", "0.0.0.0", nullptr},
      {"255.255.255.255", "255.255.255.0", nullptr},
      {"not an address", "255.255.255.0", nullptr},
      {"192.168.1.10", "", nullptr},
  };
  for (const BroadcastCase& c : cases) {
    ULONG out = 0x12345678;
    const bool sent = directedBroadcast({ip(c.addr), ip(c.mask)}, &out);
    ASSERT_EQ(c.bcast != nullptr, sent) << c.addr << "/" << c.mask;
    if (c.bcast) {
      char text[32];
      formatIPv4(out, text);
      EXPECT_STREQ(c.bcast, text) << c.addr << "/" << c.mask;
    }
  }
}

struct SubnetCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> entries;
  const char* server;
  bool inside;
};

TEST(LocalSubnet, Table) {
  const std::vector<SubnetCase> cases = {
      {"same /24", {{"192.168.1.10", "255.255.255.0"}}, "192.168.1.5", true},
      {"other network", {{"192.168.1.10", "255.255.255.0"}}, "10.0.0.5", false},
      {"second adapter matches", {{"192.168.1.10", "255.255.255.0"}, {"10.0.0.1", "255.0.0.0"}}, "10.200.3.4", true},
      {"wider mask", {{"192.168.1.10", "255.255.0.0"}}, "192.168.77.1", true},
      {"server is the adapter's own address", {{"192.168.1.10", "255.255.255.0"}}, "192.168.1.10", true},
      {"address 0.0.0.0 ignored", {{"0.0.0.0", "255.255.255.0"}}, "0.0.0.7", false},
      {"mask 0.0.0.0 ignored", {{"192.168.1.10", "0.0.0.0"}}, "10.0.0.5", false},
      {"mask all ones ignored", {{"192.168.1.10", "255.255.255.255"}}, "192.168.1.10", false},
      {"address all ones ignored", {{"255.255.255.255", "255.0.0.0"}}, "255.1.2.3", false},
      {"ignored entry, then a real one", {{"0.0.0.0", "0.0.0.0"}, {"192.168.1.10", "255.255.255.0"}}, "192.168.1.99", true},
      {"no adapters", {}, "192.168.1.5", false},
  };
  for (const SubnetCase& c : cases) {
    std::vector<AdapterAddr> entries;
    for (const auto& e : c.entries) entries.push_back({ip(e.first), ip(e.second)});
    EXPECT_EQ(c.inside, inLocalSubnet(ip(c.server), entries.data(), entries.size())) << c.name;
  }
}
