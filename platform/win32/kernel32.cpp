#include "win32/kernel32.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "host/clock.h"
#include "host/winstation.h"
#include "win32/faults.h"
#include "win32/kernel32_host.h"
#include "win32/winmm.h"

namespace {

thread_local DWORD tlsLastError = 0;
std::atomic<DWORD> nextThreadId{0x104};
thread_local DWORD tlsThreadId = 0;

using win32::faults::failNow;

// ---- handle table ----
struct HandleTable {
  std::mutex mu;
  std::map<std::uintptr_t, std::shared_ptr<win32::KernelObject>> objects;
  std::uintptr_t next = 0x100;
};
HandleTable& handles() {
  static HandleTable* t = new HandleTable;
  return *t;
}

struct ThreadObject : win32::KernelObject {
  bool done = false;
  bool resumed = true;
  DWORD exitCode = STILL_ACTIVE;
  DWORD id = 0;
  bool signaled(bool) override { return done; }
};

struct EventObject : win32::KernelObject {
  bool manual = false;
  bool state = false;
  bool signaled(bool consume) override {
    bool s = state;
    if (s && consume && !manual) state = false;
    return s;
  }
};

struct ThreadExitRequest {
  DWORD code;
};

struct ExitHooks {
  std::mutex mu;
  std::vector<std::pair<int, std::function<void()>>> hooks;
  int next = 1;
  std::atomic<bool> throws{false};
};
ExitHooks& exitHooks() {
  static ExitHooks* h = new ExitHooks;
  return *h;
}

struct CsState {
  std::recursive_mutex mu;
};

}  // namespace

// ---- errors ----
DWORD WINAPI GetLastError() { return tlsLastError; }
void WINAPI SetLastError(DWORD code) { tlsLastError = code; }

// ---- time ----
void WINAPI Sleep(DWORD ms) {
  DWORD code;
  win32::faults::check("Sleep", code);  // hooks only: Sleep cannot fail
  host::Clock& clock = host::Clock::instance();
  if (ms != INFINITE) {
    clock.sleep(ms);
    return;
  }
  std::mutex m;
  std::condition_variable cv;
  std::unique_lock<std::mutex> lock(m);
  for (;;) clock.waitUntil(lock, cv, host::Clock::INFINITE_DEADLINE, [] { return false; });
}

DWORD WINAPI GetTickCount() { return static_cast<DWORD>(host::Clock::instance().now()); }
DWORD WINAPI timeGetTime() { return static_cast<DWORD>(host::Clock::instance().now()); }

// ---- critical sections ----
void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION cs) {
  std::memset(cs, 0, sizeof *cs);
  cs->DebugInfo = new CsState;
  cs->LockCount = -1;
}

void WINAPI EnterCriticalSection(LPCRITICAL_SECTION cs) {
  static_cast<CsState*>(cs->DebugInfo)->mu.lock();
  ++cs->RecursionCount;
  cs->OwningThread = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(GetCurrentThreadId()));
}

BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION cs) {
  if (!static_cast<CsState*>(cs->DebugInfo)->mu.try_lock()) return FALSE;
  ++cs->RecursionCount;
  cs->OwningThread = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(GetCurrentThreadId()));
  return TRUE;
}

void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION cs) {
  if (--cs->RecursionCount == 0) cs->OwningThread = nullptr;
  static_cast<CsState*>(cs->DebugInfo)->mu.unlock();
}

void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION cs) {
  delete static_cast<CsState*>(cs->DebugInfo);
  cs->DebugInfo = nullptr;
}

// ---- handles ----
namespace win32 {

HANDLE addHandle(std::shared_ptr<KernelObject> object) {
  HandleTable& t = handles();
  std::lock_guard<std::mutex> g(t.mu);
  std::uintptr_t h = t.next;
  t.next += 4;
  t.objects[h] = std::move(object);
  return reinterpret_cast<HANDLE>(h);
}

std::shared_ptr<KernelObject> findHandle(HANDLE handle) {
  HandleTable& t = handles();
  std::lock_guard<std::mutex> g(t.mu);
  auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
  return it == t.objects.end() ? nullptr : it->second;
}

int openHandleCount() {
  HandleTable& t = handles();
  std::lock_guard<std::mutex> g(t.mu);
  return static_cast<int>(t.objects.size());
}

int onExitProcess(std::function<void()> hook) {
  ExitHooks& h = exitHooks();
  std::lock_guard<std::mutex> g(h.mu);
  int id = h.next++;
  h.hooks.emplace_back(id, std::move(hook));
  return id;
}

void removeExitHook(int id) {
  ExitHooks& h = exitHooks();
  std::lock_guard<std::mutex> g(h.mu);
  h.hooks.erase(std::remove_if(h.hooks.begin(), h.hooks.end(), [id](auto& p) { return p.first == id; }),
                h.hooks.end());
}

void setExitThrows(bool on) { exitHooks().throws = on; }

}  // namespace win32

BOOL WINAPI CloseHandle(HANDLE handle) {
  if (failNow("CloseHandle")) return FALSE;
  if (handle == GetCurrentThread() || handle == GetCurrentProcess()) return TRUE;
  HandleTable& t = handles();
  std::lock_guard<std::mutex> g(t.mu);
  if (t.objects.erase(reinterpret_cast<std::uintptr_t>(handle)) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

// ---- threads ----
DWORD WINAPI GetCurrentThreadId() {
  if (tlsThreadId == 0) tlsThreadId = nextThreadId.fetch_add(4);
  return tlsThreadId;
}

DWORD WINAPI GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }
HANDLE WINAPI GetCurrentThread() { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2)); }
HANDLE WINAPI GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)); }

HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                           DWORD flags, LPDWORD threadId) {
  if (failNow("CreateThread")) return nullptr;
  if (!start) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto obj = std::make_shared<ThreadObject>();
  obj->id = nextThreadId.fetch_add(4);
  obj->resumed = (flags & CREATE_SUSPENDED) == 0;
  if (threadId) *threadId = obj->id;
  std::thread([obj, start, parameter] {
    tlsThreadId = obj->id;
    {
      std::unique_lock<std::mutex> l(obj->mu);
      obj->cv.wait(l, [&] { return obj->resumed; });
    }
    DWORD result;
    try {
      result = start(parameter);
    } catch (const ThreadExitRequest& e) {
      result = e.code;
    }
    std::lock_guard<std::mutex> l(obj->mu);
    obj->exitCode = result;
    obj->done = true;
    obj->cv.notify_all();
  }).detach();
  return win32::addHandle(obj);
}

DWORD WINAPI ResumeThread(HANDLE thread) {
  auto obj = std::dynamic_pointer_cast<ThreadObject>(win32::findHandle(thread));
  if (!obj) {
    SetLastError(ERROR_INVALID_HANDLE);
    return static_cast<DWORD>(-1);
  }
  std::lock_guard<std::mutex> l(obj->mu);
  DWORD previous = obj->resumed ? 0 : 1;
  obj->resumed = true;
  obj->cv.notify_all();
  return previous;
}

BOOL WINAPI GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  if (failNow("GetExitCodeThread")) return FALSE;
  auto obj = std::dynamic_pointer_cast<ThreadObject>(win32::findHandle(thread));
  if (!obj || !exitCode) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> l(obj->mu);
  *exitCode = obj->exitCode;
  return TRUE;
}

void WINAPI ExitThread(DWORD exitCode) { throw ThreadExitRequest{exitCode}; }

// ---- events and waits ----
HANDLE WINAPI CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR) {
  if (failNow("CreateEventA")) return nullptr;
  auto ev = std::make_shared<EventObject>();
  ev->manual = manualReset != FALSE;
  ev->state = initialState != FALSE;
  return win32::addHandle(ev);
}

static BOOL setEventState(HANDLE event, bool state) {
  auto ev = std::dynamic_pointer_cast<EventObject>(win32::findHandle(event));
  if (!ev) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> l(ev->mu);
  ev->state = state;
  if (state) ev->cv.notify_all();
  return TRUE;
}

BOOL WINAPI SetEvent(HANDLE event) { return setEventState(event, true); }
BOOL WINAPI ResetEvent(HANDLE event) { return setEventState(event, false); }

DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD ms) {
  if (failNow("WaitForSingleObject")) return WAIT_FAILED;
  auto obj = win32::findHandle(handle);
  if (!obj) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  host::Clock& clock = host::Clock::instance();
  const host::Millis deadline = ms == INFINITE ? host::Clock::INFINITE_DEADLINE : clock.now() + ms;
  std::unique_lock<std::mutex> lock(obj->mu);
  if (!clock.waitUntil(lock, obj->cv, deadline, [&] { return obj->signaled(false); })) return WAIT_TIMEOUT;
  obj->signaled(true);
  return WAIT_OBJECT_0;
}

void WINAPI ExitProcess(UINT code) {
  std::vector<std::function<void()>> hooks;
  {
    ExitHooks& h = exitHooks();
    std::lock_guard<std::mutex> g(h.mu);
    for (auto& p : h.hooks) hooks.push_back(p.second);
  }
  for (auto& hook : hooks) hook();
  if (exitHooks().throws) throw win32::ProcessExit{code};
  host::winstation::finishAtExit();
  std::fflush(nullptr);
  ::_exit(static_cast<int>(code));
}

// ---- memory blocks ----
namespace {
// Each block carries its size in front of the caller's bytes.
constexpr std::size_t kHeader = 16;

HANDLE allocBlock(const char* fn, UINT flags, SIZE_T bytes) {
  if (failNow(fn)) return nullptr;
  void* raw = (flags & GMEM_ZEROINIT) ? std::calloc(1, bytes + kHeader) : std::malloc(bytes + kHeader);
  if (!raw) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  *static_cast<SIZE_T*>(raw) = bytes;
  return static_cast<char*>(raw) + kHeader;
}

HANDLE freeBlock(const char* fn, HANDLE block) {
  if (failNow(fn)) return block;
  if (block) std::free(static_cast<char*>(block) - kHeader);
  return nullptr;
}

SIZE_T blockSize(HANDLE block) { return block ? *reinterpret_cast<SIZE_T*>(static_cast<char*>(block) - kHeader) : 0; }
}  // namespace

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes) { return allocBlock("GlobalAlloc", flags, bytes); }
HGLOBAL WINAPI GlobalFree(HGLOBAL block) { return freeBlock("GlobalFree", block); }
LPVOID WINAPI GlobalLock(HGLOBAL block) { return block; }
BOOL WINAPI GlobalUnlock(HGLOBAL) { return FALSE; }  // not locked any more
SIZE_T WINAPI GlobalSize(HGLOBAL block) { return blockSize(block); }
HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes) { return allocBlock("LocalAlloc", flags, bytes); }
HLOCAL WINAPI LocalFree(HLOCAL block) { return freeBlock("LocalFree", block); }
LPVOID WINAPI LocalLock(HLOCAL block) { return block; }
BOOL WINAPI LocalUnlock(HLOCAL) { return FALSE; }
SIZE_T WINAPI LocalSize(HLOCAL block) { return blockSize(block); }

// ---- strings ----
int wvsprintfA(LPSTR buffer, LPCSTR format, va_list args) {
  constexpr std::size_t kMax = 1024;
  std::string out;
  for (const char* p = format; *p && out.size() < kMax; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    const char* start = p++;
    if (*p == '%') {
      out += '%';
      continue;
    }
    std::string conversion = "%";
    while (*p == '-' || *p == '0' || *p == '#') conversion += *p++;
    while (std::isdigit(static_cast<unsigned char>(*p))) conversion += *p++;
    if (*p == '.') {
      conversion += *p++;
      while (std::isdigit(static_cast<unsigned char>(*p))) conversion += *p++;
    }
    if (*p == 'l' || *p == 'h') ++p;  // Windows' long is 32-bit: read an int either way
    char tmp[kMax + 64];
    switch (*p) {
      case 'd':
      case 'i':
        std::snprintf(tmp, sizeof tmp, (conversion + "d").c_str(), va_arg(args, int));
        break;
      case 'u':
        std::snprintf(tmp, sizeof tmp, (conversion + "u").c_str(), va_arg(args, unsigned));
        break;
      case 'x':
      case 'X':
        std::snprintf(tmp, sizeof tmp, (conversion + *p).c_str(), va_arg(args, unsigned));
        break;
      case 'c':
        std::snprintf(tmp, sizeof tmp, (conversion + "c").c_str(), va_arg(args, int));
        break;
      case 's': {
        const char* s = va_arg(args, const char*);
        std::snprintf(tmp, sizeof tmp, (conversion + "s").c_str(), s ? s : "(null)");
        break;
      }
      case 'p':
        std::snprintf(tmp, sizeof tmp, "%p", va_arg(args, void*));
        break;
      default:
        // Unknown conversion: copied as it stands.
        out.append(start, static_cast<std::size_t>(p - start) + (*p ? 1 : 0));
        if (!*p) --p;
        continue;
    }
    out += tmp;
  }
  if (out.size() > kMax - 1) out.resize(kMax - 1);
  std::memcpy(buffer, out.c_str(), out.size() + 1);
  return static_cast<int>(out.size());
}

int wsprintfA(LPSTR buffer, LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  int n = wvsprintfA(buffer, format, args);
  va_end(args);
  return n;
}

int WINAPI lstrlenA(LPCSTR s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

LPSTR WINAPI lstrcpyA(LPSTR dst, LPCSTR src) {
  if (!dst || !src) return nullptr;
  return std::strcpy(dst, src);
}

LPSTR WINAPI lstrcpynA(LPSTR dst, LPCSTR src, int maxChars) {
  if (!dst || !src || maxChars <= 0) return dst;
  int i = 0;
  for (; i < maxChars - 1 && src[i]; ++i) dst[i] = src[i];
  dst[i] = '\0';
  return dst;
}

LPSTR WINAPI lstrcatA(LPSTR dst, LPCSTR src) {
  if (!dst || !src) return nullptr;
  return std::strcat(dst, src);
}

int WINAPI lstrcmpA(LPCSTR a, LPCSTR b) {
  int r = std::strcmp(a ? a : "", b ? b : "");
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

int WINAPI lstrcmpiA(LPCSTR a, LPCSTR b) {
  const unsigned char* x = reinterpret_cast<const unsigned char*>(a ? a : "");
  const unsigned char* y = reinterpret_cast<const unsigned char*>(b ? b : "");
  for (;; ++x, ++y) {
    int cx = std::tolower(*x), cy = std::tolower(*y);
    if (cx != cy) return cx < cy ? -1 : 1;
    if (!cx) return 0;
  }
}

int WINAPI MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  long long num = static_cast<long long>(a) * b;
  long long den = c;
  const bool negative = (num < 0) != (den < 0);
  if (num < 0) num = -num;
  if (den < 0) den = -den;
  long long r = (num + den / 2) / den;
  if (negative) r = -r;
  if (r > 0x7FFFFFFFLL || r < -0x80000000LL) return -1;
  return static_cast<int>(r);
}

void WINAPI OutputDebugStringA(LPCSTR) {}
