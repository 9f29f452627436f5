// The C: drive: path mapping, the paths that must fail, and the file calls' error codes.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "net_fixture.h"
#include "win32/files.h"
#include "win32/kernel32.h"
#include "win32/modules.h"
#include "win32/modules_host.h"
#include "win32/version.h"

namespace fs = std::filesystem;
using host::drive::PathError;

class DriveTest : public NetRootTest {};

TEST_F(DriveTest, WindowsPathsMapOntoTheDriveIgnoringCase) {
  put("Program Files/Tavo/Perlinde/zz.txt", "x");
  struct Case {
    const char* path;
    const char* windows;
    const char* host;  // below the drive
  } cases[] = {
      {"C:\\Program Files\\Tavo\\Perlinde\\zz.txt", "C:\\Program Files\\Tavo\\Perlinde\\zz.txt",
       "Program Files/Tavo/Perlinde/zz.txt"},
      {"c:/PROGRAM FILES/tavo/PERLINDE/ZZ.TXT", "C:\\Program Files\\Tavo\\Perlinde\\zz.txt",
       "Program Files/Tavo/Perlinde/zz.txt"},
      {"\\Program Files\\Tavo", "C:\\Program Files\\Tavo", "Program Files/Tavo"},
      {"program files\\tavo\\New Name", "C:\\Program Files\\Tavo\\New Name", "Program Files/Tavo/New Name"},
      {"C:Program Files", "C:\\Program Files", "Program Files"},
      {"C:\\a\\.\\b\\..\\c", "C:\\a\\c", "a/c"},
      {"C:\\..\\..\\Program Files", "C:\\Program Files", "Program Files"},  // clamped at the root
      {"C:\\name. .", "C:\\name", "name"},
      {"C:\\", "C:\\", ""},
  };
  for (const Case& c : cases) {
    host::drive::Resolved r = host::drive::resolve(c.path);
    ASSERT_TRUE(r.ok()) << c.path;
    EXPECT_EQ(r.windows, c.windows) << c.path;
    fs::path expected = *c.host ? drive() / c.host : drive();
    EXPECT_EQ(fs::path(r.host).lexically_normal(), expected.lexically_normal()) << c.path;
  }
}

TEST_F(DriveTest, PathsThatMustFail) {
  fs::create_directories(dir_ / "outside");
  std::ofstream(dir_ / "outside" / "secret") << "s";
  fs::create_directories(drive() / "links");
  fs::create_directory_symlink(dir_ / "outside", drive() / "links" / "out");
  fs::create_symlink(dir_ / "outside" / "secret", drive() / "links" / "secretfile");
  fs::create_directories(drive() / "inside" / "system32");
  fs::create_directory_symlink(drive() / "inside", drive() / "links" / "win");  // stays inside
  struct Case {
    const char* path;
    PathError error;
  } cases[] = {
      {"D:\\file", PathError::PathNotFound},
      {"z:/x", PathError::PathNotFound},
      {"\\\\server\\share\\file", PathError::PathNotFound},
      {"\\\\?\\C:\\file", PathError::PathNotFound},
      {"C:\\links\\out\\secret", PathError::AccessDenied},
      {"C:\\LINKS\\OUT", PathError::AccessDenied},
      {"C:\\links\\secretfile", PathError::AccessDenied},
      {"C:\\a<b", PathError::InvalidName},
      {"C:\\a|b", PathError::InvalidName},
      {"C:\\file:stream", PathError::InvalidName},
      {"C:\\a\x01", PathError::InvalidName},
      {"C:\\links\\win\\system32", PathError::None},
      {"C:\\..\\..\\..\\outside", PathError::None},  // lexical: lands on C:\outside
  };
  for (const Case& c : cases) {
    host::drive::Resolved r = host::drive::resolve(c.path);
    EXPECT_EQ(r.error, c.error) << c.path;
    if (r.ok()) {
      EXPECT_EQ(fs::path(r.host).string().rfind(drive().string(), 0), 0u) << c.path;
    }
  }
  // The calls report the mapping's errors.
  EXPECT_EQ(GetFileAttributesA("C:\\links\\out\\secret"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(GetFileAttributesA("D:\\x"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_FALSE(CopyFileA("C:\\links\\secretfile", "C:\\copy", FALSE));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(fs::exists(drive() / "copy"));
}

// A FIFO, socket or folder is no file: every call that reads one fails at once. Each call runs
// in a child with an alarm, so that a call that waits for a writer fails the test, not hangs it.
TEST_F(DriveTest, OnlyRegularFilesAreOpened) {
  fs::create_directories(drive() / "mods");
  ASSERT_EQ(::mkfifo((drive() / "mods" / "pipe.dll").c_str(), 0600), 0);
  struct Call {
    const char* name;
    bool (*failsWithAccessDenied)();
  } calls[] = {
      {"LoadLibraryA", [] { return !LoadLibraryA("C:\\mods\\pipe.dll") && GetLastError() == ERROR_ACCESS_DENIED; }},
      {"GetFileVersionInfoSizeA",
       [] { return GetFileVersionInfoSizeA("C:\\mods\\pipe.dll", nullptr) == 0 && GetLastError() == ERROR_ACCESS_DENIED; }},
      {"CopyFileA",
       [] { return !CopyFileA("C:\\mods\\pipe.dll", "C:\\mods\\copy.dll", FALSE) && GetLastError() == ERROR_ACCESS_DENIED; }},
      {"CopyFileA of a folder", [] { return !CopyFileA("C:\\mods", "C:\\copy", FALSE) && GetLastError() == ERROR_ACCESS_DENIED; }},
  };
  for (const Call& c : calls) {
    pid_t child = ::fork();
    if (child == 0) {
      ::alarm(5);
      ::_exit(c.failsWithAccessDenied() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << c.name << " never returned";
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0) << c.name;
    }
  }
  EXPECT_FALSE(fs::exists(drive() / "mods" / "copy.dll"));
}

// Links on the drive still work when they stay on it, relative or absolute, at any place of the
// path; one that leaves the drive fails whichever call meets it.
TEST_F(DriveTest, CallsFollowLinksOnlyWhileTheyStayOnTheDrive) {
  put("real/sub/m.dll", "SIMHOST-MODULE 1\nversion 1.2.3.4\n");
  fs::create_directories(dir_ / "outside");
  std::ofstream(dir_ / "outside" / "m.dll") << "SIMHOST-MODULE 1\nversion 9.9.9.9\n";
  fs::create_directories(drive() / "links");
  fs::create_directory_symlink("../real", drive() / "links" / "rel");
  fs::create_directory_symlink(drive() / "real" / "sub", drive() / "links" / "abs");
  fs::create_symlink("../real/sub/m.dll", drive() / "links" / "file.dll");
  fs::create_symlink(dir_ / "outside" / "m.dll", drive() / "links" / "away.dll");
  fs::create_symlink("../../../outside/m.dll", drive() / "links" / "upaway.dll");
  for (const char* ok : {"C:\\links\\rel\\sub\\m.dll", "C:\\links\\abs\\m.dll", "C:\\links\\file.dll"}) {
    EXPECT_GT(GetFileVersionInfoSizeA(ok, nullptr), 0u) << ok;
    EXPECT_TRUE(CopyFileA(ok, "C:\\copied.dll", FALSE)) << ok;
    EXPECT_EQ(read("copied.dll"), read("real/sub/m.dll")) << ok;
  }
  for (const char* away : {"C:\\links\\away.dll", "C:\\links\\upaway.dll"}) {
    SetLastError(0);
    EXPECT_EQ(GetFileVersionInfoSizeA(away, nullptr), 0u) << away;
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << away;
    EXPECT_FALSE(CopyFileA(away, "C:\\stolen.dll", FALSE)) << away;
  }
  EXPECT_FALSE(fs::exists(drive() / "stolen.dll"));
  EXPECT_TRUE(DeleteFileA("C:\\links\\abs\\m.dll"));
  EXPECT_FALSE(fs::exists(drive() / "real" / "sub" / "m.dll"));
}

TEST_F(DriveTest, CopyFileARemovesTheTemporaryFilesOfKilledCopies) {
  put("src/a.dll", "new");
  fs::create_directories(drive() / "dst");
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string dead = ".a.dll.copy-" + std::to_string(gone) + "-0";
  const std::string live = ".a.dll.copy-" + std::to_string(::getpid()) + "-77";
  for (const auto& n : {dead, live}) put("dst/" + n, "half");
  ASSERT_TRUE(CopyFileA("C:\\src\\a.dll", "C:\\dst\\a.dll", FALSE));
  EXPECT_EQ(read("dst/a.dll"), "new");
  EXPECT_FALSE(fs::exists(drive() / "dst" / dead));
  EXPECT_TRUE(fs::exists(drive() / "dst" / live));
}

// A file swapped for a link off the drive while calls read it: no read ever lands outside.
TEST_F(DriveTest, ALinkSwappedInDuringACallNeverLeadsOffTheDrive) {
  put("mods/inside.dll", "SIMHOST-MODULE 1\nversion 1.0.0.1\n");
  fs::create_directories(dir_ / "outside");
  std::ofstream(dir_ / "outside" / "m.dll") << "SIMHOST-MODULE 1\nversion 6.6.6.6\n";
  const fs::path target = drive() / "mods" / "m.dll";
  const fs::path asFile = drive() / "mods" / ".file", asLink = drive() / "mods" / ".link";
  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    while (!stop) {
      fs::copy_file(drive() / "mods" / "inside.dll", asFile, fs::copy_options::overwrite_existing);
      std::error_code ec;
      fs::remove(asLink, ec);
      fs::create_symlink(dir_ / "outside" / "m.dll", asLink);
      ::rename(asFile.c_str(), target.c_str());
      ::rename(asLink.c_str(), target.c_str());
    }
  });
  int outside = 0;
  for (int i = 0; i < 20000; ++i) {
    win32::ModuleFileInfo info;
    if (win32::readModuleFile("C:\\mods\\m.dll", info) == 0 && info.versionMS && *info.versionMS == 0x00060006u)
      ++outside;
  }
  stop = true;
  swapper.join();
  EXPECT_EQ(outside, 0);
}

TEST_F(DriveTest, SystemFolderFollowsTheWindowsFamily) {
  EXPECT_EQ(host::drive::systemDirectory(), "C:\\WINDOWS\\system32");
  host::iniSet("windows", "PlatformId", "1");
  EXPECT_EQ(host::drive::systemDirectory(), "C:\\WINDOWS\\SYSTEM");
}

TEST_F(DriveTest, SeedLaysOutTheFoldersAndMonitorFiles) {
  for (const char* p : {"C:\\WINDOWS\\system32", "C:\\Program Files\\Tavo\\Pravon", "C:\\Program Files\\Tavo\\Tunvia"}) {
    EXPECT_EQ(GetFileAttributesA(p), FILE_ATTRIBUTE_DIRECTORY) << p;
  }
  for (const char* p : {"C:\\Program Files\\Tavo\\Perlinde\\zavimon.dl_", "C:\\Program Files\\Tavo\\Perlinde\\zaviui.dl_",
                        "C:\\Program Files\\Tavo\\Perlinde\\lanmon.dl_", "C:\\Program Files\\Tavo\\Tunvia\\Tunvia.chm"}) {
    EXPECT_EQ(GetFileAttributesA(p), FILE_ATTRIBUTE_ARCHIVE) << p;
  }
}

TEST_F(DriveTest, FileAttributesErrors) {
  put("dir/file", "x");
  struct Case {
    const char* path;
    DWORD result, error;
  } cases[] = {
      {"C:\\dir\\file", FILE_ATTRIBUTE_ARCHIVE, 0},
      {"C:\\DIR", FILE_ATTRIBUTE_DIRECTORY, 0},
      {"C:\\dir\\missing", INVALID_FILE_ATTRIBUTES, ERROR_FILE_NOT_FOUND},
      {"C:\\nodir\\missing", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
      {"C:\\dir\\file\\below", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
      {"", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(GetFileAttributesA(c.path), c.result) << c.path;
    if (c.error) {
      EXPECT_EQ(GetLastError(), c.error) << c.path;
    }
  }
}

TEST_F(DriveTest, CopyFileCases) {
  put("src/a.dl_", "new content");
  put("dst/a.dll", "old content");
  fs::create_directories(drive() / "dst" / "adir");
  struct Case {
    const char* from;
    const char* to;
    BOOL failIfExists;
    BOOL ok;
    DWORD error;
    const char* after;  // content of the target afterwards (nullptr: must not exist)
  } cases[] = {
      {"C:\\src\\a.dl_", "C:\\dst\\a.dll", TRUE, FALSE, ERROR_FILE_EXISTS, "old content"},
      {"C:\\src\\missing", "C:\\dst\\b.dll", FALSE, FALSE, ERROR_FILE_NOT_FOUND, nullptr},
      {"C:\\nosrc\\missing", "C:\\dst\\b.dll", FALSE, FALSE, ERROR_PATH_NOT_FOUND, nullptr},
      {"C:\\src\\a.dl_", "C:\\nodst\\b.dll", FALSE, FALSE, ERROR_PATH_NOT_FOUND, nullptr},
      {"C:\\src", "C:\\dst\\b.dll", FALSE, FALSE, ERROR_ACCESS_DENIED, nullptr},
      {"C:\\src\\a.dl_", "C:\\dst\\adir", FALSE, FALSE, ERROR_ACCESS_DENIED, nullptr},
      {"C:\\src\\a.dl_", "C:\\src\\A.DL_", FALSE, FALSE, ERROR_SHARING_VIOLATION, "new content"},
      {"C:\\src\\a.dl_", "C:\\dst\\a.dll", FALSE, TRUE, 0, "new content"},
      {"C:\\src\\a.dl_", "C:\\dst\\c.dll", TRUE, TRUE, 0, "new content"},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(CopyFileA(c.from, c.to, c.failIfExists), c.ok) << c.from << " -> " << c.to;
    if (!c.ok) {
      EXPECT_EQ(GetLastError(), c.error) << c.from << " -> " << c.to;
    }
    host::drive::Resolved r = host::drive::resolve(c.to);
    if (c.after) {
      if (!fs::is_directory(r.host)) {
        EXPECT_EQ(read(fs::relative(r.host, drive())), c.after) << c.to;
      }
    } else if (r.ok() && !fs::is_directory(r.host)) {
      EXPECT_FALSE(fs::exists(r.host)) << c.to;
    }
  }
  // No temporary file is left beside the targets.
  for (const auto& e : fs::directory_iterator(drive() / "dst")) {
    EXPECT_EQ(e.path().filename().string().find(".copy-"), std::string::npos) << e.path();
  }
}

TEST_F(DriveTest, FullDiskLeavesTheTargetUntouched) {
  std::string big(200 * 1024, 'n');
  put("src/big.dl_", big);
  put("dst/big.dll", "old");
  win32::faults::fail("CopyFileA:write", ERROR_DISK_FULL, 1);
  EXPECT_FALSE(CopyFileA("C:\\src\\big.dl_", "C:\\dst\\big.dll", FALSE));
  EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
  EXPECT_EQ(read("dst/big.dll"), "old");
  int files = 0;
  for (const auto& e : fs::directory_iterator(drive() / "dst")) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
  EXPECT_TRUE(CopyFileA("C:\\src\\big.dl_", "C:\\dst\\big.dll", FALSE));
  EXPECT_EQ(read("dst/big.dll"), big);
}

TEST_F(DriveTest, LoadedModuleCannotBeReplacedOrDeleted) {
  put("WINDOWS/system32/zavimon.dll", "SIMHOST-MODULE 1\n");
  put("src/zavimon.dl_", "SIMHOST-MODULE 1\nversion 1.0.0.1\n");
  HMODULE m = LoadLibraryA("C:\\WINDOWS\\system32\\zavimon.dll");
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(CopyFileA("C:\\src\\zavimon.dl_", "C:\\WINDOWS\\system32\\zavimon.dll", FALSE));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_FALSE(DeleteFileA("C:\\WINDOWS\\system32\\zavimon.dll"));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  ASSERT_TRUE(FreeLibrary(m));
  EXPECT_TRUE(CopyFileA("C:\\src\\zavimon.dl_", "C:\\WINDOWS\\system32\\zavimon.dll", FALSE));
  EXPECT_TRUE(DeleteFileA("C:\\WINDOWS\\system32\\zavimon.dll"));
}

TEST_F(DriveTest, MoveRenamesAndReplacesOnlyWhenAsked) {
  put("WINDOWS/system32/zavimon.dl~", "new");
  put("WINDOWS/system32/zavimon.dll", "SIMHOST-MODULE 1\n");
  EXPECT_FALSE(MoveFileExA("C:\\WINDOWS\\system32\\zavimon.dl~", "C:\\WINDOWS\\system32\\zavimon.dll", 0));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_FALSE(MoveFileExA("C:\\WINDOWS\\system32\\nothing", "C:\\WINDOWS\\system32\\x", 0));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(MoveFileExA("C:\\WINDOWS\\system32\\zavimon.dl~", "C:\\missing\\zavimon.dll", 0));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  HMODULE m = LoadLibraryA("C:\\WINDOWS\\system32\\zavimon.dll");
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(MoveFileExA("C:\\WINDOWS\\system32\\zavimon.dl~", "C:\\WINDOWS\\system32\\zavimon.dll",
                           MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  ASSERT_TRUE(FreeLibrary(m));
  EXPECT_TRUE(MoveFileExA("C:\\WINDOWS\\system32\\zavimon.dl~", "C:\\WINDOWS\\system32\\zavimon.dll",
                          MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(read("WINDOWS/system32/zavimon.dll"), "new");
  EXPECT_FALSE(fs::exists(drive() / "WINDOWS/system32/zavimon.dl~"));
}

TEST_F(DriveTest, DirectoriesAndDeletes) {
  EXPECT_TRUE(CreateDirectoryA("C:\\New", nullptr));
  EXPECT_FALSE(CreateDirectoryA("C:\\new", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_FALSE(CreateDirectoryA("C:\\missing\\below", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_FALSE(DeleteFileA("C:\\new"));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(DeleteFileA("C:\\new\\nothing"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(DriveTest, ModuleFileNameTwoCall) {
  win32::setProgramName("Tunvia");
  const std::string path = "C:\\Program Files\\Tavo\\Tunvia\\Tunvia.exe";
  struct Case {
    DWORD size, result, error;
    std::string text;
  } cases[] = {
      {MAX_PATH, static_cast<DWORD>(path.size()), 0, path},
      {static_cast<DWORD>(path.size() + 1), static_cast<DWORD>(path.size()), 0, path},
      {static_cast<DWORD>(path.size()), static_cast<DWORD>(path.size()), ERROR_INSUFFICIENT_BUFFER,
       path.substr(0, path.size() - 1)},
      {4, 4, ERROR_INSUFFICIENT_BUFFER, "C:\\"},
  };
  for (const Case& c : cases) {
    char buf[MAX_PATH + 1];
    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameA(nullptr, buf, c.size), c.result) << c.size;
    EXPECT_EQ(GetLastError(), c.error) << c.size;
    EXPECT_EQ(std::string(buf), c.text) << c.size;
  }
  EXPECT_EQ(GetFileAttributesA(path.c_str()), FILE_ATTRIBUTE_ARCHIVE);  // the seed's program file
}

TEST_F(DriveTest, FaultsReachEveryFileCall) {
  put("f", "x");
  const DWORD code = ERROR_WRITE_FAULT;
  win32::faults::fail("GetFileAttributesA", code);
  EXPECT_EQ(GetFileAttributesA("C:\\f"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), code);
  win32::faults::fail("CopyFileA", code);
  EXPECT_FALSE(CopyFileA("C:\\f", "C:\\g", FALSE));
  EXPECT_EQ(GetLastError(), code);
  win32::faults::fail("DeleteFileA", code);
  EXPECT_FALSE(DeleteFileA("C:\\f"));
  EXPECT_EQ(GetLastError(), code);
  win32::faults::fail("CreateDirectoryA", code);
  EXPECT_FALSE(CreateDirectoryA("C:\\d", nullptr));
  EXPECT_EQ(GetLastError(), code);
  win32::faults::fail("GetModuleFileNameA", code);
  char buf[MAX_PATH];
  EXPECT_EQ(GetModuleFileNameA(nullptr, buf, MAX_PATH), 0u);
  EXPECT_EQ(GetLastError(), code);
}
