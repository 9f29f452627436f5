#include "private_network.h"

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace simhost::testing {
namespace {

bool writeFile(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

bool loopbackUp() {
  const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  ifreq lo{};
  std::strncpy(lo.ifr_name, "lo", IFNAMSIZ - 1);
  bool ok = ::ioctl(s, SIOCGIFFLAGS, &lo) == 0;
  if (ok) {
    lo.ifr_flags = static_cast<short>(lo.ifr_flags | IFF_UP);
    ok = ::ioctl(s, SIOCSIFFLAGS, &lo) == 0;
  }
  ::close(s);
  return ok;
}

bool enter() {
  // SIMHOST_TEST_NETWORK=shared keeps the tests on the machine's own network (to try the
  // guard that takes over where no namespace can be made).
  if (const char* v = std::getenv("SIMHOST_TEST_NETWORK"); v && std::strcmp(v, "shared") == 0) return false;
  if (::geteuid() == 0) return ::unshare(CLONE_NEWNET) == 0 && loopbackUp();
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) return false;
  // Our own ids map to themselves; setgroups must be denied before an unprivileged gid map.
  return writeFile("/proc/self/setgroups", "deny") &&
         writeFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") &&
         writeFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1") && loopbackUp();
}

}  // namespace

bool enterPrivateNetwork() {
  static const bool entered = enter();
  return entered;
}

}  // namespace simhost::testing
