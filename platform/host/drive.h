// The C: drive of the simulated PC: the folder <root>/c. Every Windows path a program hands to
// a file, module or version call goes through resolve(), the one place that maps it onto the
// host and keeps it on the drive.
//
// Mapping rules:
// - "C:\a\b", "c:/a/b", "\a\b" (root of the current drive) and "a\b" (relative to the current
//   folder, which is always C:\) all name <root>/c/a/b; '\' and '/' both separate.
// - Names match existing entries without regard to case (ASCII letters only; an exact match
//   wins over a folded one); new names keep the case they were given.
// - "." is dropped, ".." is resolved lexically and stops at the drive root; trailing dots and
//   blanks of a name are dropped, as the Windows path rules do.
// - Other drive letters, UNC ("\\server\share") and device paths ("\\.\", "\\?\") are
//   PathNotFound; the characters < > : " | ? * and control bytes in a name are InvalidName.
// - A symbolic link met on the way is followed only when its target stays under <root>/c;
//   otherwise the path is AccessDenied.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace host::drive {

enum class PathError { None, PathNotFound, AccessDenied, InvalidName };

struct Resolved {
  PathError error = PathError::None;
  std::filesystem::path host;  // where the path lives on the host (valid when ok())
  std::string windows;         // normalised Windows path: "C:\" + names in their stored case
  bool ok() const { return error == PathError::None; }
};

// <root>/c (created when missing).
std::filesystem::path driveRoot();

// Maps a Windows path onto the drive (see the rules above). Thread-safe.
Resolved resolve(std::string_view windowsPath);

// An open descriptor, closed with the object.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd();
  Fd(Fd&& other) noexcept : fd_(other.release()) {}
  Fd& operator=(Fd&& other) noexcept;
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

// The folder that holds a resolved path, opened by walking down from the drive root one name at
// a time with openat and O_NOFOLLOW, so that nothing swapped in after resolve() can lead off the
// drive: a link met on the way (the last name's too) is followed only while it stays on the
// drive. `name` gets the last name to use with the *at calls (empty for the drive root itself,
// whose own folder is then returned). -1 with errno set when it fails (EACCES for a link that
// leaves the drive, ENOENT/ENOTDIR for a folder on the way that is missing).
Fd openParent(const Resolved& r, std::string& name);
// Opens a resolved path for reading through openParent. Only a regular file is opened: a
// folder, FIFO, socket or device gives -1 with errno EACCES, at once (a FIFO never blocks).
Fd openForReading(const Resolved& r);

// True on the NT family (host.ini [windows] PlatformId 2), false on Windows 9x.
bool ntFamily();

// "C:\WINDOWS".
std::string windowsDirectory();
// "C:\WINDOWS\system32" on the NT family, "C:\WINDOWS\SYSTEM" on Windows 9x.
std::string systemDirectory();
// "C:\Program Files\Tavo\<program>" (no trailing backslash).
std::string programFolder(const std::string& program);

// Compares two names as the drive does (ASCII case folding).
bool sameName(std::string_view a, std::string_view b);

}  // namespace host::drive
