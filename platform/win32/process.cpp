#include "win32/process.h"

#include <atomic>
#include <memory>
#include <string>

#include "host/launcher.h"
#include "win32/faults.h"
#include "win32/kernel32_host.h"
#include "win32/process_internal.h"

namespace {

class EndedProcess : public win32::KernelObject {
 public:
  bool signaled(bool) override { return true; }
};

std::atomic<DWORD> g_nextId{0x800};

using win32::faults::failNow;

std::string quoted(const std::string& s) {
  return s.find_first_of(" \t") == std::string::npos ? s : "\"" + s + "\"";
}

// The command line without its first token (the program as the caller wrote it).
std::string afterProgram(const std::string& line) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos) return "";
  size_t end;
  if (line[i] == '"') {
    size_t q = line.find('"', i + 1);
    end = q == std::string::npos ? line.size() : q + 1;
  } else {
    end = line.find_first_of(" \t", i);
    if (end == std::string::npos) end = line.size();
  }
  size_t rest = line.find_first_not_of(" \t", end);
  return rest == std::string::npos ? "" : line.substr(rest);
}

}  // namespace

namespace win32 {
HANDLE newEndedProcessHandle(DWORD* processId) {
  DWORD id = g_nextId.fetch_add(4);
  if (processId) *processId = id;
  return addHandle(std::make_shared<EndedProcess>());
}
}  // namespace win32

UINT WINAPI WinExec(LPCSTR cmdLine, UINT cmdShow) {
  if (failNow("WinExec")) {
    DWORD code = GetLastError();
    return code < 32 ? code : 0;
  }
  if (!cmdLine || !*cmdLine) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return ERROR_FILE_NOT_FOUND;
  }
  std::uint32_t err = host::startProgram(cmdLine, static_cast<int>(cmdShow));
  if (err) {
    SetLastError(err);
    return err < 32 ? err : 0;
  }
  return 33;
}

BOOL WINAPI CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                           LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                           LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                           LPPROCESS_INFORMATION processInformation) {
  (void)processAttributes, (void)threadAttributes, (void)inheritHandles, (void)creationFlags, (void)environment,
      (void)currentDirectory;
  if (failNow("CreateProcessA")) return FALSE;
  if (!startupInfo || !processInformation || ((!applicationName || !*applicationName) && (!commandLine || !*commandLine))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string line;
  if (applicationName && *applicationName) {
    line = quoted(applicationName);
    std::string args = commandLine ? afterProgram(commandLine) : "";
    if (!args.empty()) line += " " + args;
  } else {
    line = commandLine;
  }
  int show = (startupInfo->dwFlags & STARTF_USESHOWWINDOW) ? startupInfo->wShowWindow : 10 /* SW_SHOWDEFAULT */;
  std::uint32_t err = host::startProgram(line, show);
  if (err) {
    SetLastError(err);
    return FALSE;
  }
  processInformation->hProcess = win32::newEndedProcessHandle(&processInformation->dwProcessId);
  processInformation->hThread = win32::newEndedProcessHandle(&processInformation->dwThreadId);
  return TRUE;
}
