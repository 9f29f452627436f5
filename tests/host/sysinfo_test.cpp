// Version, names and system folders as host.ini describes the PC.
#include <cstring>

#include "host_fixture.h"
#include "win32/kernel32.h"
#include "win32/sysinfo.h"

namespace {

class SysinfoTest : public HostRootTest {};

struct VersionCase {
  host::WindowsVersion version;
  DWORD major, minor, build, platform;
  const char* systemDirectory;
};

TEST_F(SysinfoTest, GetVersionExAReportsTheSeededVersion) {
  const VersionCase cases[] = {
      {host::WindowsVersion::Win95, 4, 0, 0x040003B6, 1, "C:\\WINDOWS\\SYSTEM"},
      {host::WindowsVersion::Win98, 4, 10, 0x040A07CE, 1, "C:\\WINDOWS\\SYSTEM"},
      {host::WindowsVersion::WinMe, 4, 90, 0x045A0BB8, 1, "C:\\WINDOWS\\SYSTEM"},
      {host::WindowsVersion::NT4, 4, 0, 1381, 2, "C:\\WINDOWS\\system32"},
      {host::WindowsVersion::Win2000, 5, 0, 2195, 2, "C:\\WINDOWS\\system32"},
      {host::WindowsVersion::WinXP, 5, 1, 2600, 2, "C:\\WINDOWS\\system32"},
  };
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(host::windowsVersionName(c.version));
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    seed(c.version);
    OSVERSIONINFOA info;
    std::memset(&info, 0xAB, sizeof info);
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(info.dwMajorVersion, c.major);
    EXPECT_EQ(info.dwMinorVersion, c.minor);
    EXPECT_EQ(info.dwBuildNumber, c.build);
    EXPECT_EQ(info.dwPlatformId, c.platform);
    EXPECT_LT(std::strlen(info.szCSDVersion), sizeof info.szCSDVersion);
    char dir[MAX_PATH];
    UINT n = GetSystemDirectoryA(dir, sizeof dir);
    EXPECT_EQ(n, std::strlen(c.systemDirectory));
    EXPECT_STREQ(dir, c.systemDirectory);
    std::filesystem::path hostDir = root_ / "c" / "windows" / (c.platform == 2 ? "system32" : "system");
    EXPECT_TRUE(std::filesystem::is_directory(hostDir)) << hostDir;
  }
}

TEST_F(SysinfoTest, GetVersionExAChecksTheRecordSize) {
  seed(host::WindowsVersion::WinXP);
  OSVERSIONINFOEXA ex{};
  ex.dwOSVersionInfoSize = sizeof ex;
  ASSERT_TRUE(GetVersionExA(reinterpret_cast<LPOSVERSIONINFOA>(&ex)));
  EXPECT_EQ(ex.wServicePackMajor, 2);
  EXPECT_STREQ(ex.szCSDVersion, "Service Pack 2");
  EXPECT_EQ(ex.wProductType, VER_NT_WORKSTATION);
  OSVERSIONINFOA info{};
  for (DWORD bad : {DWORD{0}, DWORD{147}, DWORD{149}, DWORD{200}}) {
    info.dwOSVersionInfoSize = bad;
    SetLastError(0);
    EXPECT_FALSE(GetVersionExA(&info)) << bad;
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER) << bad;
  }
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
  seed(host::WindowsVersion::Win98);
  ex.dwOSVersionInfoSize = sizeof ex;
  EXPECT_FALSE(GetVersionExA(reinterpret_cast<LPOSVERSIONINFOA>(&ex))) << "Windows 9x knows only the short record";
}

TEST_F(SysinfoTest, VersionFollowsHandEditedHostIni) {
  seed(host::WindowsVersion::WinXP);
  host::iniSet("windows", "Minor", "2");
  host::iniSet("windows", "CSDVersion", "");
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(info.dwMinorVersion, 2u);
  EXPECT_STREQ(info.szCSDVersion, "");
}

TEST_F(SysinfoTest, AVersionNumberTooLargeIsBadNotAnotherVersion) {
  seed(host::WindowsVersion::WinXP);
  host::iniSet("windows", "Major", "99999999999999999999");
  testing::internal::CaptureStderr();
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(host::currentWindowsVersion(), host::WindowsVersion::WinXP) << "not NT 4.0";
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(info.dwMajorVersion, 5u);
  EXPECT_NE(said.find("host.ini: [windows] Major=99999999999999999999 is not a number"), std::string::npos) << said;
}

// The two name functions differ in the error and in what the size means on success.
TEST_F(SysinfoTest, NameFunctionsFollowTheirTwoCallRules) {
  seed(host::WindowsVersion::WinXP);
  host::iniSet("machine", "ComputerName", "PC42");
  host::iniSet("machine", "UserName", "alice");
  struct Case {
    const char* fn;
    BOOL (*call)(LPSTR, LPDWORD);
    DWORD tooSmallError;
    DWORD sizeOnSuccess;
    const char* text;
  };
  const Case cases[] = {{"GetComputerNameA", GetComputerNameA, ERROR_BUFFER_OVERFLOW, 4, "PC42"},
                        {"GetUserNameA", GetUserNameA, ERROR_INSUFFICIENT_BUFFER, 6, "alice"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fn);
    char buf[32];
    DWORD size = static_cast<DWORD>(std::strlen(c.text));  // one short: no room for the zero
    SetLastError(0);
    EXPECT_FALSE(c.call(buf, &size));
    EXPECT_EQ(GetLastError(), c.tooSmallError);
    EXPECT_EQ(size, std::strlen(c.text) + 1);
    size = sizeof buf;
    ASSERT_TRUE(c.call(buf, &size));
    EXPECT_STREQ(buf, c.text);
    EXPECT_EQ(size, c.sizeOnSuccess);
    win32::faults::fail(c.fn, ERROR_ACCESS_DENIED);
    size = sizeof buf;
    EXPECT_FALSE(c.call(buf, &size));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  }
}

TEST_F(SysinfoTest, A32ByteUserNameDoesNotFitA32ByteBuffer) {
  seed(host::WindowsVersion::Win98);
  host::iniSet("machine", "UserName", std::string(32, 'u'));
  char buf[32];
  DWORD size = 32;
  EXPECT_FALSE(GetUserNameA(buf, &size));
  EXPECT_EQ(size, 33u);
}

TEST_F(SysinfoTest, FolderFunctionsReturnTheNeededSizeWhenTooSmall) {
  seed(host::WindowsVersion::WinXP);
  char buf[MAX_PATH];
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(GetSystemDirectoryA(buf, 19), 20u) << "\"C:\\WINDOWS\\system32\" is 19 characters";
  EXPECT_EQ(buf[0], '#');
  EXPECT_EQ(GetSystemDirectoryA(nullptr, 0), 20u);
  EXPECT_EQ(GetSystemDirectoryA(buf, 20), 19u);
  EXPECT_EQ(GetWindowsDirectoryA(buf, sizeof buf), 10u);
  EXPECT_STREQ(buf, "C:\\WINDOWS");
  win32::faults::fail("GetSystemDirectoryA", ERROR_ACCESS_DENIED);
  EXPECT_EQ(GetSystemDirectoryA(buf, sizeof buf), 0u);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  win32::faults::fail("GetVersionExA", ERROR_ACCESS_DENIED);
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  EXPECT_FALSE(GetVersionExA(&info));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

}  // namespace
