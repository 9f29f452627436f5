#include "desktop/desktop.h"

#include <atomic>
#include <map>
#include <mutex>

#include "desktop/headless/headless.h"
#include "win32/user32.h"

namespace desktop {

// ---- Value ----
bool Value::asBool(bool def) const {
  if (auto b = std::get_if<bool>(&data_)) return *b;
  if (auto i = std::get_if<std::int64_t>(&data_)) return *i != 0;
  if (auto s = std::get_if<std::string>(&data_)) return *s == "True" || *s == "true" || *s == "1";
  return def;
}

std::int64_t Value::asInt(std::int64_t def) const {
  if (auto i = std::get_if<std::int64_t>(&data_)) return *i;
  if (auto b = std::get_if<bool>(&data_)) return *b ? 1 : 0;
  if (auto s = std::get_if<std::string>(&data_)) {
    try {
      std::size_t used = 0;
      long long v = std::stoll(*s, &used, 0);
      if (used == s->size()) return v;
    } catch (...) {
    }
  }
  return def;
}

std::string Value::asString() const {
  if (auto s = std::get_if<std::string>(&data_)) return *s;
  if (auto i = std::get_if<std::int64_t>(&data_)) return std::to_string(*i);
  if (auto b = std::get_if<bool>(&data_)) return *b ? "True" : "False";
  if (auto l = std::get_if<StringList>(&data_)) {
    std::string out;
    for (std::size_t k = 0; k < l->size(); ++k) {
      if (k) out += "\n";
      out += (*l)[k];
    }
    return out;
  }
  return "";
}

StringList Value::asList() const {
  if (auto l = std::get_if<StringList>(&data_)) return *l;
  return {};
}

BitmapPtr Value::asBitmap() const {
  if (auto b = std::get_if<BitmapPtr>(&data_)) return *b;
  return nullptr;
}

bool operator==(const Value& a, const Value& b) { return a.data_ == b.data_; }

const char* inputKindName(InputKind kind) {
  switch (kind) {
    case InputKind::Click: return "Click";
    case InputKind::DoubleClick: return "DoubleClick";
    case InputKind::KeyDown: return "KeyDown";
    case InputKind::KeyUp: return "KeyUp";
    case InputKind::Char: return "Char";
    case InputKind::SetText: return "SetText";
    case InputKind::Select: return "Select";
    case InputKind::Check: return "Check";
    case InputKind::ColumnClick: return "ColumnClick";
    case InputKind::Close: return "Close";
    case InputKind::SysCommand: return "SysCommand";
    case InputKind::MessageBoxAnswer: return "MessageBoxAnswer";
    case InputKind::Activate: return "Activate";
    case InputKind::Resize: return "Resize";
  }
  return "?";
}

// ---- input records ----
namespace {
struct Inputs {
  std::mutex mu;
  std::map<std::uint64_t, Input> records;
  std::uint64_t next = 1;
};
Inputs& inputs() {
  static Inputs* i = new Inputs;
  return *i;
}
}  // namespace

std::uint64_t postInput(HWND hwnd, const Input& input) {
  Inputs& in = inputs();
  std::uint64_t id;
  {
    std::lock_guard<std::mutex> g(in.mu);
    id = in.next++;
    in.records[id] = input;
  }
  if (input.kind == InputKind::KeyDown || input.kind == InputKind::KeyUp) {
    const bool down = input.kind == InputKind::KeyDown;
    win32::setKeyState(VK_SHIFT, down && input.shift);
    win32::setKeyState(VK_CONTROL, down && input.ctrl);
    win32::setKeyState(VK_MENU, down && input.alt);
    win32::setKeyState(input.key, down);
  }
  if (!PostMessageA(hwnd, WM_DESKTOP_INPUT, static_cast<WPARAM>(id), static_cast<LPARAM>(input.element))) {
    std::lock_guard<std::mutex> g(in.mu);
    in.records.erase(id);
    return 0;
  }
  return id;
}

std::optional<Input> takeInput(std::uint64_t recordId) {
  Inputs& in = inputs();
  std::lock_guard<std::mutex> g(in.mu);
  auto it = in.records.find(recordId);
  if (it == in.records.end()) return std::nullopt;
  Input r = it->second;
  in.records.erase(it);
  return r;
}

std::size_t pendingInputs() {
  Inputs& in = inputs();
  std::lock_guard<std::mutex> g(in.mu);
  return in.records.size();
}

// ---- the current desktop ----
namespace {
std::mutex installMu;
std::unique_ptr<Desktop> installed;
std::atomic<Desktop*> currentPtr{nullptr};
}  // namespace

Desktop& current() {
  Desktop* d = currentPtr.load(std::memory_order_acquire);
  if (d) return *d;
  std::lock_guard<std::mutex> g(installMu);
  if (!installed) {
    installed = std::make_unique<HeadlessDesktop>();
    currentPtr.store(installed.get(), std::memory_order_release);
  }
  return *installed;
}

void install(std::unique_ptr<Desktop> desktop) {
  std::lock_guard<std::mutex> g(installMu);
  // The previous desktop is kept alive until exit: another thread may still be inside it.
  static std::vector<std::unique_ptr<Desktop>> retired;
  if (installed) retired.push_back(std::move(installed));
  installed = desktop ? std::move(desktop) : std::make_unique<HeadlessDesktop>();
  currentPtr.store(installed.get(), std::memory_order_release);
}

bool isHeadless() { return dynamic_cast<HeadlessDesktop*>(&current()) != nullptr; }

}  // namespace desktop
