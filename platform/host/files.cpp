#include "host/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace host {
namespace {

std::string describe(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
      return "the disk is full";
    case EFBIG:
      return "the file is too large for the disk (file size limit reached)";
    case EACCES:
    case EPERM:
      return "access is denied";
    case EROFS:
      return "the disk is read-only";
    default:
      return std::strerror(err);
  }
}

[[noreturn]] void fail(const std::string& action, const std::filesystem::path& file, int err) {
  throw FileError("cannot " + action + " " + file.string() + ": " + describe(err), err);
}

// Writes all of `bytes`, retrying short writes and interrupts.
int writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

std::vector<std::string> entriesOfDeadWriters(int dirFd, const std::string& prefix) {
  std::vector<std::string> stale;
  int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return stale;
  DIR* d = ::fdopendir(fd);
  if (!d) {
    ::close(fd);
    return stale;
  }
  while (const dirent* e = ::readdir(d)) {
    const char* n = e->d_name;
    if (std::strncmp(n, prefix.c_str(), prefix.size()) != 0) continue;
    char* end = nullptr;
    errno = 0;
    unsigned long pid = std::strtoul(n + prefix.size(), &end, 10);
    if (errno || end == n + prefix.size() || *end != '-' || pid == 0 || pid > 0x7fffffffUL) continue;
    const char* counter = end + 1;
    if (!*counter || std::strspn(counter, "0123456789") != std::strlen(counter)) continue;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) stale.emplace_back(n);
  }
  ::closedir(d);
  return stale;
}

void removeTempsOfDeadWriters(int dirFd, const std::string& prefix) {
  for (const auto& n : entriesOfDeadWriters(dirFd, prefix)) ::unlinkat(dirFd, n.c_str(), 0);
}

namespace {

// Removes the temporary siblings of `file` (".<name>.tmp-<pid>-<n>") that killed writers left.
void removeDeadWritersTemps(const std::filesystem::path& dir, const std::string& name) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  removeTempsOfDeadWriters(fd, "." + name + ".tmp-");
  ::close(fd);
}

}  // namespace

bool FileError::diskFull() const { return err_ == ENOSPC || err_ == EDQUOT || err_ == EFBIG; }

FileLock::FileLock(const std::filesystem::path& lockFile) {
  fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) fail("open the lock file", lockFile, errno);
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    int err = errno;
    ::close(fd_);
    fd_ = -1;
    fail("lock", lockFile, err);
  }
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the descriptor releases the flock
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

std::filesystem::path lockPathFor(const std::filesystem::path& file) {
  std::filesystem::path p = file;
  p += ".lock";
  return p;
}

void atomicWrite(const std::filesystem::path& file, const std::string& bytes, mode_t mode) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path dir = file.parent_path();
  if (dir.empty()) dir = ".";
  removeDeadWritersTemps(dir, file.filename().string());
  std::filesystem::path tmp = dir / ("." + file.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                                     std::to_string(counter++));
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) fail("write", file, errno);
  // O_CREAT applies the umask; the caller's mode is what the file must end up with.
  int err = ::fchmod(fd, mode) != 0 ? errno : 0;
  if (!err) err = writeAll(fd, bytes);
  if (!err && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  if (!err && ::rename(tmp.c_str(), file.c_str()) != 0) err = errno;
  if (err) {
    ::unlink(tmp.c_str());
    fail("write", file, err);
  }
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);  // makes the rename durable; a failure here loses nothing already written
    ::close(dfd);
  }
}

void makePrivateDir(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) fail("create", dir, ec.value());
  if (::chmod(dir.c_str(), 0700) != 0) fail("protect", dir, errno);
}

bool readFileIfExists(const std::filesystem::path& file, std::string& out) {
  out.clear();
  // O_NONBLOCK: a FIFO in a file's place must not wait for a writer; only a regular file is read.
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return false;
    fail("read", file, errno);
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    fail("read", file, err);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    throw FileError("cannot read " + file.string() + ": it is not a regular file", EINVAL);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (!readRest(fd, out)) {
    int err = errno;
    ::close(fd);
    out.clear();
    fail("read", file, err);
  }
  ::close(fd);
  return true;
}

bool readRest(int fd, std::string& out) {
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    out.append(buf, static_cast<std::size_t>(n));
  }
}

std::string readFile(const std::filesystem::path& file) {
  std::string out;
  if (!readFileIfExists(file, out)) fail("read", file, ENOENT);
  return out;
}

FileStamp stampOf(const std::filesystem::path& file) {
  FileStamp s;
  struct stat st;
  if (::stat(file.c_str(), &st) != 0) return s;
  s.exists = true;
  s.ino = st.st_ino;
  s.size = static_cast<unsigned long long>(st.st_size);
  s.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  s.ctimeNs = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
  return s;
}

}  // namespace host
