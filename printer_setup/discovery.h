// The discovery protocol of the print-sharing servers (UDP port 9999) and the server table,
// as plain functions over bytes and records: no socket, no lock, no form. The socket side
// (receive thread, sends, the shared table under its lock) lives in discovery_net.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win32/types.h"

// ---- wire format ------------------------------------------------------------------------------
constexpr BYTE NET_SERVICE_ID_ZAVI_INFO = 12;
constexpr BYTE NET_PACKET_TYPE_CMD = 21;  // request
constexpr BYTE NET_PACKET_TYPE_RES = 22;  // reply
constexpr WORD NET_CMD_ID_GETINFO = 31;

constexpr USHORT ZAVI_PORT = 9999;
constexpr std::size_t NET_PACKET_SIZE = 512;  // the request's size and the largest reply

// Model codes that name a model without the reply's model text.
constexpr DWORD ZAVI_MODEL_KR300 = 0x00010000;
constexpr DWORD ZAVI_MODEL_KR310 = 0x00020000;

// Offsets of the reply's text fields.
constexpr std::size_t ZAVI_PRINTER_OFFSET = 8;
constexpr std::size_t ZAVI_MODEL_OFFSET = 200;

// Header of every discovery datagram; multi-byte fields little-endian on the wire.
#pragma pack(push, 1)
struct NET_PACKET_HDR {
  BYTE ServiceID;
  BYTE PacketType;
  WORD OpCode;
  DWORD ModelCode;
};
#pragma pack(pop)
static_assert(sizeof(NET_PACKET_HDR) == 8, "NET_PACKET_HDR is 8 bytes");
static_assert(offsetof(NET_PACKET_HDR, PacketType) == 1, "PacketType at 1");
static_assert(offsetof(NET_PACKET_HDR, OpCode) == 2, "OpCode at 2");
static_assert(offsetof(NET_PACKET_HDR, ModelCode) == 4, "ModelCode at 4");

// ---- the server table -------------------------------------------------------------------------
constexpr int MAX_NO_OF_ZAVI = 255;

struct ZAVI_INFO {
  char zaviIP[32];        // dotted quad, the reply's source address
  char zaviPrinter[256];  // printer description, empty when none
  char zaviModel[32];     // "KR300", "KR310" or the reply's model text
  std::int32_t bFlag;     // 1 = in use
};
static_assert(sizeof(ZAVI_INFO) == 324, "ZAVI_INFO is 324 bytes");
static_assert(offsetof(ZAVI_INFO, zaviPrinter) == 32, "zaviPrinter at 32");
static_assert(offsetof(ZAVI_INFO, zaviModel) == 288, "zaviModel at 288");
static_assert(offsetof(ZAVI_INFO, bFlag) == 320, "bFlag at 320");

// Writes the 512-byte request: service 12, type 21, opcode 31, model code 0, then zeros.
void buildInfoReq(BYTE (&packet)[NET_PACKET_SIZE]);

// Reads the header of a datagram of `len` bytes; bytes it does not contain count as zero.
NET_PACKET_HDR readPacketHdr(const BYTE* data, std::size_t len);

// What the receive side does with one datagram.
enum class DatagramAction {
  File,    // a reply: file it
  Ignore,  // a request (ours come back to our port): drop it, no flush
  Flush,   // foreign or malformed: drop it and flush what follows
  Drop,    // longer than a reply can be: the socket already refused it, nothing else happens
};
DatagramAction classifyDatagram(const BYTE* data, std::size_t len);

// Copies the NUL-terminated text at `offset` of the datagram into `dst` (room for `dstSize`
// bytes, terminator included). The text ends at its first NUL, at the end of the datagram or
// when `dst` is full; nothing past `len` is read. An offset at or past the end gives "".
void copyDatagramText(char* dst, std::size_t dstSize, const BYTE* data, std::size_t len,
                      std::size_t offset);

// zaviModel for a reply: "KR300"/"KR310" by model code, else the text at offset 200.
void replyModelText(char (&model)[32], const BYTE* data, std::size_t len);

enum class FileResult {
  Filed,  // a new server took the first free record
  Known,  // the address is in the table already: the first reply wins
  Full,   // all records in use: the new server is dropped
};
// Files a reply (already classified File) from `senderIP` (dotted quad) into `table`
// (MAX_NO_OF_ZAVI records, in use from 0 without gaps). The text fields are written before
// bFlag. The caller holds the table's lock.
FileResult fileZaviReply(ZAVI_INFO* table, const BYTE* data, std::size_t len, const char* senderIP);

// Zeroes every record.
void clearZaviTable(ZAVI_INFO* table);

// The server the search page shows: the first record in use that reports a printer, else
// record 0 when it is in use; -1 when the table is empty.
int chooseShownServer(const ZAVI_INFO* table);

// Dotted-quad text of an IPv4 address held in network byte order (as inet_ntoa writes it).
void formatIPv4(ULONG addrNetOrder, char (&text)[32]);

// ---- adapter addresses ------------------------------------------------------------------------
// One address entry of a local adapter, both values as the dotted-quad conversion returns them
// (network byte order; 0xFFFFFFFF for a text that does not convert, or for 255.255.255.255).
struct AdapterAddr {
  ULONG addr;
  ULONG mask;
};

// An entry whose address or mask is 0 or all ones takes no part in broadcasts or subnet tests.
bool usableAdapterAddr(const AdapterAddr& entry);

// The entry's directed broadcast address (address OR NOT mask); false when the entry is skipped.
bool directedBroadcast(const AdapterAddr& entry, ULONG* bcast);

// True when `target` (network byte order) lies in the subnet of some usable entry.
bool inLocalSubnet(ULONG target, const AdapterAddr* entries, std::size_t count);
