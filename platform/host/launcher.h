// The launcher of the simulated PC: every program start (WinExec, CreateProcessA,
// ShellExecute(Ex)A of a program) comes here. No command line ever reaches a real shell or a
// real program: the only programs are built-in stand-ins that act on the simulated PC, and
// an unknown program fails as on Windows (ERROR_FILE_NOT_FOUND).
//
// Built in:
// - "command.com /c LINE": runs LINE when it is a route command (below); any other LINE, or
//   command.com without /c, starts and does nothing.
// - "route add NET MASK M GW [METRIC N]": keywords in either case; NET, M and GW strict
//   dotted quads, N 1..9999 (default 1), nothing else; NET may have no bits outside M and
//   GW must be reachable from an interface (host/net.h). A bad line changes nothing.
// - "rasphone.exe -d "Entry"": hands the entry to the dialer that the Remote Access Service
//   registers (setRasDialer); the start succeeds also when the dial cannot be made (the note
//   says why). "rasphone.exe" alone starts and opens nothing. Without a dialer rasphone.exe
//   is not installed: the start fails with ERROR_FILE_NOT_FOUND.
// - "rundll32.exe DLL,ENTRY ARGS": calls the entry registered for that DLL and entry name
//   (registerRundllEntry, names in either case); none registered: ERROR_FILE_NOT_FOUND.
// Other areas may add whole programs with registerProgram.
//
// Programs are named by their file name ("route", "route.exe") or by a path in the system or
// Windows folder; a program file anywhere else on the drive is data, not a program.
// Handlers run at once on the calling thread and must not block (a dialog is shown later,
// from the message loop).
//
// Every start through the API is one line of <root>/processes.log:
//   RESULT \t SHOW \t NOTE \t COMMAND LINE
// RESULT "ok" or "error N" (the start's Windows error), SHOW the show command, NOTE what the
// program did ("route added", "route rejected: ...", or "-"). Control bytes in the command line
// are written as blanks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace host {

struct ProgramStart {
  std::string commandLine;        // as given
  std::string program;            // the program's file name in lower case ("route.exe")
  std::string arguments;          // the text after the program name, blanks trimmed at the start
  std::vector<std::string> argv;  // the arguments split by the Windows command-line rules
  int showCommand = 1;
};

// What a program did: 0 when it started (Windows error otherwise), and a note for the log.
struct ProgramResult {
  std::uint32_t error = 0;
  std::string note = "-";
};

using ProgramHandler = std::function<ProgramResult(const ProgramStart&)>;

// Adds (or replaces) a program, e.g. registerProgram("notepad.exe", ...). The name gets ".exe"
// when it has no extension.
void registerProgram(const std::string& exeName, ProgramHandler handler);
void unregisterProgram(const std::string& exeName);

// The dialer behind "rasphone.exe -d": gets the entry name; returns 0 or a Windows error.
using RasDialer = std::function<std::uint32_t(const std::string& entry)>;
void setRasDialer(RasDialer dialer);  // an empty function removes it

// An entry point behind rundll32 ("shell32.dll", "SHHelpShortcuts_RunDLL"): gets the text after
// the entry name (e.g. "AddPrinter").
using RundllEntry = std::function<std::uint32_t(const std::string& arguments)>;
void registerRundllEntry(const std::string& dll, const std::string& entry, RundllEntry handler);
void unregisterRundllEntry(const std::string& dll, const std::string& entry);
// The entry registered for that DLL and entry name; empty when none.
RundllEntry rundllEntry(const std::string& dll, const std::string& entry);

// Starts a program: 0, or the Windows error of the start (2 for an unknown program).
std::uint32_t startProgram(const std::string& commandLine, int showCommand);

// Whether the command line's program is one the launcher knows (built-in or registered).
bool isProgram(const std::string& commandLine);

// The Windows command-line rules (as CommandLineToArgvW): blanks separate, double quotes
// group, backslashes before a quote escape it.
std::vector<std::string> splitCommandLine(const std::string& text);

struct ProcessLogEntry {
  std::string result;  // "ok" or "error N"
  int showCommand = 0;
  std::string note;
  std::string commandLine;
};
std::vector<ProcessLogEntry> processLog();

}  // namespace host
