#include "win32/htmlhelp.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "host/root.h"
#include "win32/faults.h"
#include "win32/kernel32.h"
#include "win32/modules.h"

namespace {

// One text line: tabs and line breaks inside a field would break the record.
std::string field(std::string s) {
  for (char& c : s) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return s;
}

void appendLine(const std::filesystem::path& file, const std::string& line) {
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  // One write with O_APPEND: records of several processes never interleave.
  ssize_t n = ::write(fd, line.data(), line.size());
  (void)n;
  ::close(fd);
}

}  // namespace

HWND WINAPI HtmlHelpA(HWND caller, LPCSTR file, UINT command, DWORD_PTR data) {
  (void)caller;
  if (win32::faults::failNow("HtmlHelpA")) return nullptr;
  std::string dataText;
  if (command == HH_DISPLAY_TOPIC) {
    dataText = data ? reinterpret_cast<const char*>(data) : "";
  } else {
    dataText = std::to_string(static_cast<unsigned long long>(data));
  }
  appendLine(host::rootPath() / "help.log", std::to_string(command) + "\t" + field(dataText) + "\t" +
                                                field(file ? file : "") + "\n");
  return nullptr;
}

namespace win32 {

std::vector<HelpRequest> helpLog() {
  std::vector<HelpRequest> out;
  std::ifstream in(host::rootPath() / "help.log");
  std::string line;
  while (std::getline(in, line)) {
    size_t a = line.find('\t');
    size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b == std::string::npos) continue;
    HelpRequest r;
    r.command = static_cast<UINT>(std::strtoul(line.substr(0, a).c_str(), nullptr, 10));
    r.data = line.substr(a + 1, b - a - 1);
    r.file = line.substr(b + 1);
    out.push_back(std::move(r));
  }
  return out;
}

void registerHtmlHelpModule() {
  registerBuiltinModule("hhctrl.ocx", {{"HtmlHelpA", HTMLHELP_ORDINAL_A, asFarproc(&HtmlHelpA)}});
}

}  // namespace win32
