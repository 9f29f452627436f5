// kernel32 and advapi32 facts about the PC: version, computer and user name, system folders.
// All read host.ini of the simulated PC; failures set the last error (GetLastError).
#pragma once

#include <cstddef>

#include "win32/kernel32.h"
#include "win32/types.h"

constexpr DWORD VER_PLATFORM_WIN32s = 0;
constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr DWORD VER_PLATFORM_WIN32_NT = 2;
constexpr BYTE VER_NT_WORKSTATION = 1;

struct OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
};
using LPOSVERSIONINFOA = OSVERSIONINFOA*;

struct OSVERSIONINFOEXA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
};
using LPOSVERSIONINFOEXA = OSVERSIONINFOEXA*;

static_assert(sizeof(OSVERSIONINFOA) == 148, "OSVERSIONINFOA is 148 bytes");
static_assert(offsetof(OSVERSIONINFOA, dwMajorVersion) == 4);
static_assert(offsetof(OSVERSIONINFOA, dwMinorVersion) == 8);
static_assert(offsetof(OSVERSIONINFOA, dwBuildNumber) == 12);
static_assert(offsetof(OSVERSIONINFOA, dwPlatformId) == 16);
static_assert(offsetof(OSVERSIONINFOA, szCSDVersion) == 20);
static_assert(sizeof(OSVERSIONINFOEXA) == 156, "OSVERSIONINFOEXA is 156 bytes");
static_assert(offsetof(OSVERSIONINFOEXA, wServicePackMajor) == 148);
static_assert(offsetof(OSVERSIONINFOEXA, wSuiteMask) == 152);
static_assert(offsetof(OSVERSIONINFOEXA, wProductType) == 154);

constexpr DWORD MAX_COMPUTERNAME_LENGTH = 15;

// dwOSVersionInfoSize must be 148, or 156 for the EX record on the NT family (Windows 9x does
// not know the EX record); otherwise ERROR_INSUFFICIENT_BUFFER. On Windows 9x the high word
// of dwBuildNumber holds the major and minor version, as those systems report it.
BOOL WINAPI GetVersionExA(LPOSVERSIONINFOA info);

// size: in, the buffer's characters; out, the name's length (without the zero) on success,
// or the size needed including the zero with ERROR_BUFFER_OVERFLOW.
BOOL WINAPI GetComputerNameA(LPSTR buffer, LPDWORD size);
// size: in, the buffer's characters; out, the characters copied including the zero on
// success, or the size needed including the zero with ERROR_INSUFFICIENT_BUFFER.
BOOL WINAPI GetUserNameA(LPSTR buffer, LPDWORD size);

// "C:\WINDOWS\system32" on the NT family, "C:\WINDOWS\SYSTEM" on Windows 9x. Returns the length
// copied (without the zero), or, when `size` is too small, the size needed including the zero
// (nothing copied); 0 on failure.
UINT WINAPI GetSystemDirectoryA(LPSTR buffer, UINT size);
// "C:\WINDOWS", with GetSystemDirectoryA's size rules.
UINT WINAPI GetWindowsDirectoryA(LPSTR buffer, UINT size);
