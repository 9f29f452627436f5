// The version resource: the program's own version, module files' declared versions, and
// the two-call reading.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "net_fixture.h"
#include "win32/kernel32.h"
#include "win32/modules.h"
#include "win32/modules_host.h"
#include "win32/version.h"

static_assert(offsetof(VS_FIXEDFILEINFO, dwFileVersionMS) == 8 && offsetof(VS_FIXEDFILEINFO, dwFileVersionLS) == 12 &&
                  offsetof(VS_FIXEDFILEINFO, dwFileType) == 36,
              "VS_FIXEDFILEINFO fields");

class VersionTest : public NetRootTest {
 protected:
  void TearDown() override {
    win32::clearOwnVersion();
    NetRootTest::TearDown();
  }
  // Reads the fixed part the way the About box does; false when a step fails.
  bool readFixed(const char* file, VS_FIXEDFILEINFO& out) {
    DWORD handle = 7;
    DWORD size = GetFileVersionInfoSizeA(file, &handle);
    EXPECT_EQ(handle, 0u);
    if (!size) return false;
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoA(file, 0, size, block.data())) return false;
    LPVOID p = nullptr;
    UINT len = 0;
    if (!VerQueryValueA(block.data(), "\\", &p, &len)) return false;
    EXPECT_EQ(len, sizeof(VS_FIXEDFILEINFO));
    std::memcpy(&out, p, sizeof out);
    return true;
  }
};

TEST_F(VersionTest, OwnFileCarriesTheRegisteredVersion) {
  win32::setProgramName("Tunvia");
  win32::setOwnVersion(1, 0, 0, 2);
  char own[MAX_PATH];
  GetModuleFileNameA(nullptr, own, MAX_PATH);
  VS_FIXEDFILEINFO f;
  ASSERT_TRUE(readFixed(own, f));
  EXPECT_EQ(f.dwSignature, VS_FFI_SIGNATURE);
  EXPECT_EQ(f.dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(f.dwFileVersionLS, 0x00000002u);
  EXPECT_EQ(f.dwFileType, VFT_APP);
  // The same file named in another case.
  EXPECT_GT(GetFileVersionInfoSizeA("c:\\program files\\tavo\\tunvia\\TUNVIA.EXE", nullptr), 0u);
}

#ifdef SIMHOST_PROJECT_VERSION
// Runs a built program (no shell) on this test's root; what it printed.
std::string runProgram(const std::string& name) {
  std::string exe = std::string(SIMHOST_BUILD_DIR) + "/tests/win32/" + name;
  int fds[2];
  if (::pipe(fds) != 0) return "pipe failed";
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], 1);
    ::close(fds[0]);
    ::execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  std::string out;
  char buf[512];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return out;
}

TEST_F(VersionTest, EachProgramCarriesTheVersionItsBuildGivesIt) {
  EXPECT_EQ(runProgram("version_probe"),
            "C:\\Program Files\\Tavo\\version_probe\\version_probe.exe 3.4.5.6\n");
  // No version on the target: the project's, with its missing parts 0.
  std::string version = SIMHOST_PROJECT_VERSION;
  while (std::count(version.begin(), version.end(), '.') < 3) version += ".0";
  EXPECT_EQ(runProgram("version_probe_default"),
            "C:\\Program Files\\Tavo\\version_probe_default\\version_probe_default.exe " + version + "\n");
}
#endif

TEST_F(VersionTest, FilesWithAndWithoutVersion) {
  win32::setProgramName("Tunvia");
  put("mods/v.dll", "SIMHOST-MODULE 1\nversion 2.3.4.5\n");
  put("mods/bad.dll", "SIMHOST-MODULE 1\nversion x\n");
  put("mods/plain.txt", "hello");
  struct Case {
    const char* file;
    DWORD error;  // 0: has a version
  } cases[] = {
      {"C:\\mods\\v.dll", 0},
      {"C:\\Program Files\\Tavo\\Perlinde\\zavimon.dl_", 0},
      {"C:\\mods\\plain.txt", ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"C:\\Program Files\\Tavo\\Tunvia\\Tunvia.exe", ERROR_RESOURCE_TYPE_NOT_FOUND},  // none registered
      {"C:\\mods\\missing.dll", ERROR_FILE_NOT_FOUND},
      {"C:\\mods\\bad.dll", ERROR_BAD_FORMAT},
      {"D:\\x.dll", ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    DWORD size = GetFileVersionInfoSizeA(c.file, nullptr);
    if (c.error) {
      EXPECT_EQ(size, 0u) << c.file;
      EXPECT_EQ(GetLastError(), c.error) << c.file;
    } else {
      EXPECT_GT(size, sizeof(VS_FIXEDFILEINFO)) << c.file;
    }
  }
  VS_FIXEDFILEINFO f;
  ASSERT_TRUE(readFixed("C:\\mods\\v.dll", f));
  EXPECT_EQ(f.dwFileVersionMS, 0x00020003u);
  EXPECT_EQ(f.dwFileVersionLS, 0x00040005u);
  EXPECT_EQ(f.dwFileType, VFT_DLL);
}

TEST_F(VersionTest, ReadErrors) {
  put("mods/v.dll", "SIMHOST-MODULE 1\nversion 1.0.0.22\n");
  DWORD size = GetFileVersionInfoSizeA("C:\\mods\\v.dll", nullptr);
  ASSERT_GT(size, 0u);
  std::vector<BYTE> block(size);
  EXPECT_FALSE(GetFileVersionInfoA("C:\\mods\\v.dll", 0, size - 1, block.data()));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_FALSE(GetFileVersionInfoA("C:\\mods\\v.dll", 0, size, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  ASSERT_TRUE(GetFileVersionInfoA("C:\\mods\\v.dll", 0, size, block.data()));
  LPVOID p;
  UINT len;
  EXPECT_FALSE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904E4\\FileVersion", &p, &len));
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
  std::vector<BYTE> junk(size, 0);
  EXPECT_FALSE(VerQueryValueA(junk.data(), "\\", &p, &len));
  for (const char* fn : {"GetFileVersionInfoSizeA", "GetFileVersionInfoA", "VerQueryValueA"}) {
    win32::faults::fail(fn, ERROR_ACCESS_DENIED);
  }
  EXPECT_EQ(GetFileVersionInfoSizeA("C:\\mods\\v.dll", nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(GetFileVersionInfoA("C:\\mods\\v.dll", 0, size, block.data()));
  EXPECT_FALSE(VerQueryValueA(block.data(), "\\", &p, &len));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}
