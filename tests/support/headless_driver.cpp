#include "headless_driver.h"

#include <algorithm>
#include <set>

#include "win32/kernel32.h"
#include "win32/user32.h"
#include "win32/user32_host.h"

namespace desktop::testing {

namespace {

bool isBox(const ElementMirror& e) { return e.kind == "MessageBox"; }

bool propOr(const ElementMirror& e, const char* name, bool def) {
  auto it = e.props.find(name);
  return it == e.props.end() ? def : it->second.asBool(def);
}

std::string describe(const ElementMirror& e) {
  return e.kind + " '" + e.name + "' (#" + std::to_string(e.id) + ")";
}

}  // namespace

Driver::Driver(std::chrono::milliseconds idleTimeout) : idleTimeout_(idleTimeout) {}

HeadlessDesktop& Driver::desktop() const {
  HeadlessDesktop* d = desktop::headless();
  if (!d) throw std::runtime_error("the current desktop is not the headless one");
  return *d;
}

std::optional<ElementId> Driver::findForm(const std::string& nameOrCaption) const {
  std::optional<ElementId> hidden;
  for (const auto& e : desktop().elements()) {
    if (e.parent != 0 || isBox(e)) continue;
    auto cap = e.props.find("Caption");
    const bool hit = e.name == nameOrCaption || (cap != e.props.end() && cap->second.asString() == nameOrCaption);
    if (!hit) continue;
    if (propOr(e, "Visible", false)) return e.id;
    if (!hidden) hidden = e.id;
  }
  return hidden;
}

ElementId Driver::form(const std::string& nameOrCaption) const {
  auto f = findForm(nameOrCaption);
  if (!f) {
    std::string known;
    for (const auto& e : desktop().elements())
      if (e.parent == 0 && !isBox(e)) known += " " + e.name;
    throw std::runtime_error("no form named or captioned '" + nameOrCaption + "'; forms:" + known);
  }
  return *f;
}

std::optional<ElementId> Driver::findControl(ElementId form, const std::string& name) const {
  auto all = desktop().elements();
  std::map<ElementId, const ElementMirror*> byId;
  for (const auto& e : all) byId[e.id] = &e;
  std::vector<ElementId> todo{form};
  while (!todo.empty()) {
    ElementId cur = todo.front();
    todo.erase(todo.begin());
    auto it = byId.find(cur);
    if (it == byId.end()) continue;
    if (cur != form && it->second->name == name) return cur;
    todo.insert(todo.end(), it->second->children.begin(), it->second->children.end());
  }
  return std::nullopt;
}

ElementId Driver::control(ElementId form, const std::string& name) const {
  auto c = findControl(form, name);
  if (!c) throw std::runtime_error("no control '" + name + "' in " + describe(element(form)));
  return *c;
}

ElementId Driver::control(const std::string& formName, const std::string& controlName) const {
  return control(form(formName), controlName);
}

std::vector<ElementId> Driver::visibleForms() const {
  std::vector<ElementId> out;
  for (const auto& e : desktop().elements())
    if (e.parent == 0 && !isBox(e) && propOr(e, "Visible", false)) out.push_back(e.id);
  return out;
}

ElementMirror Driver::element(ElementId id) const {
  auto e = desktop().element(id);
  if (!e) throw std::runtime_error("element #" + std::to_string(id) + " no longer exists");
  return *e;
}

Value Driver::prop(ElementId id, const std::string& property) const {
  auto e = element(id);
  auto it = e.props.find(property);
  return it == e.props.end() ? Value() : it->second;
}

std::string Driver::text(ElementId id, const std::string& property) const { return prop(id, property).asString(); }
std::int64_t Driver::integer(ElementId id, const std::string& property) const { return prop(id, property).asInt(); }
bool Driver::flag(ElementId id, const std::string& property) const { return prop(id, property).asBool(); }
StringList Driver::list(ElementId id, const std::string& property) const { return prop(id, property).asList(); }

bool Driver::canInput(ElementId id) const {
  for (ElementId cur = id; cur;) {
    auto e = desktop().element(cur);
    if (!e) return false;
    if (!propOr(*e, "Visible", true) || !propOr(*e, "Enabled", true)) return false;
    if (e->hwnd && !IsWindowEnabled(e->hwnd)) return false;
    cur = e->parent;
  }
  return true;
}

void Driver::requireInput(ElementId id) const {
  if (canInput(id)) return;
  auto e = element(id);
  std::string why = "hidden, disabled or behind a modal window";
  auto boxes = openBoxes();
  if (!boxes.empty()) why += "; open message box: '" + boxes.back().caption + "': '" + boxes.back().text + "'";
  throw std::runtime_error(describe(e) + " cannot take input: " + why);
}

void Driver::post(ElementId id, const Input& input) {
  auto e = element(id);
  Input in = input;
  in.element = id;
  postInput(e.hwnd, in);
  if (!waitIdle()) throw std::runtime_error("the UI did not become idle after " + std::string(inputKindName(in.kind)));
}

static Input make(InputKind kind) {
  Input in;
  in.kind = kind;
  return in;
}

void Driver::click(ElementId id) {
  requireInput(id);
  post(id, make(InputKind::Click));
}

void Driver::doubleClick(ElementId id) {
  requireInput(id);
  post(id, make(InputKind::DoubleClick));
}

void Driver::typeText(ElementId id, const std::string& text) {
  requireInput(id);
  Input in = make(InputKind::SetText);
  in.text = text;
  post(id, in);
}

void Driver::keyDown(ElementId id, int virtualKey, bool shift, bool ctrl, bool alt) {
  requireInput(id);
  Input in = make(InputKind::KeyDown);
  in.key = virtualKey, in.shift = shift, in.ctrl = ctrl, in.alt = alt;
  post(id, in);
}

void Driver::keyUp(ElementId id, int virtualKey, bool shift, bool ctrl, bool alt) {
  if (!desktop().element(id)) return;  // the key-down may have closed the form
  Input in = make(InputKind::KeyUp);
  in.key = virtualKey, in.shift = shift, in.ctrl = ctrl, in.alt = alt;
  post(id, in);
}

void Driver::key(ElementId id, int virtualKey, bool shift, bool ctrl, bool alt) {
  keyDown(id, virtualKey, shift, ctrl, alt);
  keyUp(id, virtualKey, shift, ctrl, alt);
}

void Driver::typeChar(ElementId id, char c) {
  requireInput(id);
  Input in = make(InputKind::Char);
  in.text = std::string(1, c);
  in.key = static_cast<unsigned char>(c);
  post(id, in);
}

void Driver::select(ElementId id, int index) {
  requireInput(id);
  Input in = make(InputKind::Select);
  in.index = index;
  post(id, in);
}

void Driver::check(ElementId id, bool checked) {
  requireInput(id);
  Input in = make(InputKind::Check);
  in.checked = checked;
  post(id, in);
}

void Driver::columnClick(ElementId id, int column) {
  requireInput(id);
  Input in = make(InputKind::ColumnClick);
  in.index = column;
  post(id, in);
}

void Driver::closeForm(ElementId form) {
  auto e = element(form);
  win32::invokeSystemCommand(e.hwnd, SC_CLOSE);
  if (!waitIdle()) throw std::runtime_error("the UI did not become idle after closing " + describe(e));
}

void Driver::sysCommand(ElementId form, int commandId) {
  auto e = element(form);
  win32::invokeSystemCommand(e.hwnd, static_cast<UINT>(commandId));
  if (!waitIdle()) throw std::runtime_error("the UI did not become idle after a system command");
}

void Driver::activate(ElementId form) { post(form, make(InputKind::Activate)); }

std::vector<BoxInfo> Driver::openBoxes() const {
  std::vector<BoxInfo> out;
  for (const auto& e : desktop().elements()) {
    if (!isBox(e) || !propOr(e, "Visible", false)) continue;
    BoxInfo b;
    b.id = e.id;
    b.hwnd = e.hwnd;
    auto get = [&](const char* n) {
      auto it = e.props.find(n);
      return it == e.props.end() ? Value() : it->second;
    };
    b.caption = get("Caption").asString();
    b.text = get("Text").asString();
    b.buttons = get("Buttons").asString();
    b.icon = get("Icon").asString();
    b.owner = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(get("Owner").asInt()));
    out.push_back(b);
  }
  return out;
}

std::optional<BoxInfo> Driver::topBox() const {
  auto boxes = openBoxes();
  if (boxes.empty()) return std::nullopt;
  return boxes.back();
}

static bool boxHasButton(const std::string& buttons, int result) {
  switch (result) {
    case IDOK: return buttons.find("OK") != std::string::npos;
    case IDCANCEL: return buttons.find("Cancel") != std::string::npos;
    case IDYES: return buttons.find("Yes") != std::string::npos;
    case IDNO: return buttons.find("No") != std::string::npos;
    case IDABORT: return buttons.find("Abort") != std::string::npos;
    case IDRETRY: return buttons.find("Retry") != std::string::npos;
    case IDIGNORE: return buttons.find("Ignore") != std::string::npos;
    default: return false;
  }
}

void Driver::answerBox(int result) {
  auto box = topBox();
  if (!box) throw std::runtime_error("no message box is open");
  if (!boxHasButton(box->buttons, result))
    throw std::runtime_error("message box '" + box->text + "' has no button for answer " + std::to_string(result) +
                             " (buttons: " + box->buttons + ")");
  Input in = make(InputKind::MessageBoxAnswer);
  in.element = box->id;
  in.index = result;
  postInput(box->hwnd, in);
  if (!waitIdle()) throw std::runtime_error("the UI did not become idle after answering a message box");
}

void Driver::answerNextBox(int result) { desktop().queueBoxAnswer(result); }

BoxInfo Driver::waitForBox() {
  host::Clock& clock = host::Clock::instance();
  const auto deadline = std::chrono::steady_clock::now() + idleTimeout_;
  for (;;) {
    const auto seen = clock.idleGeneration();
    if (auto b = topBox()) return *b;
    if (std::chrono::steady_clock::now() >= deadline) throw std::runtime_error("no message box appeared");
    win32::pumpThread(false);
    clock.waitIdleChange(seen, std::chrono::milliseconds(5));
  }
}

bool Driver::waitIdle() const {
  host::Clock& clock = host::Clock::instance();
  const DWORD me = GetCurrentThreadId();
  const auto deadline = std::chrono::steady_clock::now() + idleTimeout_;
  for (;;) {
    win32::pumpThread(false);
    const auto seen = clock.idleGeneration();
    bool all = win32::queueIsEmpty(me);
    for (DWORD tid : win32::uiThreads()) {
      if (!all) break;
      if (tid != me && !win32::threadIsIdle(tid)) all = false;
    }
    // No thread went to sleep or woke up while we looked: they were all idle at one moment,
    // not each at a moment of its own.
    if (all && clock.idleGeneration() == seen) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    clock.waitIdleChange(seen, std::chrono::milliseconds(5));
  }
}

void Driver::runUntil(host::Millis t) {
  host::Clock& clock = host::Clock::instance();
  clock.grantUntil(t);
  win32::pumpThread(true);
  if (!waitIdle()) throw std::runtime_error("the UI did not become idle while running the clock");
  if (clock.isVirtual() && clock.now() < t) {
    // Nobody waited on the clock: move it to `t` here, running the events on the way.
    clock.sleep(t - clock.now());
    win32::pumpThread(false);
    if (!waitIdle()) throw std::runtime_error("the UI did not become idle while running the clock");
  }
}

void Driver::runFor(host::Millis ms) { runUntil(host::Clock::instance().now() + ms); }

host::Millis Driver::now() const { return host::Clock::instance().now(); }

}  // namespace desktop::testing
