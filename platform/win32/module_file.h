// Module files on the C: drive are data in our own text format (described in modules.h). This
// is its reader alone, a plain function over bytes, so that it can be tested and fuzzed without
// a drive or a loader.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "win32/types.h"

namespace win32 {

// A module file larger than this is damaged.
constexpr std::size_t kMaxModuleFileSize = 64 * 1024;

// What a module file on the drive declares (for the version resource).
struct ModuleFileInfo {
  bool hasHeader = false;                // starts with "SIMHOST-MODULE 1"
  std::optional<DWORD> versionMS, versionLS;
};

struct ModuleFileExport {
  std::string name;
  WORD ordinal = 0;  // 0: none given
  DWORD value = 0;   // what the export returns
};

struct ModuleFileContent {
  ModuleFileInfo info;
  std::vector<ModuleFileExport> exports;
};

// Reads a module file's text: 0 and `out`, or ERROR_BAD_FORMAT for any line not understood, a
// duplicate name or ordinal, or a file over kMaxModuleFileSize. Text without the header is a
// module without exports (0).
DWORD parseModuleFile(const std::string& text, ModuleFileContent& out);

}  // namespace win32
