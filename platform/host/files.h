// File helpers of the simulated PC: whole-file reads, atomic replacement and cross-process
// locks. Everything under the host root that more than one process may change (host.ini,
// the hives, the phone book, the connection table...) is changed as
//   { FileLock lock(lockPathFor(file)); read file; change; atomicWrite(file, text); }
// so that concurrent writers serialise and a reader never sees a half-written file.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace host {

// A failed file operation. what() names the file and the cause in plain words
// ("cannot write /r/registry/HKLM.reg: the disk is full").
class FileError : public std::runtime_error {
 public:
  FileError(const std::string& what, int err) : std::runtime_error(what), err_(err) {}
  int error() const { return err_; }  // the errno value, 0 when none applies
  bool diskFull() const;              // ENOSPC, EDQUOT or EFBIG

 private:
  int err_;
};

// An exclusive flock on `lockFile` (created with mode 0600 when missing), held for the
// object's lifetime. Separate FileLock objects exclude each other across processes and across
// threads of one process. Not reentrant: do not lock the same file twice on one thread.
class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& lockFile);
  ~FileLock();
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_ = -1;
};

// The lock file that guards `file`: a sibling named "<file>.lock". The lock cannot be the
// file itself, because atomicWrite replaces that file by another one.
std::filesystem::path lockPathFor(const std::filesystem::path& file);

// Replaces `file` by `bytes`: writes a temporary sibling, fsyncs it, renames it over `file`
// and fsyncs the folder. The folder must exist. On any failure the temporary file is
// removed, `file` keeps its old content, and FileError is thrown. Temporary siblings that
// killed writers left behind (their process is gone) are removed first. `mode` is the new file's
// permission (0600 for files that hold secrets).
void atomicWrite(const std::filesystem::path& file, const std::string& bytes, mode_t mode = 0644);

// Creates `dir` (and missing parents) and gives it mode 0700 whatever the umask: the folders
// that hold a user's own state (the root, ras/, run/). Throws FileError.
void makePrivateDir(const std::filesystem::path& dir);

// The entries of the folder `dirFd` named "<prefix><pid>-<n>" whose process is gone: what
// writers that were killed midway left behind. A live writer's are not listed.
std::vector<std::string> entriesOfDeadWriters(int dirFd, const std::string& prefix);
// Removes the files entriesOfDeadWriters lists: the temporary files of killed writers.
void removeTempsOfDeadWriters(int dirFd, const std::string& prefix);

// The whole content of `file`. Throws FileError when it cannot be read.
std::string readFile(const std::filesystem::path& file);
// As readFile, but returns false (and leaves `out` empty) when the file does not exist.
bool readFileIfExists(const std::filesystem::path& file, std::string& out);
// Appends what is left to read of the open file `fd` to `out`; false (errno says why) when a
// read fails.
bool readRest(int fd, std::string& out);

// Identity of a file's current content as far as stat can tell (inode, size, times):
// an atomicWrite always changes it. Used to cache parsed files.
struct FileStamp {
  unsigned long long ino = 0, size = 0;
  long long mtimeNs = 0, ctimeNs = 0;
  bool exists = false;
  friend bool operator==(const FileStamp& a, const FileStamp& b) {
    return a.exists == b.exists && a.ino == b.ino && a.size == b.size && a.mtimeNs == b.mtimeNs &&
           a.ctimeNs == b.ctimeNs;
  }
  friend bool operator!=(const FileStamp& a, const FileStamp& b) { return !(a == b); }
};
FileStamp stampOf(const std::filesystem::path& file);

}  // namespace host
