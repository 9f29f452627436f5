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

#include "win32/module_file.h"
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

namespace win32 {

// One export of a built-in module: a name (may be empty for ordinal-only), an ordinal
// (0 for none) and the function.
struct BuiltinExport {
  std::string name;
  WORD ordinal = 0;
  FARPROC proc = nullptr;
};

// Registers (or extends) a built-in module. Exports with the name or ordinal of an existing
// export replace it, so several areas may contribute to one module. Thread-safe; may be
// called from static initialisers (see BuiltinModuleRegistrar).
void registerBuiltinModule(const std::string& name, const std::vector<BuiltinExport>& exports);

// Casts any function pointer to FARPROC for a BuiltinExport, and a FARPROC back to the type
// of the function it is (through void (*)(), the one cast -Wcast-function-type accepts).
template <typename F>
FARPROC asFarproc(F* fn) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(fn));
}
template <typename F>
F procAs(FARPROC proc) {
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(proc));
}

// Registers a built-in module at static initialisation. Put it in the source file that
// defines the exported functions, so it is linked whenever they are.
struct BuiltinModuleRegistrar {
  BuiltinModuleRegistrar(const std::string& name, const std::vector<BuiltinExport>& exports) {
    registerBuiltinModule(name, exports);
  }
};

// The program's name, as in its folder and file name ("Pravon", "Tunvia"). Default: the
// file name of the running executable without extension.
void setProgramName(const std::string& name);
std::string programName();
// "C:\Program Files\Tavo\<name>\<name>.exe".
std::string ownModulePath();

// The version the program's own file carries (its version resource). Unset: the program file
// has no version resource.
void setOwnVersion(WORD major, WORD minor, WORD release, WORD build);
void clearOwnVersion();
// The registered own version (major, minor, release, build); false when unset.
bool ownVersion(WORD out[4]);

// Reads and checks a module file: 0 and `info` on success, else ERROR_BAD_FORMAT (bad
// content) or the error of the read (ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED...).
DWORD readModuleFile(const std::string& windowsPath, ModuleFileInfo& info);

// Whether a module file at this host path is loaded now (CopyFileA and DeleteFileA ask).
bool moduleFileInUse(const std::string& hostPath);

// Number of modules loaded now, the program's own not counted (load/free balance tests).
int loadedModuleCount();

}  // namespace win32
