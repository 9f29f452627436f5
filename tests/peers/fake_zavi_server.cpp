// A print-sharing server box on the LAN, as far as discovery goes: it listens on UDP 9999 and
// answers each discovery request with a reply carrying the configured model code, printer
// description and model text, sent to the requester's address and port. It plays a device, not
// a program on the simulated PC, so it uses plain POSIX sockets.
//
// On demand it also sends, before its reply, datagrams a wizard must not file: one with service
// 13 (--bad-service), one of another protocol (--foreign) and one of 513 bytes (--oversize).
// Prints nothing unless --verbose.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kPacket = 512;

struct Options {
  int port = 9999;
  std::string bind = "0.0.0.0";
  unsigned long modelCode = 0x00010000;
  std::string printer;
  std::string model;
  bool badService = false;
  bool foreign = false;
  bool oversize = false;
  bool noReply = false;
  long replyLen = kPacket;
  long delayMs = 0;
  long count = 1;
  bool once = false;
  bool verbose = false;
  std::string portFile;
};

void usage(std::FILE* to) {
  std::fprintf(to,
               "usage: fake_zavi_server [options]\n"
               "  --port N          UDP port to listen on (default 9999; 0 picks a free one)\n"
               "  --bind ADDR       local address to bind (default 0.0.0.0)\n"
               "  --model-code N    model code of the reply (default 0x00010000)\n"
               "  --printer TEXT    printer description at offset 8 (default empty)\n"
               "  --model TEXT      model text at offset 200 (default empty)\n"
               "  --reply-len N     length of the reply datagram, 8 to 512 (default 512)\n"
               "  --bad-service     send a datagram with service 13 before the reply\n"
               "  --foreign         send a datagram of another protocol before the reply\n"
               "  --oversize        send a 513-byte reply before the reply\n"
               "  --no-reply        send only the datagrams above, no reply\n"
               "  --delay-ms N      wait N ms after a request before answering\n"
               "  --count N         send the reply N times per request (default 1)\n"
               "  --once            exit after answering the first request\n"
               "  --port-file PATH  write the bound port there once listening\n"
               "  --verbose         report on stderr what is received and sent\n");
}

// False on a bad command line, after saying on stderr which word is wrong.
bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto bad = [&](const char* why) {
      std::fprintf(stderr, "fake_zavi_server: %s: %s\n", a.c_str(), why);
      return false;
    };
    auto value = [&](const char*& out) {
      if (i + 1 >= argc) return bad("needs a value");
      out = argv[++i];
      return true;
    };
    auto number = [&](long& out, long min, long max) {
      const char* v;
      if (!value(v)) return false;
      char* end = nullptr;
      errno = 0;
      const long n = std::strtol(v, &end, 0);
      if (errno || end == v || *end || n < min || n > max) return bad("not a number in range");
      out = n;
      return true;
    };
    const char* v = nullptr;
    long n = 0;
    if (a == "--port") {
      if (!number(n, 0, 65535)) return false;
      o.port = static_cast<int>(n);
    } else if (a == "--bind") {
      if (!value(v)) return false;
      o.bind = v;
    } else if (a == "--model-code") {
      if (!value(v)) return false;
      char* end = nullptr;
      errno = 0;
      o.modelCode = std::strtoul(v, &end, 0);
      if (errno || end == v || *end || o.modelCode > 0xFFFFFFFFul) return bad("not a 32-bit number");
    } else if (a == "--printer") {
      if (!value(v)) return false;
      o.printer = v;
    } else if (a == "--model") {
      if (!value(v)) return false;
      o.model = v;
    } else if (a == "--reply-len") {
      if (!number(o.replyLen, 8, kPacket)) return false;
    } else if (a == "--delay-ms") {
      if (!number(o.delayMs, 0, 600000)) return false;
    } else if (a == "--count") {
      if (!number(o.count, 1, 100000)) return false;
    } else if (a == "--port-file") {
      if (!value(v)) return false;
      o.portFile = v;
    } else if (a == "--bad-service") {
      o.badService = true;
    } else if (a == "--foreign") {
      o.foreign = true;
    } else if (a == "--oversize") {
      o.oversize = true;
    } else if (a == "--no-reply") {
      o.noReply = true;
    } else if (a == "--once") {
      o.once = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else {
      return bad("unknown option");
    }
  }
  return true;
}

std::vector<unsigned char> makeReply(const Options& o, std::size_t len, unsigned char service) {
  std::vector<unsigned char> d(len > kPacket ? len : kPacket, 0);
  d[0] = service;
  d[1] = 22;
  d[2] = 31;
  d[3] = 0;
  for (int i = 0; i < 4; ++i) d[4 + i] = static_cast<unsigned char>(o.modelCode >> (8 * i));
  // The printer text may run past 200 when it is long; the model text, when given, goes on top.
  std::memcpy(d.data() + 8, o.printer.data(), std::min(o.printer.size(), d.size() - 8));
  if (!o.model.empty()) {
    std::memcpy(d.data() + 200, o.model.data(), std::min(o.model.size(), d.size() - 200));
  }
  d.resize(len);
  return d;
}

bool isRequest(const unsigned char* d, ssize_t n) {
  return n >= 4 && d[0] == 12 && d[1] == 21 && d[2] == 31 && d[3] == 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      usage(stdout);
      return 0;
    }
  }
  Options o;
  if (!parse(argc, argv, o)) {
    usage(stderr);
    return 2;
  }
  const int s = socket(AF_INET, SOCK_DGRAM, 0);
  if (s < 0) {
    std::perror("fake_zavi_server: socket");
    return 1;
  }
  // No SO_REUSEADDR: a port already taken is a failure, as it is for a real box.
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(static_cast<uint16_t>(o.port));
  if (inet_pton(AF_INET, o.bind.c_str(), &local.sin_addr) != 1) {
    std::fprintf(stderr, "fake_zavi_server: bad --bind address %s\n", o.bind.c_str());
    return 2;
  }
  if (bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
    std::perror("fake_zavi_server: bind");
    return 1;
  }
  if (!o.portFile.empty()) {
    socklen_t len = sizeof local;
    getsockname(s, reinterpret_cast<sockaddr*>(&local), &len);
    const std::string tmp = o.portFile + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "w");
    if (!f || std::fprintf(f, "%d\n", ntohs(local.sin_port)) < 0 || std::fclose(f) != 0 ||
        std::rename(tmp.c_str(), o.portFile.c_str()) != 0) {
      std::perror("fake_zavi_server: --port-file");
      return 1;
    }
  }
  if (o.verbose) std::fprintf(stderr, "fake_zavi_server: listening on %s:%d\n", o.bind.c_str(), ntohs(local.sin_port));

  const std::vector<unsigned char> reply = makeReply(o, static_cast<std::size_t>(o.replyLen), 12);
  const std::vector<unsigned char> bad = makeReply(o, kPacket, 13);
  const std::vector<unsigned char> over = makeReply(o, kPacket + 1, 12);
  static const char foreignText[] = "M-SEARCH * HTTP/1.1\r\nHOST: 239.255.255.250:1900\r\n\r\n";

  unsigned char buf[2048];
  for (;;) {
    sockaddr_in from{};
    socklen_t fromLen = sizeof from;
    const ssize_t n = recvfrom(s, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::perror("fake_zavi_server: recvfrom");
      return 1;
    }
    char fromText[INET_ADDRSTRLEN] = "?";
    inet_ntop(AF_INET, &from.sin_addr, fromText, sizeof fromText);
    if (!isRequest(buf, n)) {
      if (o.verbose) std::fprintf(stderr, "fake_zavi_server: ignored %zd bytes from %s:%d\n", n, fromText, ntohs(from.sin_port));
      continue;
    }
    if (o.verbose) std::fprintf(stderr, "fake_zavi_server: request from %s:%d\n", fromText, ntohs(from.sin_port));
    if (o.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(o.delayMs));

    auto send = [&](const void* data, std::size_t len, const char* what) {
      const ssize_t sent = sendto(s, data, len, 0, reinterpret_cast<sockaddr*>(&from), fromLen);
      if (o.verbose) std::fprintf(stderr, "fake_zavi_server: sent %s (%zu bytes)%s\n", what, len, sent < 0 ? " FAILED" : "");
    };
    if (o.badService) send(bad.data(), bad.size(), "service 13");
    if (o.foreign) send(foreignText, sizeof foreignText - 1, "foreign datagram");
    if (o.oversize) send(over.data(), over.size(), "513-byte reply");
    if (!o.noReply) {
      for (long i = 0; i < o.count; ++i) send(reply.data(), reply.size(), "reply");
    }
    if (o.once) break;
  }
  close(s);
  return 0;
}
