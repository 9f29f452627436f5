// kernel32 files on the simulated C: drive (the host maps every path).
// GetModuleFileNameA is declared with the module calls (win32/modules.h).
#pragma once

#include "win32/kernel32.h"
#include "win32/types.h"

constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

// Files: FILE_ATTRIBUTE_ARCHIVE (plus READONLY when the host file is not writable); folders:
// FILE_ATTRIBUTE_DIRECTORY. Missing: INVALID_FILE_ATTRIBUTES with ERROR_FILE_NOT_FOUND, or
// ERROR_PATH_NOT_FOUND when a folder on the way is missing.
DWORD WINAPI GetFileAttributesA(LPCSTR fileName);

// Copies through a temporary file in the target's folder that is renamed over the target,
// so the target is either the old file or the complete copy. failIfExists: an existing
// target gives ERROR_FILE_EXISTS. A full disk gives ERROR_DISK_FULL and leaves the target as
// it was. A loaded module file as target gives ERROR_SHARING_VIOLATION.
BOOL WINAPI CopyFileA(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists);

BOOL WINAPI DeleteFileA(LPCSTR fileName);

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;

// Renames a file within its drive (no copy: needs no room). An existing target gives
// ERROR_ALREADY_EXISTS unless MOVEFILE_REPLACE_EXISTING; a folder, or a loaded module file as
// the target to replace, gives ERROR_ACCESS_DENIED. Other flags are ignored.
BOOL WINAPI MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags);

// The security attributes are ignored. An existing folder or file: ERROR_ALREADY_EXISTS; a
// missing parent: ERROR_PATH_NOT_FOUND.
BOOL WINAPI CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES securityAttributes);

// The stand-in's own hooks are in win32/files_host.h.
