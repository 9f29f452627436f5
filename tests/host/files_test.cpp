// Atomic replacement, its failure on a full disk, and the cross-process lock.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "host/files.h"
#include "host_fixture.h"

namespace {

class FilesTest : public HostRootTest {};

int countEntries(const std::filesystem::path& dir) {
  int n = 0;
  for (auto& e : std::filesystem::directory_iterator(dir)) {
    (void)e;
    ++n;
  }
  return n;
}

TEST_F(FilesTest, AtomicWriteReplacesContentWithTheGivenModeAndLeavesNoTemporaryFile) {
  auto f = dir_ / "secret";
  host::atomicWrite(f, "one");
  host::atomicWrite(f, "two", 0600);
  EXPECT_EQ(host::readFile(f), "two");
  struct stat st;
  ASSERT_EQ(::stat(f.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(countEntries(dir_), 1);
}

TEST_F(FilesTest, TheNextWriterRemovesTheTemporaryFilesOfKilledWriters) {
  std::filesystem::create_directories(dir_ / "hive");
  const auto f = dir_ / "hive" / "HKLM.reg";
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string dead = ".HKLM.reg.tmp-" + std::to_string(gone) + "-3";
  const std::string live = ".HKLM.reg.tmp-" + std::to_string(::getpid()) + "-99";  // a writer at work
  const std::string other = ".HKCU.reg.tmp-" + std::to_string(gone) + "-1";       // another file's
  const std::string odd = ".HKLM.reg.tmp-x-1";
  for (const auto& name : {dead, live, other, odd}) host::atomicWrite(dir_ / "hive" / name, "half");
  host::atomicWrite(f, "REGEDIT4\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "hive" / dead));
  for (const auto& name : {live, other, odd}) EXPECT_TRUE(std::filesystem::exists(dir_ / "hive" / name)) << name;
  EXPECT_EQ(host::readFile(f), "REGEDIT4\n");
}

TEST_F(FilesTest, FullDiskKeepsTheOldFileAndReportsIt) {
  auto f = dir_ / "hive";
  host::atomicWrite(f, "old content");
  // A child with a tiny file size limit stands in for a full disk.
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim = {16, 16};
    ::setrlimit(RLIMIT_FSIZE, &lim);
    try {
      host::atomicWrite(f, std::string(4096, 'x'));
    } catch (const host::FileError& e) {
      std::string what = e.what();
      bool clear = e.diskFull() && what.find(f.string()) != std::string::npos && what.find("disk") != std::string::npos;
      ::_exit(clear ? 0 : 3);
    }
    ::_exit(2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no error raised, 3: unclear error";
  EXPECT_EQ(host::readFile(f), "old content");
  EXPECT_EQ(countEntries(dir_), 1) << "the temporary file must be removed";
}

TEST_F(FilesTest, WriteIntoAMissingFolderFailsWithTheFileName) {
  try {
    host::atomicWrite(dir_ / "nowhere" / "f", "x");
    FAIL() << "no error";
  } catch (const host::FileError& e) {
    EXPECT_NE(std::string(e.what()).find("nowhere"), std::string::npos);
  }
}

TEST_F(FilesTest, ReadFileIfExistsTellsAMissingFile) {
  std::string out = "stale";
  EXPECT_FALSE(host::readFileIfExists(dir_ / "missing", out));
  EXPECT_EQ(out, "");
  EXPECT_THROW(host::readFile(dir_ / "missing"), host::FileError);
}

// A FIFO or folder in a file's place is reported at once (in a child with an alarm, so that a
// read that waits for a writer fails the test instead of hanging it).
TEST_F(FilesTest, OnlyRegularFilesAreRead) {
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  std::filesystem::create_directories(dir_ / "folder");
  for (const char* name : {"fifo", "folder"}) {
    const auto path = dir_ / name;
    pid_t child = ::fork();
    if (child == 0) {
      ::alarm(5);
      try {
        host::readFile(path);
      } catch (const host::FileError& e) {
        ::_exit(std::string(e.what()).find("not a regular file") != std::string::npos ? 0 : 2);
      }
      ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << " status " << status;
  }
}

TEST_F(FilesTest, LockExcludesAnotherProcessUntilReleased) {
  auto lockFile = host::lockPathFor(dir_ / "data");
  EXPECT_EQ(lockFile.filename(), "data.lock");
  int toParent[2], toChild[2];
  ASSERT_EQ(::pipe(toParent), 0);
  ASSERT_EQ(::pipe(toChild), 0);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    {
      host::FileLock lock(lockFile);
      char c = 'L';
      if (::write(toParent[1], &c, 1) != 1) ::_exit(2);
      if (::read(toChild[0], &c, 1) != 1) ::_exit(2);
    }
    ::_exit(0);
  }
  char c;
  ASSERT_EQ(::read(toParent[0], &c, 1), 1);
  int fd = ::open(lockFile.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0) << "the child holds the lock";
  EXPECT_EQ(errno, EWOULDBLOCK);
  ASSERT_EQ(::write(toChild[1], "r", 1), 1);
  {
    host::FileLock mine(lockFile);  // blocks until the child lets go
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ::close(fd);
  for (int p : {toParent[0], toParent[1], toChild[0], toChild[1]}) ::close(p);
}

TEST_F(FilesTest, StampChangesWithEveryAtomicWrite) {
  auto f = dir_ / "f";
  EXPECT_FALSE(host::stampOf(f).exists);
  host::atomicWrite(f, "same");
  host::FileStamp a = host::stampOf(f);
  host::atomicWrite(f, "same");
  EXPECT_NE(a, host::stampOf(f));
}

}  // namespace
