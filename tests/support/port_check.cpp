// Guards the tests that bind a UDP port where they cannot have a network of their own:
//   port_check --isolation   exit 0 when a test process can enter a private network
//   port_check PORT          exit 0 when UDP PORT is free on this machine; otherwise one line
//                            naming the port and the process that holds it, exit 1
#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "private_network.h"

namespace {

// The socket inodes bound to `port` (UDP over IPv4 and IPv6), from /proc/net.
std::set<std::string> socketInodes(int port) {
  std::set<std::string> inodes;
  for (const char* table : {"/proc/net/udp", "/proc/net/udp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
      std::istringstream f(line);
      std::string slot, local, remote, state, queues, timer, retr, uid, timeout, inode;
      if (!(f >> slot >> local >> remote >> state >> queues >> timer >> retr >> uid >> timeout >> inode)) continue;
      const auto colon = local.rfind(':');
      if (colon != std::string::npos && std::strtol(local.c_str() + colon + 1, nullptr, 16) == port)
        inodes.insert(inode);
    }
  }
  return inodes;
}

// "pid 1234 (Pravon)" for the first process with one of `inodes` open, as far as we may look.
std::string holder(const std::set<std::string>& inodes) {
  DIR* proc = ::opendir("/proc");
  if (!proc) return "";
  std::string found;
  while (dirent* e = ::readdir(proc)) {
    const std::string pid = e->d_name;
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string fdDir = "/proc/" + pid + "/fd";
    DIR* fds = ::opendir(fdDir.c_str());
    if (!fds) continue;
    while (dirent* f = ::readdir(fds)) {
      char target[64] = {};
      if (::readlink((fdDir + "/" + f->d_name).c_str(), target, sizeof target - 1) <= 0) continue;
      const std::string t = target;
      if (t.rfind("socket:[", 0) == 0 && inodes.count(t.substr(8, t.size() - 9))) {
        std::string comm;
        std::ifstream(("/proc/" + pid + "/comm").c_str()) >> comm;
        found = "pid " + pid + " (" + comm + ")";
        break;
      }
    }
    ::closedir(fds);
    if (!found.empty()) break;
  }
  ::closedir(proc);
  return found;
}

bool bindable(int port) {
  const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (s < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_ANY);
  const bool ok = ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc == 2 ? argv[1] : "";
  if (what == "--isolation") {
    // In a child, so that this process stays where it is.
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(simhost::testing::enterPrivateNetwork() ? 0 : 1);
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
  }
  const long port = std::strtol(what.c_str(), nullptr, 10);
  if (port <= 0 || port > 65535 || what.find_first_not_of("0123456789") != std::string::npos) {
    std::fprintf(stderr, "usage: port_check --isolation | PORT\n");
    return 2;
  }
  if (bindable(static_cast<int>(port))) return 0;
  const std::string who = holder(socketInodes(static_cast<int>(port)));
  std::printf("UDP port %ld is held by %s; the tests that bind it need it free on this machine (no network "
              "namespace can be made here): end that program and run them again\n",
              port, who.empty() ? "a process of another user" : who.c_str());
  return 1;
}
