#include "host/launcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>

#include "host/drive.h"
#include "host/net.h"
#include "host/root.h"

namespace host {
namespace {

constexpr std::uint32_t kFileNotFound = 2;  // ERROR_FILE_NOT_FOUND

std::string lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

std::string trimLeft(const std::string& s) {
  size_t i = s.find_first_not_of(" \t");
  return i == std::string::npos ? "" : s.substr(i);
}

struct State {
  std::mutex mu;
  std::map<std::string, ProgramHandler> programs;
  std::map<std::string, RundllEntry> rundll;  // "dll,entry" in lower case
  RasDialer dialer;
};

State& state() {
  static State s;
  return s;
}

std::string withExtension(std::string name, const char* ext) {
  size_t slash = name.find_last_of("\\/");
  size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) name += ext;
  return name;
}

// Splits a command line into the program token and the rest.
void splitProgram(const std::string& commandLine, std::string& program, std::string& rest) {
  std::string t = trimLeft(commandLine);
  size_t end;
  if (!t.empty() && t[0] == '"') {
    size_t q = t.find('"', 1);
    program = t.substr(1, q == std::string::npos ? std::string::npos : q - 1);
    end = q == std::string::npos ? t.size() : q + 1;
  } else {
    end = t.find_first_of(" \t");
    if (end == std::string::npos) end = t.size();
    program = t.substr(0, end);
  }
  rest = trimLeft(t.substr(end));
}

// The program's file name in lower case, or "" when the token names no place programs live.
std::string programName(const std::string& token) {
  if (token.empty()) return "";
  size_t slash = token.find_last_of("\\/");
  std::string name = slash == std::string::npos ? token : token.substr(slash + 1);
  if (name.empty()) return "";
  if (slash != std::string::npos || token.find(':') != std::string::npos) {
    std::string folder = slash == std::string::npos ? token.substr(0, 2) : token.substr(0, slash);
    drive::Resolved where = drive::resolve(folder.empty() ? "\\" : folder);
    drive::Resolved sys = drive::resolve(drive::systemDirectory());
    drive::Resolved win = drive::resolve(drive::windowsDirectory());
    if (!where.ok() || !(drive::sameName(where.windows, sys.windows) || drive::sameName(where.windows, win.windows))) {
      return "";
    }
  }
  return lower(withExtension(name, ".exe"));
}

// ---- route ----------------------------------------------------------------------------------
bool sameWord(const std::string& a, const char* b) { return lower(a) == b; }

ProgramResult runRoute(const std::vector<std::string>& argv) {
  ProgramResult r;
  if (argv.empty() || !sameWord(argv[0], "add")) {
    r.note = "route rejected: only 'route add' is known";
    return r;
  }
  if (argv.size() != 5 && argv.size() != 7) {
    r.note = "route rejected: expected add NET MASK M GW [METRIC N]";
    return r;
  }
  std::uint32_t dest, mask, gw;
  if (!net::parseDottedQuad(argv[1], dest) || !sameWord(argv[2], "mask") || !net::parseDottedQuad(argv[3], mask) ||
      !net::parseDottedQuad(argv[4], gw)) {
    r.note = "route rejected: bad address, mask or gateway";
    return r;
  }
  unsigned long metric = 1;
  if (argv.size() == 7) {
    const std::string& m = argv[6];
    if (!sameWord(argv[5], "metric") || m.empty() || m.size() > 4 || m.find_first_not_of("0123456789") != std::string::npos ||
        m[0] == '0') {
      r.note = "route rejected: bad metric";
      return r;
    }
    metric = std::strtoul(m.c_str(), nullptr, 10);
  }
  if (metric < 1 || metric > 9999) {
    r.note = "route rejected: bad metric";
    return r;
  }
  if (gw == 0 || gw == 0xFFFFFFFFu) {
    r.note = "route rejected: bad gateway";
    return r;
  }
  switch (net::addRoute(dest, mask, gw, static_cast<std::uint32_t>(metric))) {
    case net::RouteResult::Added: r.note = "route added"; break;
    case net::RouteResult::Exists: r.note = "route rejected: the route exists"; break;
    case net::RouteResult::NoInterface: r.note = "route rejected: no interface reaches the gateway"; break;
    case net::RouteResult::BadMask: r.note = "route rejected: destination has bits outside the mask"; break;
  }
  return r;
}

// ---- command.com ----------------------------------------------------------------------------
ProgramResult runCommandCom(const ProgramStart& start) {
  ProgramResult r;
  const std::string& a = start.arguments;
  if (a.size() < 2 || a[0] != '/' || (a[1] != 'c' && a[1] != 'C') || (a.size() > 2 && a[2] != ' ' && a[2] != '\t')) {
    r.note = "command interpreter without /c: nothing run";
    return r;
  }
  std::string line = trimLeft(a.substr(2));
  std::string token, rest;
  splitProgram(line, token, rest);
  std::string name = lower(token);
  if (name == "route" || name == "route.exe") return runRoute(splitCommandLine(rest));
  r.note = "bad command or file name: " + (token.empty() ? std::string("(none)") : token);
  return r;
}

ProgramResult runRasphone(const ProgramStart& start, const RasDialer& dialer) {
  ProgramResult r;
  if (!dialer) {
    r.error = kFileNotFound;
    return r;
  }
  if (start.argv.empty()) {
    r.note = "rasphone opened nothing";
    return r;
  }
  if (start.argv.size() == 2 && sameWord(start.argv[0], "-d")) {
    // The dial-up program has started either way; a dial it cannot make is its own error to
    // show, not a failed start.
    std::uint32_t err = dialer(start.argv[1]);
    r.note = err ? "rasphone dial failed: error " + std::to_string(err) : "rasphone dial";
    return r;
  }
  r.note = "rasphone: arguments ignored";
  return r;
}

ProgramResult runRundll(const ProgramStart& start) {
  ProgramResult r;
  std::string token, rest;
  splitProgram(start.arguments, token, rest);
  size_t comma = token.find(',');
  if (comma == std::string::npos) {
    r.error = kFileNotFound;
    return r;
  }
  std::string key = lower(withExtension(token.substr(0, comma), ".dll")) + "," + lower(token.substr(comma + 1));
  RundllEntry entry;
  {
    State& s = state();
    std::lock_guard<std::mutex> g(s.mu);
    auto it = s.rundll.find(key);
    if (it != s.rundll.end()) entry = it->second;
  }
  if (!entry) {
    r.error = kFileNotFound;
    return r;
  }
  r.error = entry(rest);
  r.note = "rundll32 " + key;
  return r;
}

std::string logField(std::string s) {
  for (char& c : s) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return s;
}

void logStart(const std::string& commandLine, int show, const ProgramResult& r) {
  std::string line = (r.error ? "error " + std::to_string(r.error) : std::string("ok")) + "\t" + std::to_string(show) +
                     "\t" + logField(r.note) + "\t" + logField(commandLine) + "\n";
  std::filesystem::path file = rootPath() / "processes.log";
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  ssize_t n = ::write(fd, line.data(), line.size());  // one write: lines of processes never mix
  (void)n;
  ::close(fd);
}

bool builtin(const std::string& name) {
  return name == "command.com" || name == "route.exe" || name == "rasphone.exe" || name == "rundll32.exe";
}

}  // namespace

void registerProgram(const std::string& exeName, ProgramHandler handler) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  s.programs[lower(withExtension(exeName, ".exe"))] = std::move(handler);
}

void unregisterProgram(const std::string& exeName) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  s.programs.erase(lower(withExtension(exeName, ".exe")));
}

void setRasDialer(RasDialer dialer) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  s.dialer = std::move(dialer);
}

void registerRundllEntry(const std::string& dll, const std::string& entry, RundllEntry handler) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  s.rundll[lower(withExtension(dll, ".dll")) + "," + lower(entry)] = std::move(handler);
}

void unregisterRundllEntry(const std::string& dll, const std::string& entry) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  s.rundll.erase(lower(withExtension(dll, ".dll")) + "," + lower(entry));
}

RundllEntry rundllEntry(const std::string& dll, const std::string& entry) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  auto it = s.rundll.find(lower(withExtension(dll, ".dll")) + "," + lower(entry));
  return it == s.rundll.end() ? RundllEntry() : it->second;
}

std::vector<std::string> splitCommandLine(const std::string& text) {
  std::vector<std::string> out;
  size_t i = 0, n = text.size();
  for (;;) {
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i >= n) break;
    std::string arg;
    bool quoted = false;
    while (i < n && (quoted || (text[i] != ' ' && text[i] != '\t'))) {
      if (text[i] == '\\') {
        size_t k = i;
        while (k < n && text[k] == '\\') ++k;
        size_t count = k - i;
        if (k < n && text[k] == '"') {
          arg.append(count / 2, '\\');
          if (count % 2) {
            arg += '"';
            i = k + 1;
          } else {
            i = k;
          }
        } else {
          arg.append(count, '\\');
          i = k;
        }
      } else if (text[i] == '"') {
        if (quoted && i + 1 < n && text[i + 1] == '"') {
          arg += '"';  // "" inside quotes is a literal quote
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        arg += text[i++];
      }
    }
    out.push_back(arg);
  }
  return out;
}

bool isProgram(const std::string& commandLine) {
  std::string token, rest;
  splitProgram(commandLine, token, rest);
  std::string name = programName(token);
  if (name.empty()) return false;
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  return builtin(name) || s.programs.count(name);
}

std::uint32_t startProgram(const std::string& commandLine, int showCommand) {
  ProgramStart start;
  start.commandLine = commandLine;
  start.showCommand = showCommand;
  std::string token;
  splitProgram(commandLine, token, start.arguments);
  start.program = programName(token);
  start.argv = splitCommandLine(start.arguments);

  ProgramHandler handler;
  RasDialer dialer;
  {
    State& s = state();
    std::lock_guard<std::mutex> g(s.mu);
    auto it = s.programs.find(start.program);
    if (it != s.programs.end()) handler = it->second;
    dialer = s.dialer;
  }
  ProgramResult r;
  if (start.program.empty()) {
    r.error = kFileNotFound;
  } else if (handler) {
    r = handler(start);
  } else if (start.program == "command.com") {
    r = runCommandCom(start);
  } else if (start.program == "route.exe") {
    r = runRoute(start.argv);
  } else if (start.program == "rasphone.exe") {
    r = runRasphone(start, dialer);
  } else if (start.program == "rundll32.exe") {
    r = runRundll(start);
  } else {
    r.error = kFileNotFound;
  }
  logStart(commandLine, showCommand, r);
  return r.error;
}

std::vector<ProcessLogEntry> processLog() {
  std::vector<ProcessLogEntry> out;
  std::ifstream in(rootPath() / "processes.log");
  std::string line;
  while (std::getline(in, line)) {
    size_t a = line.find('\t');
    size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    size_t c = b == std::string::npos ? b : line.find('\t', b + 1);
    if (c == std::string::npos) continue;
    ProcessLogEntry e;
    e.result = line.substr(0, a);
    e.showCommand = std::atoi(line.substr(a + 1, b - a - 1).c_str());
    e.note = line.substr(b + 1, c - b - 1);
    e.commandLine = line.substr(c + 1);
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace host
