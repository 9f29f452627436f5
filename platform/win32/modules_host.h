// The stand-in's own hooks of modules, beside the API that Windows programs call (modules.h):
// built-in modules, the program's own name, path and version, module files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "win32/module_file.h"
#include "win32/modules.h"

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

// Casts any function pointer to FARPROC for a BuiltinExport (through void (*)(), the one cast
// -Wcast-function-type accepts; procAs in win32/beyond_windows.h casts back).
template <typename F>
FARPROC asFarproc(F* fn) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(fn));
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
// Puts a file beside the program's own file, as its installer would: `relativePath` below the
// program's folder ('\\' between folders, made as needed), replaced whole unless it holds
// `bytes` already. False when the path does not resolve or the write fails.
bool placeProgramFile(const std::string& relativePath, const std::string& bytes);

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
