#include "win32/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

#include "host/drive.h"
#include "host/files.h"
#include "win32/faults.h"
#include "win32/files_host.h"
#include "win32/kernel32.h"
#include "win32/modules.h"
#include "win32/modules_host.h"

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

// The error for a name that a walk or an open on the drive could not reach.
DWORD walkError(const host::drive::Resolved& r, int err) {
  if (err == ENOENT) return missingError(r.host);
  if (err == ENOTDIR) return ERROR_PATH_NOT_FOUND;
  if (err == ELOOP) return ERROR_ACCESS_DENIED;
  return win32::errnoToWin32(err);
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

  // Both ends are reached through descriptors walked down from the drive root, so a link
  // swapped in meanwhile cannot lead off the drive; only a regular file is copied.
  host::drive::Fd in = host::drive::openForReading(from);
  if (in.get() < 0) return failWith(walkError(from, errno));
  struct stat st;
  if (::fstat(in.get(), &st) != 0) return failWith(win32::errnoToWin32(errno));
  std::string name;
  host::drive::Fd dir = host::drive::openParent(to, name);
  if (dir.get() < 0) return failWith(errno == ENOENT ? ERROR_PATH_NOT_FOUND : walkError(to, errno));
  if (name.empty()) return failWith(ERROR_ACCESS_DENIED);  // the drive root
  struct stat tst;
  bool targetExists = ::fstatat(dir.get(), name.c_str(), &tst, AT_SYMLINK_NOFOLLOW) == 0;
  if (targetExists) {
    if (S_ISDIR(tst.st_mode)) return failWith(ERROR_ACCESS_DENIED);
    if (failIfExists) return failWith(ERROR_FILE_EXISTS);
    if (tst.st_dev == st.st_dev && tst.st_ino == st.st_ino) return failWith(ERROR_SHARING_VIOLATION);
    if (win32::moduleFileInUse(to.host.string())) return failWith(ERROR_SHARING_VIOLATION);
  }

  static std::atomic<unsigned> counter{0};
  const std::string tempPrefix = "." + name + ".copy-";
  host::removeTempsOfDeadWriters(dir.get(), tempPrefix);  // what killed copies left
  const std::string tempName = tempPrefix + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  host::drive::Fd out(::openat(dir.get(), tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (out.get() < 0) return failWith(win32::errnoToWin32(errno));
  struct TempName {
    int dir;
    std::string name;
    ~TempName() {
      if (!name.empty()) ::unlinkat(dir, name.c_str(), 0);
    }
  } temp{dir.get(), tempName};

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
    if (::linkat(dir.get(), tempName.c_str(), dir.get(), name.c_str(), 0) != 0)
      return failWith(win32::errnoToWin32(errno));
  } else if (::renameat(dir.get(), tempName.c_str(), dir.get(), name.c_str()) != 0) {
    return failWith(win32::errnoToWin32(errno));
  } else {
    temp.name.clear();
  }
  ::fsync(dir.get());
  return TRUE;
}

BOOL WINAPI DeleteFileA(LPCSTR fileName) {
  if (failNow("DeleteFileA")) return FALSE;
  host::drive::Resolved r;
  if (!resolveArg(fileName, r)) return FALSE;
  std::string name;
  host::drive::Fd dir = host::drive::openParent(r, name);
  if (dir.get() < 0) return failWith(walkError(r, errno));
  if (name.empty()) return failWith(ERROR_ACCESS_DENIED);
  struct stat st;
  if (::fstatat(dir.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return failWith(walkError(r, errno));
  if (S_ISDIR(st.st_mode)) return failWith(ERROR_ACCESS_DENIED);
  if (win32::moduleFileInUse(r.host.string())) return failWith(ERROR_ACCESS_DENIED);
  if (::unlinkat(dir.get(), name.c_str(), 0) != 0) return failWith(win32::errnoToWin32(errno));
  return TRUE;
}

BOOL WINAPI MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags) {
  if (failNow("MoveFileExA")) return FALSE;
  host::drive::Resolved from, to;
  if (!resolveArg(existingFileName, from) || !resolveArg(newFileName, to)) return FALSE;
  std::string fromName, toName;
  host::drive::Fd fromDir = host::drive::openParent(from, fromName);
  if (fromDir.get() < 0) return failWith(walkError(from, errno));
  if (fromName.empty()) return failWith(ERROR_ACCESS_DENIED);
  struct stat st;
  if (::fstatat(fromDir.get(), fromName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return failWith(walkError(from, errno));
  if (S_ISDIR(st.st_mode)) return failWith(ERROR_ACCESS_DENIED);
  host::drive::Fd toDir = host::drive::openParent(to, toName);
  if (toDir.get() < 0) return failWith(errno == ENOENT ? ERROR_PATH_NOT_FOUND : walkError(to, errno));
  if (toName.empty()) return failWith(ERROR_ACCESS_DENIED);
  struct stat tst;
  if (::fstatat(toDir.get(), toName.c_str(), &tst, AT_SYMLINK_NOFOLLOW) == 0) {
    if (!(flags & MOVEFILE_REPLACE_EXISTING)) return failWith(ERROR_ALREADY_EXISTS);
    if (S_ISDIR(tst.st_mode) || win32::moduleFileInUse(to.host.string())) return failWith(ERROR_ACCESS_DENIED);
  }
  if (::renameat(fromDir.get(), fromName.c_str(), toDir.get(), toName.c_str()) != 0)
    return failWith(win32::errnoToWin32(errno));
  ::fsync(toDir.get());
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
