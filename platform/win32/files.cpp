#include "win32/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "win32/faults.h"
#include "win32/kernel32.h"
#include "win32/modules.h"

namespace fs = std::filesystem;

namespace win32 {

DWORD pathErrorCode(host::drive::PathError error, DWORD notFound) {
  switch (error) {
    case host::drive::PathError::None: return ERROR_SUCCESS;
    case host::drive::PathError::PathNotFound: return notFound;
    case host::drive::PathError::AccessDenied: return ERROR_ACCESS_DENIED;
    case host::drive::PathError::InvalidName: return ERROR_INVALID_NAME;
  }
  return notFound;
}

DWORD errnoToWin32(int err) {
  switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ERROR_DISK_FULL;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENAMETOOLONG: return ERROR_INVALID_NAME;
    case EBUSY:
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case EIO: return ERROR_WRITE_FAULT;
    default: return ERROR_ACCESS_DENIED;
  }
}

}  // namespace win32

namespace {

using win32::faults::failNow;

BOOL failWith(DWORD code) {
  SetLastError(code);
  return FALSE;
}

// Resolves a path argument; false with the last error set when it does not resolve.
bool resolveArg(LPCSTR path, host::drive::Resolved& r) {
  if (!path || !*path) {
    SetLastError(path ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
    return false;
  }
  r = host::drive::resolve(path);
  if (!r.ok()) {
    SetLastError(win32::pathErrorCode(r.error));
    return false;
  }
  return true;
}

// The error for a path that does not exist: the file, or a folder on the way.
DWORD missingError(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p.parent_path(), ec) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() {
    int f = fd_;
    fd_ = -1;
    return f;
  }

 private:
  int fd_;
};

// Removes a temporary file unless it was handed over.
struct TempFile {
  std::string path;
  ~TempFile() {
    if (!path.empty()) ::unlink(path.c_str());
  }
};

void syncFolder(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

DWORD WINAPI GetFileAttributesA(LPCSTR fileName) {
  if (failNow("GetFileAttributesA")) return INVALID_FILE_ATTRIBUTES;
  host::drive::Resolved r;
  if (!resolveArg(fileName, r)) return INVALID_FILE_ATTRIBUTES;
  struct stat st;
  if (::stat(r.host.c_str(), &st) != 0) {
    SetLastError(errno == ENOENT ? missingError(r.host) : win32::errnoToWin32(errno));
    return INVALID_FILE_ATTRIBUTES;
  }
  if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
  DWORD attrs = FILE_ATTRIBUTE_ARCHIVE;
  if (::access(r.host.c_str(), W_OK) != 0 && errno == EACCES) attrs |= FILE_ATTRIBUTE_READONLY;
  return attrs;
}

BOOL WINAPI CopyFileA(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists) {
  if (failNow("CopyFileA")) return FALSE;
  host::drive::Resolved from, to;
  if (!resolveArg(existingFileName, from) || !resolveArg(newFileName, to)) return FALSE;

  struct stat st;
  if (::stat(from.host.c_str(), &st) != 0) {
    return failWith(errno == ENOENT ? missingError(from.host) : win32::errnoToWin32(errno));
  }
  if (S_ISDIR(st.st_mode)) return failWith(ERROR_ACCESS_DENIED);
  std::error_code ec;
  fs::path dir = to.host.parent_path();
  if (!fs::is_directory(dir, ec)) return failWith(ERROR_PATH_NOT_FOUND);
  struct stat tst;
  bool targetExists = ::lstat(to.host.c_str(), &tst) == 0;
  if (targetExists) {
    if (S_ISDIR(tst.st_mode)) return failWith(ERROR_ACCESS_DENIED);
    if (failIfExists) return failWith(ERROR_FILE_EXISTS);
    if (tst.st_dev == st.st_dev && tst.st_ino == st.st_ino) return failWith(ERROR_SHARING_VIOLATION);
    if (win32::moduleFileInUse(to.host.string())) return failWith(ERROR_SHARING_VIOLATION);
  }

  Fd in(::open(from.host.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) return failWith(win32::errnoToWin32(errno));
  TempFile temp;
  std::string pattern = (dir / ("." + to.host.filename().string() + ".copy-XXXXXX")).string();
  Fd out(::mkostemp(&pattern[0], O_CLOEXEC));
  if (out.get() < 0) return failWith(win32::errnoToWin32(errno));
  temp.path = pattern;

  char buf[64 * 1024];
  for (;;) {
    ssize_t n = ::read(in.get(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return failWith(ERROR_READ_FAULT);
    }
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      DWORD injected = 0;
      if (win32::faults::check("CopyFileA:write", injected)) return failWith(injected);
      ssize_t w = ::write(out.get(), buf + done, static_cast<size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        return failWith(win32::errnoToWin32(errno));
      }
      done += w;
    }
  }
  ::fchmod(out.get(), st.st_mode & 0777);
  if (::fsync(out.get()) != 0) return failWith(win32::errnoToWin32(errno));
  if (::close(out.release()) != 0) return failWith(win32::errnoToWin32(errno));

  if (failIfExists) {
    // link() never replaces: a target made meanwhile is not overwritten.
    if (::link(temp.path.c_str(), to.host.c_str()) != 0) return failWith(win32::errnoToWin32(errno));
  } else if (::rename(temp.path.c_str(), to.host.c_str()) != 0) {
    return failWith(win32::errnoToWin32(errno));
  } else {
    temp.path.clear();
  }
  syncFolder(dir);
  return TRUE;
}

BOOL WINAPI DeleteFileA(LPCSTR fileName) {
  if (failNow("DeleteFileA")) return FALSE;
  host::drive::Resolved r;
  if (!resolveArg(fileName, r)) return FALSE;
  struct stat st;
  if (::lstat(r.host.c_str(), &st) != 0) {
    return failWith(errno == ENOENT ? missingError(r.host) : win32::errnoToWin32(errno));
  }
  if (S_ISDIR(st.st_mode)) return failWith(ERROR_ACCESS_DENIED);
  if (win32::moduleFileInUse(r.host.string())) return failWith(ERROR_ACCESS_DENIED);
  if (::unlink(r.host.c_str()) != 0) return failWith(win32::errnoToWin32(errno));
  return TRUE;
}

BOOL WINAPI MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags) {
  if (failNow("MoveFileExA")) return FALSE;
  host::drive::Resolved from, to;
  if (!resolveArg(existingFileName, from) || !resolveArg(newFileName, to)) return FALSE;
  struct stat st;
  if (::lstat(from.host.c_str(), &st) != 0) {
    return failWith(errno == ENOENT ? missingError(from.host) : win32::errnoToWin32(errno));
  }
  if (S_ISDIR(st.st_mode)) return failWith(ERROR_ACCESS_DENIED);
  std::error_code ec;
  fs::path dir = to.host.parent_path();
  if (!fs::is_directory(dir, ec)) return failWith(ERROR_PATH_NOT_FOUND);
  struct stat tst;
  if (::lstat(to.host.c_str(), &tst) == 0) {
    if (!(flags & MOVEFILE_REPLACE_EXISTING)) return failWith(ERROR_ALREADY_EXISTS);
    if (S_ISDIR(tst.st_mode) || win32::moduleFileInUse(to.host.string())) return failWith(ERROR_ACCESS_DENIED);
  }
  if (::rename(from.host.c_str(), to.host.c_str()) != 0) return failWith(win32::errnoToWin32(errno));
  syncFolder(dir);
  return TRUE;
}

BOOL WINAPI CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES securityAttributes) {
  (void)securityAttributes;
  if (failNow("CreateDirectoryA")) return FALSE;
  host::drive::Resolved r;
  if (!resolveArg(pathName, r)) return FALSE;
  if (::mkdir(r.host.c_str(), 0755) != 0) {
    if (errno == EEXIST) return failWith(ERROR_ALREADY_EXISTS);
    if (errno == ENOENT || errno == ENOTDIR) return failWith(ERROR_PATH_NOT_FOUND);
    return failWith(win32::errnoToWin32(errno));
  }
  return TRUE;
}
