// Discovery protocol: encoding of the request, classification and filing of replies.
#include "printer_setup/discovery.h"

#include <cstring>

void buildInfoReq(BYTE (&packet)[NET_PACKET_SIZE]) {
  std::memset(packet, 0, sizeof packet);
  packet[0] = NET_SERVICE_ID_ZAVI_INFO;
  packet[1] = NET_PACKET_TYPE_CMD;
  packet[2] = static_cast<BYTE>(NET_CMD_ID_GETINFO & 0xFF);
  packet[3] = static_cast<BYTE>(NET_CMD_ID_GETINFO >> 8);
  // ModelCode stays 0 in a request.
}

NET_PACKET_HDR readPacketHdr(const BYTE* data, std::size_t len) {
  BYTE b[sizeof(NET_PACKET_HDR)] = {};
  if (data && len) std::memcpy(b, data, len < sizeof b ? len : sizeof b);
  NET_PACKET_HDR hdr;
  hdr.ServiceID = b[0];
  hdr.PacketType = b[1];
  hdr.OpCode = static_cast<WORD>(b[2] | (b[3] << 8));
  hdr.ModelCode = static_cast<DWORD>(b[4]) | (static_cast<DWORD>(b[5]) << 8) |
                  (static_cast<DWORD>(b[6]) << 16) | (static_cast<DWORD>(b[7]) << 24);
  return hdr;
}

DatagramAction classifyDatagram(const BYTE* data, std::size_t len) {
  if (len > NET_PACKET_SIZE) return DatagramAction::Drop;
  const NET_PACKET_HDR hdr = readPacketHdr(data, len);
  if (hdr.ServiceID != NET_SERVICE_ID_ZAVI_INFO) return DatagramAction::Flush;
  if (hdr.PacketType == NET_PACKET_TYPE_CMD) return DatagramAction::Ignore;
  if (hdr.PacketType != NET_PACKET_TYPE_RES) return DatagramAction::Flush;
  if (hdr.OpCode != NET_CMD_ID_GETINFO) return DatagramAction::Flush;
  return DatagramAction::File;
}

void copyDatagramText(char* dst, std::size_t dstSize, const BYTE* data, std::size_t len,
                      std::size_t offset) {
  if (dstSize == 0) return;
  std::size_t n = 0;
  if (offset < len) {
    const std::size_t avail = len - offset;
    const std::size_t limit = avail < dstSize - 1 ? avail : dstSize - 1;
    const void* nul = std::memchr(data + offset, 0, limit);
    n = nul ? static_cast<std::size_t>(static_cast<const BYTE*>(nul) - (data + offset)) : limit;
    std::memcpy(dst, data + offset, n);
  }
  dst[n] = '\0';
}

void replyModelText(char (&model)[32], const BYTE* data, std::size_t len) {
  const DWORD code = readPacketHdr(data, len).ModelCode;
  if (code == ZAVI_MODEL_KR310) {
    std::strcpy(model, "KR310");
  } else if (code == ZAVI_MODEL_KR300) {
    std::strcpy(model, "KR300");
  } else {
    copyDatagramText(model, sizeof model, data, len, ZAVI_MODEL_OFFSET);
  }
}

FileResult fileZaviReply(ZAVI_INFO* table, const BYTE* data, std::size_t len, const char* senderIP) {
  // Same text: the record ends at n, and its bytes before match (the last one, where addresses
  // of one subnet differ, tested first).
  const std::size_t n = strnlen(senderIP, sizeof table[0].zaviIP - 1);
  int slot = 0;
  for (; slot < MAX_NO_OF_ZAVI; ++slot) {
    const ZAVI_INFO& rec = table[slot];
    if (rec.bFlag != 1) break;
    if (rec.zaviIP[n] == '\0' && (n == 0 || rec.zaviIP[n - 1] == senderIP[n - 1]) &&
        std::memcmp(rec.zaviIP, senderIP, n) == 0) {
      return FileResult::Known;
    }
  }
  if (slot == MAX_NO_OF_ZAVI) return FileResult::Full;

  ZAVI_INFO& rec = table[slot];
  replyModelText(rec.zaviModel, data, len);
  std::memcpy(rec.zaviIP, senderIP, n);
  rec.zaviIP[n] = '\0';
  copyDatagramText(rec.zaviPrinter, sizeof rec.zaviPrinter, data, len, ZAVI_PRINTER_OFFSET);
  rec.bFlag = 1;  // last: a reader that sees the flag sees the whole record
  return FileResult::Filed;
}

void clearZaviTable(ZAVI_INFO* table) {
  // Only records holding something are written: the table is mostly empty (and all of it at
  // start, never touched), so its pages stay unwritten until a server fills them.
  static const ZAVI_INFO empty{};
  for (int i = 0; i < MAX_NO_OF_ZAVI; ++i)
    if (std::memcmp(&table[i], &empty, sizeof empty) != 0) std::memset(&table[i], 0, sizeof empty);
}

int chooseShownServer(const ZAVI_INFO* table) {
  for (int i = 0; i < MAX_NO_OF_ZAVI && table[i].bFlag == 1; ++i) {
    if (table[i].zaviPrinter[0] != '\0') return i;
  }
  return table[0].bFlag == 1 ? 0 : -1;
}

void formatIPv4(ULONG addrNetOrder, char (&text)[32]) {
  const BYTE* b = reinterpret_cast<const BYTE*>(&addrNetOrder);
  char* p = text;
  for (int i = 0; i < 4; ++i) {
    unsigned v = b[i];
    if (v >= 100) *p++ = static_cast<char>('0' + v / 100);
    if (v >= 10) *p++ = static_cast<char>('0' + v / 10 % 10);
    *p++ = static_cast<char>('0' + v % 10);
    if (i < 3) *p++ = '.';
  }
  *p = '\0';
}

bool usableAdapterAddr(const AdapterAddr& entry) {
  return entry.addr != 0 && entry.addr != 0xFFFFFFFFu && entry.mask != 0 && entry.mask != 0xFFFFFFFFu;
}

bool directedBroadcast(const AdapterAddr& entry, ULONG* bcast) {
  if (!usableAdapterAddr(entry)) return false;
  *bcast = entry.addr | ~entry.mask;
  return true;
}

bool inLocalSubnet(ULONG target, const AdapterAddr* entries, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const AdapterAddr& e = entries[i];
    if (usableAdapterAddr(e) && (e.addr & e.mask) == (target & e.mask)) return true;
  }
  return false;
}
