#include "win32/shell32.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>

#include "desktop/desktop.h"
#include "host/launcher.h"
#include "host/root.h"
#include "win32/faults.h"
#include "win32/kernel32.h"
#include "win32/process.h"
#include "win32/process_internal.h"

namespace {

std::string lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

bool isWebAddress(const std::string& target) {
  std::string t = lower(target);
  return t.rfind("http://", 0) == 0 || t.rfind("https://", 0) == 0;
}

bool looksLikeProgram(const std::string& file) {
  std::string t = lower(file);
  auto ends = [&](const char* ext) {
    std::string e = ext;
    return t.size() >= e.size() && t.compare(t.size() - e.size(), e.size(), e) == 0;
  };
  return ends(".exe") || ends(".com");
}

void recordShell(const std::string& verb, const std::string& target, const std::string& outcome) {
  std::string line;
  for (const std::string* f : {&verb, &target, &outcome}) {
    std::string s = *f;
    for (char& c : s) {
      if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
    line += (line.empty() ? "" : "\t") + s;
  }
  line += "\n";
  std::filesystem::path file = host::rootPath() / "shell.log";
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  ssize_t n = ::write(fd, line.data(), line.size());
  (void)n;
  ::close(fd);
}

struct Outcome {
  int code = 0;          // > 32 success, else SE_ERR_
  DWORD error = 0;       // for GetLastError
  bool started = false;  // a program ran
};

Outcome execute(LPCSTR operation, LPCSTR file, LPCSTR parameters, INT showCmd) {
  Outcome o;
  std::string verb = operation ? operation : "";
  std::string target = file ? file : "";
  if (target.empty()) {
    o.code = SE_ERR_FNF;
    o.error = ERROR_FILE_NOT_FOUND;
    return o;
  }
  if (!verb.empty() && lower(verb) != "open") {
    o.code = SE_ERR_ACCESSDENIED;
    o.error = ERROR_ACCESS_DENIED;
    return o;
  }
  if (isWebAddress(target)) {
    std::string outcome = "recorded";
    if (!desktop::isHeadless()) outcome = desktop::current().openUrl(target) ? "opened" : "failed";
    recordShell("open", target, outcome);
    if (outcome == "failed") {
      o.code = SE_ERR_NOASSOC;
      o.error = ERROR_NO_ASSOCIATION;
    } else {
      o.code = 42;
    }
    return o;
  }
  std::string line = target.find_first_of(" \t") == std::string::npos ? target : "\"" + target + "\"";
  if (parameters && *parameters) line += std::string(" ") + parameters;
  if (host::isProgram(line) || looksLikeProgram(target)) {
    std::uint32_t err = host::startProgram(line, showCmd);
    if (err) {
      o.code = err == ERROR_PATH_NOT_FOUND ? SE_ERR_PNF : SE_ERR_FNF;
      o.error = err;
    } else {
      o.code = 42;
      o.started = true;
    }
    return o;
  }
  o.code = SE_ERR_ACCESSDENIED;
  o.error = ERROR_ACCESS_DENIED;
  return o;
}

HINSTANCE asInstance(int code) { return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(code)); }

}  // namespace

HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                               INT showCmd) {
  (void)hwnd, (void)directory;
  DWORD fault = 0;
  if (win32::faults::check("ShellExecuteA", fault)) {
    SetLastError(fault);
    return asInstance(fault < 32 ? static_cast<int>(fault) : SE_ERR_ACCESSDENIED);
  }
  Outcome o = execute(operation, file, parameters, showCmd);
  if (o.error) SetLastError(o.error);
  return asInstance(o.code);
}

BOOL WINAPI ShellExecuteExA(LPSHELLEXECUTEINFOA info) {
  DWORD fault = 0;
  if (win32::faults::check("ShellExecuteExA", fault)) {
    if (info) info->hInstApp = asInstance(fault < 32 ? static_cast<int>(fault) : SE_ERR_ACCESSDENIED);
    SetLastError(fault);
    return FALSE;
  }
  if (!info || info->cbSize != sizeof(SHELLEXECUTEINFOA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->hProcess = nullptr;
  Outcome o = execute(info->lpVerb, info->lpFile, info->lpParameters, info->nShow);
  info->hInstApp = asInstance(o.code);
  if (o.code <= 32) {
    SetLastError(o.error);
    return FALSE;
  }
  if (o.started && (info->fMask & SEE_MASK_NOCLOSEPROCESS)) info->hProcess = win32::newEndedProcessHandle();
  return TRUE;
}

namespace win32 {

std::vector<ShellRequest> shellLog() {
  std::vector<ShellRequest> out;
  std::ifstream in(host::rootPath() / "shell.log");
  std::string line;
  while (std::getline(in, line)) {
    size_t a = line.find('\t');
    size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b == std::string::npos) continue;
    out.push_back(ShellRequest{line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)});
  }
  return out;
}

}  // namespace win32
