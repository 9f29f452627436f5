#include "win32/version.h"

#include <cstring>
#include <string>

#include "host/drive.h"
#include "win32/faults.h"
#include "win32/files.h"
#include "win32/files_host.h"
#include "win32/kernel32.h"
#include "win32/modules.h"
#include "win32/modules_host.h"

namespace {

// The block: a VS_VERSIONINFO header (length, value length, type, the key "VS_VERSION_INFO"
// in UTF-16, padding to 4 bytes) and the VS_FIXEDFILEINFO as its value; no children.
constexpr size_t kFixedOffset = 40;
constexpr size_t kBlockSize = kFixedOffset + sizeof(VS_FIXEDFILEINFO);
constexpr const char kKey[] = "VS_VERSION_INFO";

struct FileVersion {
  DWORD ms = 0, ls = 0;
  DWORD type = VFT_APP;
};

// 0 and the version, or the error of the file (ERROR_RESOURCE_TYPE_NOT_FOUND when it has none).
DWORD versionOf(LPCSTR fileName, FileVersion& v) {
  if (!fileName || !*fileName) return ERROR_INVALID_PARAMETER;
  host::drive::Resolved r = host::drive::resolve(fileName);
  if (!r.ok()) return win32::pathErrorCode(r.error);
  host::drive::Resolved own = host::drive::resolve(win32::ownModulePath());
  if (own.ok() && host::drive::sameName(own.windows, r.windows)) {
    WORD parts[4];
    if (!win32::ownVersion(parts)) return ERROR_RESOURCE_TYPE_NOT_FOUND;
    v.ms = MAKELONG(parts[1], parts[0]);
    v.ls = MAKELONG(parts[3], parts[2]);
    v.type = VFT_APP;
    return 0;
  }
  win32::ModuleFileInfo info;
  if (DWORD err = win32::readModuleFile(fileName, info)) return err;
  if (!info.versionMS) return ERROR_RESOURCE_TYPE_NOT_FOUND;
  v.ms = *info.versionMS;
  v.ls = *info.versionLS;
  v.type = VFT_DLL;
  return 0;
}

void buildBlock(const FileVersion& v, BYTE* out) {
  std::memset(out, 0, kBlockSize);
  WORD header[3] = {static_cast<WORD>(kBlockSize), static_cast<WORD>(sizeof(VS_FIXEDFILEINFO)), 0};
  std::memcpy(out, header, sizeof header);
  for (size_t i = 0; i < sizeof kKey; ++i) {
    WORD wc = static_cast<BYTE>(kKey[i]);
    std::memcpy(out + 6 + 2 * i, &wc, 2);
  }
  VS_FIXEDFILEINFO f;
  std::memset(&f, 0, sizeof f);
  f.dwSignature = VS_FFI_SIGNATURE;
  f.dwStrucVersion = VS_FFI_STRUCVERSION;
  f.dwFileVersionMS = f.dwProductVersionMS = v.ms;
  f.dwFileVersionLS = f.dwProductVersionLS = v.ls;
  f.dwFileFlagsMask = VS_FFI_FILEFLAGSMASK;
  f.dwFileOS = VOS_NT_WINDOWS32;
  f.dwFileType = v.type;
  std::memcpy(out + kFixedOffset, &f, sizeof f);
}

using win32::faults::failNow;

}  // namespace

DWORD WINAPI GetFileVersionInfoSizeA(LPCSTR fileName, LPDWORD handle) {
  if (handle) *handle = 0;
  if (failNow("GetFileVersionInfoSizeA")) return 0;
  FileVersion v;
  if (DWORD err = versionOf(fileName, v)) {
    SetLastError(err);
    return 0;
  }
  return static_cast<DWORD>(kBlockSize);
}

BOOL WINAPI GetFileVersionInfoA(LPCSTR fileName, DWORD handle, DWORD len, LPVOID data) {
  (void)handle;
  if (failNow("GetFileVersionInfoA")) return FALSE;
  if (!data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  FileVersion v;
  if (DWORD err = versionOf(fileName, v)) {
    SetLastError(err);
    return FALSE;
  }
  if (len < kBlockSize) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  buildBlock(v, static_cast<BYTE*>(data));
  return TRUE;
}

BOOL WINAPI VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* len) {
  if (failNow("VerQueryValueA")) return FALSE;
  if (!block || !subBlock || !buffer || !len) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const BYTE* b = static_cast<const BYTE*>(block);
  WORD header[3];
  std::memcpy(header, b, sizeof header);
  DWORD signature;
  std::memcpy(&signature, b + kFixedOffset, sizeof signature);
  if (header[0] < kBlockSize || header[1] != sizeof(VS_FIXEDFILEINFO) || signature != VS_FFI_SIGNATURE) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  if (std::strcmp(subBlock, "\\") != 0) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
  }
  *buffer = const_cast<BYTE*>(b + kFixedOffset);
  *len = sizeof(VS_FIXEDFILEINFO);
  return TRUE;
}
