// Starting programs: WinExec and CreateProcessA, both through the simulated PC's launcher
// (host/launcher.h), which runs only its built-in stand-ins and logs every start.
#pragma once

#include "win32/kernel32.h"
#include "win32/types.h"

constexpr DWORD STARTF_USESHOWWINDOW = 0x00000001;

struct STARTUPINFOA {
  DWORD cb;
  LPSTR lpReserved;
  LPSTR lpDesktop;
  LPSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
};
using LPSTARTUPINFOA = STARTUPINFOA*;
static_assert(sizeof(STARTUPINFOA) == 104, "STARTUPINFOA as in the 64-bit headers");

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;
static_assert(sizeof(PROCESS_INFORMATION) == 24, "PROCESS_INFORMATION as in the 64-bit headers");

// Greater than 31 when the program started; otherwise ERROR_FILE_NOT_FOUND (2) for an unknown
// program, or another error code below 32 (0 for errors that have none there).
UINT WINAPI WinExec(LPCSTR cmdLine, UINT cmdShow);

// The program runs to its end inside the call (the stand-ins do their work at once), so the
// process handle is already signalled. Both handles must be closed with CloseHandle.
BOOL WINAPI CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                           LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                           LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                           LPPROCESS_INFORMATION processInformation);
