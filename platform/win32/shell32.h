// The shell's execute calls. What they do here:
// - verb "open" (or none) of an http:// or https:// address: the desktop's browser opens it
//   when a real desktop runs; every such request is also recorded in <root>/shell.log
//   ("open\t<address>\t<opened|recorded|failed>"), which is all that happens headless;
// - a program (a name the launcher knows, or any .exe/.com file name): started through the
//   launcher (host/launcher.h) with the parameters; an unknown program is SE_ERR_FNF /
//   ERROR_FILE_NOT_FOUND;
// - anything else (documents, folders, other verbs): refused with SE_ERR_ACCESSDENIED /
//   ERROR_ACCESS_DENIED. Nothing on the drive is ever opened or run.
#pragma once

#include <string>
#include <vector>

#include "win32/types.h"

constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_PNF = 3;
constexpr int SE_ERR_ACCESSDENIED = 5;
constexpr int SE_ERR_OOM = 8;
constexpr int SE_ERR_NOASSOC = 31;
constexpr DWORD ERROR_NO_ASSOCIATION = 1155;

constexpr ULONG SEE_MASK_NOCLOSEPROCESS = 0x00000040;
constexpr ULONG SEE_MASK_FLAG_NO_UI = 0x00000400;

struct SHELLEXECUTEINFOA {
  DWORD cbSize;
  ULONG fMask;
  HWND hwnd;
  LPCSTR lpVerb;
  LPCSTR lpFile;
  LPCSTR lpParameters;
  LPCSTR lpDirectory;
  int nShow;
  HINSTANCE hInstApp;  // greater than 32 on success, else an SE_ERR_ code
  LPVOID lpIDList;
  LPCSTR lpClass;
  HKEY hkeyClass;
  DWORD dwHotKey;
  HANDLE hIcon;
  HANDLE hProcess;  // with SEE_MASK_NOCLOSEPROCESS, for a program: an ended process (close it)
};
using LPSHELLEXECUTEINFOA = SHELLEXECUTEINFOA*;
static_assert(sizeof(SHELLEXECUTEINFOA) == 112, "SHELLEXECUTEINFOA as in the 64-bit headers");

// Greater than 32 on success, else an SE_ERR_ code (as a handle value).
HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                               INT showCmd);
// cbSize must be sizeof(SHELLEXECUTEINFOA) (else ERROR_INVALID_PARAMETER).
BOOL WINAPI ShellExecuteExA(LPSHELLEXECUTEINFOA info);

namespace win32 {
struct ShellRequest {
  std::string verb, target, outcome;
};
// The requests recorded in <root>/shell.log, oldest first.
std::vector<ShellRequest> shellLog();
}  // namespace win32
