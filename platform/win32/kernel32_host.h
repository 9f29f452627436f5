// The stand-in's own hooks of kernel32, beside the API that Windows programs call (kernel32.h):
// kernel objects and the handle table for the other stand-ins, exit hooks, and
// how tests run a program in-process.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "win32/kernel32.h"

namespace win32 {

// A kernel object behind a HANDLE. Waitable objects keep their state under `mu` and notify
// `cv` when it changes; WaitForSingleObject waits on the clock with them.
class KernelObject {
 public:
  virtual ~KernelObject() = default;
  // Called with `mu` held: whether a wait on the object is satisfied now; `consume` is true
  // when the wait is about to return on it (an auto-reset event resets itself).
  virtual bool signaled(bool consume) { (void)consume; return false; }
  std::mutex mu;
  std::condition_variable cv;
};

// Enters an object into the process's handle table (the table holds a reference until
// CloseHandle). Returns the new handle.
HANDLE addHandle(std::shared_ptr<KernelObject> object);
// The object of a handle (null for an unknown or closed handle); pseudo handles give null.
std::shared_ptr<KernelObject> findHandle(HANDLE handle);
// Number of open handles (tests check open/close balance).
int openHandleCount();

// Hooks that ExitProcess runs in registration order before the process ends (for example to
// flush a log). Returns an id for removeExitHook.
int onExitProcess(std::function<void()> hook);
void removeExitHook(int id);

// Test binaries run programs in-process: with exitThrows(true), ExitProcess runs the hooks and
// throws ProcessExit instead of ending the process (the UI thread runner catches it).
struct ProcessExit {
  UINT code;
};
void setExitThrows(bool on);

}  // namespace win32
