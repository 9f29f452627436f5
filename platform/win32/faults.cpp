#include "win32/faults.h"

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

#include "win32/kernel32.h"

namespace win32::faults {
namespace {

struct Fault {
  DWORD code = 0;
  int times = 0;
};

struct State {
  std::mutex mu;
  std::map<std::string, Fault> faults;
  std::map<std::string, std::vector<std::function<void()>>> hooks;
  std::map<std::string, int> counts;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

void fail(const std::string& function, DWORD code, int times) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  s.faults[function] = Fault{code, times};
}

void onCall(const std::string& function, std::function<void()> hook) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  s.hooks[function].push_back(std::move(hook));
}

void clear() {
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  s.faults.clear();
  s.hooks.clear();
  s.counts.clear();
}

bool check(const char* function, DWORD& code) {
  State& s = state();
  std::vector<std::function<void()>> hooks;
  {
    std::lock_guard<std::mutex> g(s.mu);
    ++s.counts[function];
    auto h = s.hooks.find(function);
    if (h != s.hooks.end()) hooks = h->second;
  }
  for (auto& hook : hooks) hook();  // without the lock: a hook may call other stand-ins
  std::lock_guard<std::mutex> g(s.mu);
  auto f = s.faults.find(function);
  if (f == s.faults.end() || f->second.times == 0) return false;
  code = f->second.code;
  if (f->second.times > 0 && --f->second.times == 0) s.faults.erase(f);
  return true;
}

bool failNow(const char* function) {
  DWORD code = 0;
  if (!check(function, code)) return false;
  SetLastError(code);
  return true;
}

int calls(const std::string& function) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  auto it = s.counts.find(function);
  return it == s.counts.end() ? 0 : it->second;
}

}  // namespace win32::faults
