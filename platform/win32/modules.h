// kernel32 modules: LoadLibraryA, GetProcAddress, FreeLibrary, GetModuleHandleA,
// GetModuleFileNameA.
//
// Two kinds of module exist:
// - Built-in modules ("iphlpapi.dll", "hhctrl.ocx", "winspool.drv", ...): tables of real
//   functions that an area registers with registerBuiltinModule. They are found by name
//   (either case, ".dll" added when the name has no extension) or by a path in the system
//   directory.
// - Module files on the C: drive: data in our own text format, never executed:
//
//     SIMHOST-MODULE 1
//     # comment
//     name zavimon
//     version 1.0.0.22
//     export LanGetVersion returns 0x00010016
//     export Other @3 returns 7
//
//   The first line must be exactly "SIMHOST-MODULE 1". Then, one per line: "name N" (at most
//   once), "version A.B.C.D" (each 0..65535, at most once), "export NAME [@ORDINAL] returns
//   VALUE" (NAME a C identifier, ORDINAL 1..65535, VALUE decimal or 0x-hex up to 0xFFFFFFFF;
//   names and ordinals unique). Blank lines and lines starting with '#' are skipped; a
//   trailing CR is allowed. Any other line, a duplicate, or a file over 64 KiB makes the
//   load fail with ERROR_BAD_FORMAT: a damaged module is not half loaded. A file that does
//   not start with the header loads as a module without exports (like a DLL we cannot call).
//   GetProcAddress for "returns N" gives a real `DWORD (*)()` that returns N.
//
// Loading the same module again (same built-in, or same file on the drive) gives the same
// handle and counts a reference; FreeLibrary drops one, and the last one unloads. A module
// file is read when it is first loaded; while it is loaded, CopyFileA and DeleteFileA refuse
// to replace it (ERROR_SHARING_VIOLATION / ERROR_ACCESS_DENIED), as Windows does for an
// image in use.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "win32/types.h"

#ifndef MAKEINTRESOURCEA
// A pointer value below 0x10000 carries an ordinal (or a resource id) instead of a name.
#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)
#endif

HMODULE WINAPI LoadLibraryA(LPCSTR fileName);
BOOL WINAPI FreeLibrary(HMODULE module);
// `procName` is a name, or an ordinal made with MAKEINTRESOURCEA.
FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR procName);
// NULL: the program's own module. Otherwise a module that is loaded now (no reference counted).
HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName);
// The module's Windows path; NULL: the program's own path
// ("C:\Program Files\Tavo\<Program>\<Program>.exe"). Returns the length copied without the
// terminator. A buffer that is too small gets size-1 bytes and a terminator, the call returns
// `size` and sets ERROR_INSUFFICIENT_BUFFER.
DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);

// The stand-in's own hooks are in win32/modules_host.h; procAs in win32/beyond_windows.h.
