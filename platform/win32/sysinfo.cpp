#include "win32/sysinfo.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "host/drive.h"
#include "host/root.h"
#include "win32/buffers.h"
#include "win32/faults.h"

namespace {

using win32::faults::failNow;

// The size rules of GetSystemDirectoryA and GetWindowsDirectoryA.
UINT copyFolder(const std::string& text, LPSTR buffer, UINT size) {
  UINT len = static_cast<UINT>(text.size());
  return win32::copyTextIfFits(text, buffer, size) ? len : len + 1;
}

WORD servicePack(const std::string& csd) {
  unsigned n = 0;
  if (std::sscanf(csd.c_str(), "Service Pack %u", &n) == 1) return static_cast<WORD>(n);
  return 0;
}

}  // namespace

BOOL WINAPI GetVersionExA(LPOSVERSIONINFOA info) {
  if (failNow("GetVersionExA")) return FALSE;
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  host::WindowsVersionFacts def = host::windowsVersionFacts(host::WindowsVersion::WinXP);
  DWORD platform = static_cast<DWORD>(host::iniGetInt("windows", "PlatformId", static_cast<int>(def.platformId)));
  DWORD size = info->dwOSVersionInfoSize;
  bool ex = size == sizeof(OSVERSIONINFOEXA);
  if (size != sizeof(OSVERSIONINFOA) && !(ex && platform == VER_PLATFORM_WIN32_NT)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  DWORD major = static_cast<DWORD>(host::iniGetInt("windows", "Major", static_cast<int>(def.major)));
  DWORD minor = static_cast<DWORD>(host::iniGetInt("windows", "Minor", static_cast<int>(def.minor)));
  DWORD build = static_cast<DWORD>(host::iniGetInt("windows", "Build", static_cast<int>(def.build)));
  std::string csd = host::iniGet("windows", "CSDVersion", platform == VER_PLATFORM_WIN32_NT ? def.csd : "");
  std::memset(reinterpret_cast<char*>(info) + sizeof(DWORD), 0, size - sizeof(DWORD));
  info->dwMajorVersion = major;
  info->dwMinorVersion = minor;
  info->dwBuildNumber = platform == VER_PLATFORM_WIN32_WINDOWS
                            ? MAKELONG(static_cast<WORD>(build), static_cast<WORD>((major << 8) | (minor & 0xFF)))
                            : build;
  info->dwPlatformId = platform;
  win32::putField(info->szCSDVersion, csd);
  if (ex) {
    auto* x = reinterpret_cast<LPOSVERSIONINFOEXA>(info);
    x->wServicePackMajor = servicePack(csd);
    x->wProductType = VER_NT_WORKSTATION;
  }
  return TRUE;
}

BOOL WINAPI GetComputerNameA(LPSTR buffer, LPDWORD size) {
  if (failNow("GetComputerNameA")) return FALSE;
  // The computer name counts without its zero, the user name with it.
  return win32::copyTextOut(host::iniGet("machine", "ComputerName", "SIMPC"), buffer, size, ERROR_BUFFER_OVERFLOW, 0);
}

BOOL WINAPI GetUserNameA(LPSTR buffer, LPDWORD size) {
  if (failNow("GetUserNameA")) return FALSE;
  return win32::copyTextOut(host::iniGet("machine", "UserName", "User"), buffer, size, ERROR_INSUFFICIENT_BUFFER, 1);
}

UINT WINAPI GetSystemDirectoryA(LPSTR buffer, UINT size) {
  if (failNow("GetSystemDirectoryA")) return 0;
  return copyFolder(host::drive::systemDirectory(), buffer, size);
}

UINT WINAPI GetWindowsDirectoryA(LPSTR buffer, UINT size) {
  if (failNow("GetWindowsDirectoryA")) return 0;
  return copyFolder(host::drive::windowsDirectory(), buffer, size);
}
