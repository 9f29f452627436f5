#include "win32/faults.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

#include "win32/kernel32.h"

namespace win32::faults {
namespace {

struct Fault {
  DWORD code = 0;
  int times = 0;
};

// Looked up by the caller's name as it stands (std::less<>), without making a string of it.
struct State {
  std::mutex mu;
  std::map<std::string, Fault, std::less<>> faults;
  std::map<std::string, std::vector<std::function<void()>>, std::less<>> hooks;
  std::map<std::string, int, std::less<>> counts;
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
  const std::string_view name(function);
  std::vector<std::function<void()>> hooks;
  {
    std::lock_guard<std::mutex> g(s.mu);
    auto c = s.counts.find(name);
    if (c != s.counts.end()) ++c->second;
    else s.counts.emplace(std::string(name), 1);
    auto h = s.hooks.find(name);
    if (h != s.hooks.end()) hooks = h->second;
    else if (s.faults.empty()) return false;  // nothing registered: the usual case
  }
  for (auto& hook : hooks) hook();  // without the lock: a hook may call other stand-ins
  std::lock_guard<std::mutex> g(s.mu);
  auto f = s.faults.find(name);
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
