// The fake print-sharing server answers real requests over loopback, and what it sends is
// classified and filed the way the wizard's receive side does it.
#include "printer_setup/discovery.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// One fake server process on a free loopback port, ended with the fixture.
class FakeServer {
 public:
  explicit FakeServer(std::vector<std::string> args) {
    char dir[] = "/tmp/pravon_fake_XXXXXX";
    if (!mkdtemp(dir)) return;
    dir_ = dir;
    portFile_ = dir_ + "/port";
    args.insert(args.begin(), {FAKE_ZAVI_SERVER, "--port", "0", "--bind", "127.0.0.1", "--port-file", portFile_});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, FAKE_ZAVI_SERVER, nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
    // The port file appears once the server listens; it is written by rename, so whole.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
      std::ifstream in(portFile_);
      if (in >> port_) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  ~FakeServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (!portFile_.empty()) unlink(portFile_.c_str());
    if (!dir_.empty()) rmdir(dir_.c_str());
  }
  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::string dir_, portFile_;
};

// The wizard's side: one UDP socket that sends the request and receives what comes back.
class Requester {
 public:
  Requester() {
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
  }
  ~Requester() { close(fd_); }
  void request(int port) {
    BYTE packet[NET_PACKET_SIZE];
    buildInfoReq(packet);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(static_cast<ssize_t>(sizeof packet),
              sendto(fd_, packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&to), sizeof to));
  }
  // One datagram with its full length (MSG_TRUNC), or false after `ms` of silence.
  bool receive(std::vector<BYTE>& out, std::size_t& fullLen, std::string& from, int ms = 5000) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, ms) != 1) return false;
    out.assign(NET_PACKET_SIZE, 0);
    sockaddr_in src{};
    socklen_t len = sizeof src;
    const ssize_t n = recvfrom(fd_, out.data(), out.size(), MSG_TRUNC, reinterpret_cast<sockaddr*>(&src), &len);
    if (n < 0) return false;
    fullLen = static_cast<std::size_t>(n);
    out.resize(std::min(fullLen, out.size()));
    char text[32];
    formatIPv4(src.sin_addr.s_addr, text);
    from = text;
    return true;
  }

 private:
  int fd_ = -1;
};

struct Received {
  DatagramAction action;
  std::size_t length;
};

std::vector<Received> exchange(FakeServer& server, int expected, ZAVI_INFO* table) {
  Requester r;
  r.request(server.port());
  std::vector<Received> got;
  std::vector<BYTE> d;
  std::size_t full = 0;
  std::string from;
  while (static_cast<int>(got.size()) < expected && r.receive(d, full, from)) {
    const DatagramAction a = classifyDatagram(d.data(), full);
    got.push_back({a, full});
    if (a == DatagramAction::File) fileZaviReply(table, d.data(), d.size(), from.c_str());
  }
  return got;
}

}  // namespace

TEST(FakeServer, AnswersWithTheConfiguredReply) {
  FakeServer server({"--model-code", "0x00030000", "--printer", "HP LaserJet 1100", "--model", "PS-110"});
  ASSERT_GT(server.port(), 0);
  ZAVI_INFO table[MAX_NO_OF_ZAVI];
  clearZaviTable(table);
  const std::vector<Received> got = exchange(server, 1, table);
  ASSERT_EQ(1u, got.size());
  EXPECT_EQ(DatagramAction::File, got[0].action);
  EXPECT_EQ(NET_PACKET_SIZE, got[0].length);
  EXPECT_STREQ("127.0.0.1", table[0].zaviIP);
  EXPECT_STREQ("HP LaserJet 1100", table[0].zaviPrinter);
  EXPECT_STREQ("PS-110", table[0].zaviModel);
}

TEST(FakeServer, SendsTheUnwantedDatagramsBeforeItsReply) {
  FakeServer server({"--model-code", "0x00020000", "--bad-service", "--foreign", "--oversize",
                     "--count", "2", "--reply-len", "100"});
  ASSERT_GT(server.port(), 0);
  ZAVI_INFO table[MAX_NO_OF_ZAVI];
  clearZaviTable(table);
  const std::vector<Received> got = exchange(server, 5, table);
  ASSERT_EQ(5u, got.size());
  EXPECT_EQ(DatagramAction::Flush, got[0].action);  // service 13
  EXPECT_EQ(DatagramAction::Flush, got[1].action);  // another protocol
  EXPECT_EQ(DatagramAction::Drop, got[2].action);   // 513 bytes
  EXPECT_EQ(513u, got[2].length);
  EXPECT_EQ(DatagramAction::File, got[3].action);
  EXPECT_EQ(100u, got[3].length);
  EXPECT_EQ(DatagramAction::File, got[4].action);
  // Two replies from one server: one record.
  EXPECT_EQ(1, table[0].bFlag);
  EXPECT_STREQ("KR310", table[0].zaviModel);
  EXPECT_EQ(0, table[1].bFlag);
}

TEST(FakeServer, NoReplyMode) {
  FakeServer server({"--bad-service", "--no-reply"});
  ASSERT_GT(server.port(), 0);
  Requester r;
  r.request(server.port());
  std::vector<BYTE> d;
  std::size_t full = 0;
  std::string from;
  ASSERT_TRUE(r.receive(d, full, from));
  EXPECT_EQ(DatagramAction::Flush, classifyDatagram(d.data(), full));
  EXPECT_FALSE(r.receive(d, full, from, 200));
}

namespace {

struct ServerRun {
  int status = -1;
  std::string out, err;
};

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the server with `args` to its end, its two outputs kept apart.
ServerRun runServer(std::vector<std::string> args) {
  ServerRun r;
  char dir[] = "/tmp/pravon_fake_XXXXXX";
  if (!mkdtemp(dir)) return r;
  const std::string out = std::string(dir) + "/out", err = std::string(dir) + "/err";
  args.insert(args.begin(), FAKE_ZAVI_SERVER);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  if (posix_spawn(&pid, FAKE_ZAVI_SERVER, &files, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&files);
  r.out = slurp(out);
  r.err = slurp(err);
  unlink(out.c_str());
  unlink(err.c_str());
  rmdir(dir);
  return r;
}

TEST(FakeServer, HelpPrintsTheUsageAndSucceeds) {
  const ServerRun r = runServer({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("usage: fake_zavi_server", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("--model-code"), std::string::npos);
  EXPECT_EQ(r.err, "");
}

TEST(FakeServer, BadArgumentsNameTheWordAndPrintTheUsage) {
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--frobnicate"}, "--frobnicate: unknown option"},
      {{"--port", "70000"}, "--port: not a number in range"},
      {{"--model-code", "x"}, "--model-code: not a 32-bit number"},
      {{"--printer"}, "--printer: needs a value"},
  };
  for (const auto& c : cases) {
    const ServerRun r = runServer(c.args);
    EXPECT_EQ(r.status, 2) << c.says;
    EXPECT_EQ(r.err.rfind(std::string("fake_zavi_server: ") + c.says + "\nusage: fake_zavi_server", 0), 0u) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
