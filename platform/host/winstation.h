// The window station: the top-level windows of every running program of this host root, and
// a way to ask another program to act on one of its windows.
//
// Under <root>/run/ each process keeps "<pid>.windows" (its windows: handle, class, title,
// visibility; made under run/.lock, then rewritten in place under an exclusive flock of the
// file, which readers take shared) and listens on "<pid>.sock", a Unix stream
// socket served by one small thread. The sockets lie in run/ or, when $XDG_RUNTIME_DIR is set
// or run/ is too deep for a socket address, in a folder of the root's own under
// $XDG_RUNTIME_DIR or /tmp/simhost-<uid>; every such folder has mode 0700, and only programs of
// our own user are answered. A process's files go when it withdraws, exits or is ended by
// SIGTERM, SIGINT or SIGHUP; those of processes that no longer run are ignored and removed
// when seen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace host::winstation {

struct WindowEntry {
  std::uint64_t handle = 0;  // the window's handle in its own process
  std::uint32_t pid = 0;
  std::string className;
  std::string title;
  bool visible = false;
};

// Replaces this process's published windows (front-most first).
void publish(const std::vector<WindowEntry>& windows);
// Windows of the other live processes, each process's front-most first; stale files removed.
std::vector<WindowEntry> others();
// Whether `pid` is a live process that published windows.
bool isLive(std::uint32_t pid);

// A request to a window of another process.
enum class RequestKind : std::uint32_t { SendMessage = 1, PostMessage = 2, ShowWindow = 3, SetForeground = 4, BringToTop = 5 };
struct Request {
  RequestKind kind = RequestKind::SendMessage;
  std::uint64_t handle = 0;
  std::uint32_t message = 0;  // SendMessage/PostMessage: the message; ShowWindow: the show command
  std::uint64_t wParam = 0;
  std::int64_t lParam = 0;
};

// Serves requests to this process: `handler` runs on the station thread and returns the
// result (it must not block for long: user32 hands the request to the window's own thread
// and waits for it with a time-out). Starting twice only replaces the handler.
using Handler = std::function<std::int64_t(const Request&)>;
void serve(Handler handler);
// Stops serving and withdraws this process's files (called at exit and by tests).
void withdraw();

// What runs at exit and when a signal ends the process: removes this process's station
// files, unless this is a forked child of the process that made them. Async-signal-safe.
void removeOwnFiles();
// What runs at a normal exit (also ExitProcess, which skips the C library's exit handlers):
// answers this process owes to requests already handled are written first (a request may
// have ended the program), then removeOwnFiles().
void finishAtExit();

// Sends `request` to process `pid` and waits up to `timeoutMs` (real time) for its result.
// False when the process cannot be reached or does not answer in time.
bool send(std::uint32_t pid, const Request& request, std::int64_t& result, int timeoutMs);

}  // namespace host::winstation
