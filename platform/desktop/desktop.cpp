#include "desktop/desktop.h"

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>

#include "desktop/headless/headless.h"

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

// ---- input ----
namespace {
std::atomic<InputPort*> port{nullptr};
}  // namespace

void connectInput(InputPort* p) { port.store(p, std::memory_order_release); }

InputPort& inputPort() {
  InputPort* p = port.load(std::memory_order_acquire);
  if (!p) throw std::logic_error("no input port is connected to the desktop");
  return *p;
}

std::uint64_t postInput(HWND hwnd, const Input& input) {
  InputPort* p = port.load(std::memory_order_acquire);
  if (!p) return 0;
  if (input.kind == InputKind::KeyDown || input.kind == InputKind::KeyUp) {
    const bool down = input.kind == InputKind::KeyDown;
    p->setKeyState(VK_SHIFT, down && input.shift);
    p->setKeyState(VK_CONTROL, down && input.ctrl);
    p->setKeyState(VK_MENU, down && input.alt);
    p->setKeyState(input.key, down);
  }
  return p->postInput(hwnd, input);
}

// ---- work to finish before text ----
namespace {
std::mutex beforeTextMu;
std::function<void()> beforeTextWait;
}  // namespace

void setBeforeText(std::function<void()> wait) {
  std::lock_guard<std::mutex> g(beforeTextMu);
  beforeTextWait = std::move(wait);
}

void beforeText() {
  std::function<void()> wait;
  {
    std::lock_guard<std::mutex> g(beforeTextMu);
    wait.swap(beforeTextWait);
  }
  if (wait) wait();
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
