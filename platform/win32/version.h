// Version information: the version resource of a file, as far as programs read it here
// (the root block "\" with its VS_FIXEDFILEINFO).
//
// Which files carry one: the program's own file (GetModuleFileNameA(NULL)) when the program
// registered its version with win32::setOwnVersion (win32/modules_host.h; every program built on
// simhost_entry does, from its build: platform/entry/own_version.cpp), and module files on the
// C: drive that declare "version A.B.C.D". Every other file has none: size 0 with
// ERROR_RESOURCE_TYPE_NOT_FOUND (1813). A missing file is ERROR_FILE_NOT_FOUND, a damaged
// module file ERROR_BAD_FORMAT.
#pragma once

#include "win32/types.h"

constexpr DWORD ERROR_RESOURCE_DATA_NOT_FOUND = 1812;
constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;

constexpr DWORD VS_FFI_SIGNATURE = 0xFEEF04BDu;
constexpr DWORD VS_FFI_STRUCVERSION = 0x00010000u;
constexpr DWORD VS_FFI_FILEFLAGSMASK = 0x0000003Fu;
constexpr DWORD VOS_NT_WINDOWS32 = 0x00040004u;
constexpr DWORD VOS__WINDOWS32 = 0x00000004u;
constexpr DWORD VFT_APP = 1;
constexpr DWORD VFT_DLL = 2;

struct VS_FIXEDFILEINFO {
  DWORD dwSignature;
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52, "VS_FIXEDFILEINFO is 52 bytes");

// The size of the file's version block (0 when it has none); *handle is set to 0.
DWORD WINAPI GetFileVersionInfoSizeA(LPCSTR fileName, LPDWORD handle);
// Copies the version block. A buffer smaller than the block: FALSE, ERROR_INSUFFICIENT_BUFFER.
BOOL WINAPI GetFileVersionInfoA(LPCSTR fileName, DWORD handle, DWORD len, LPVOID data);
// Only the root block "\" exists: *buffer points at the VS_FIXEDFILEINFO inside `block`,
// *len is 52. Any other sub-block: FALSE with ERROR_RESOURCE_TYPE_NOT_FOUND.
BOOL WINAPI VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* len);
