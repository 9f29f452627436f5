// Datagrams on the discovery port: any bytes are classified, and a reply is filed into the
// server table without reading past the datagram or writing past a field.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "discovery.h"
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An exactly sized copy, so that a read past the datagram is caught.
  std::vector<BYTE> datagram(data, data + size);
  const BYTE* bytes = datagram.empty() ? nullptr : datagram.data();
  static ZAVI_INFO table[MAX_NO_OF_ZAVI];
  clearZaviTable(table);
  if (classifyDatagram(bytes, size) == DatagramAction::File) {
    if (fileZaviReply(table, bytes, size, "192.168.1.20") != FileResult::Filed) std::abort();
    if (fileZaviReply(table, bytes, size, "192.168.1.20") != FileResult::Known) std::abort();
    const ZAVI_INFO& z = table[chooseShownServer(table)];
    if (z.bFlag != 1 || !std::memchr(z.zaviPrinter, 0, sizeof z.zaviPrinter) || !std::memchr(z.zaviModel, 0, sizeof z.zaviModel))
      std::abort();
  }
  char model[32];
  replyModelText(model, bytes, size);
  if (!std::memchr(model, 0, sizeof model)) std::abort();
  return 0;
}
