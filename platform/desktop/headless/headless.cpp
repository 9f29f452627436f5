#include "desktop/headless/headless.h"

#include <algorithm>
#include <cstring>

using namespace std::string_view_literals;

namespace desktop {

namespace {

// A hash of a property name from its length and its first and last bytes (eight of each, fewer
// for a short name): names differ there ("Font.Size" and "Font.Name" too), and a rare
// collision only costs a compare.
std::uint64_t tagOf(std::string_view name) {
  const std::size_t n = name.size();
  std::uint64_t head = 0, tail = 0;
  const char* d = name.data();
  if (n >= 8) {
    std::memcpy(&head, d, 8);
    std::memcpy(&tail, d + n - 8, 8);
  } else if (n >= 4) {  // the first and the last four bytes, which overlap below eight
    std::uint32_t lo, hi;
    std::memcpy(&lo, d, 4);
    std::memcpy(&hi, d + n - 4, 4);
    head = lo | (std::uint64_t{hi} << 32);
  } else if (n > 0) {
    head = static_cast<unsigned char>(d[0]) | static_cast<unsigned>(static_cast<unsigned char>(d[n / 2])) << 8 |
           static_cast<unsigned>(static_cast<unsigned char>(d[n - 1])) << 16;
  }
  std::uint64_t h = (head ^ (tail * 0x9E3779B97F4A7C15ull) ^ n) * 0xFF51AFD7ED558CCDull;
  return h ^ (h >> 29);
}

// Kept out of line, so that the probe around them needs no registers saved: a hit is one
// compare per set, names past the index are rare.
[[gnu::noinline]] bool sameName(const std::string& a, std::string_view b) { return a == b; }

[[gnu::noinline]] std::size_t scan(const std::vector<Properties::Entry>& entries, std::size_t from,
                                   std::string_view name) {
  for (std::size_t i = from; i < entries.size(); ++i)
    if (entries[i].first == name) return i;
  return entries.size();
}

}  // namespace

std::size_t Properties::indexOf(std::string_view name, std::uint64_t tag) const {
  const unsigned check = static_cast<unsigned>(tag >> 56);
  for (std::size_t s = tag & (kSlots - 1);; s = (s + 1) & (kSlots - 1)) {
    const unsigned slot = slots_[s];
    if (slot == 0) break;
    const std::size_t at = (slot & 0xFF) - 1;
    if ((slot >> 8) == check && sameName(entries_[at].first, name)) return at;
  }
  return entries_.size() > kIndexed ? scan(entries_, kIndexed, name) : entries_.size();
}

Properties::const_iterator Properties::find(std::string_view name) const {
  return entries_.begin() + static_cast<std::ptrdiff_t>(indexOf(name, tagOf(name)));
}

void Properties::set(std::string_view name, const Value& value) {
  const std::uint64_t tag = tagOf(name);
  const std::size_t i = indexOf(name, tag);
  if (i < entries_.size()) {
    entries_[i].second = value;
    return;
  }
  if (entries_.empty()) entries_.reserve(32);  // what a control sets when it is made
  if (i < kIndexed) {
    std::size_t s = tag & (kSlots - 1);
    while (slots_[s] != 0) s = (s + 1) & (kSlots - 1);
    slots_[s] = static_cast<std::uint16_t>((i + 1) | (tag >> 56) << 8);
  }
  entries_.emplace_back(std::string(name), value);
}

ElementId HeadlessDesktop::create(ElementId parent, const std::string& kind, const std::string& name, HWND hwnd) {
  std::lock_guard<std::mutex> g(mu_);
  const ElementId id = next_++;
  ElementMirror& e = elements_[id];
  e.id = id;
  e.parent = parent;
  e.kind = kind;
  e.name = name;
  e.hwnd = hwnd;
  auto p = elements_.find(parent);
  if (p != elements_.end()) p->second.children.push_back(id);
  return id;
}

ElementMirror* HeadlessDesktop::findLocked(ElementId id) {
  if (last_ && last_->id == id) return last_;
  auto it = elements_.find(id);
  if (it == elements_.end()) return nullptr;
  return last_ = &it->second;
}

namespace {
// Whether setting `property` to `value` shows the message box `e`.
bool showsBox(const ElementMirror& e, std::string_view property, const Value& value) {
  return property == "Visible"sv && e.kind == "MessageBox"sv && value.asBool();
}
}  // namespace

void HeadlessDesktop::set(ElementId id, const std::string& property, const Value& value) {
  bool boxShown = false;
  {
    std::lock_guard<std::mutex> g(mu_);
    ElementMirror* e = findLocked(id);
    if (!e) return;
    e->props.set(property, value);
    boxShown = showsBox(*e, property, value);
  }
  if (boxShown) answerIfQueued(id);
}

void HeadlessDesktop::setMany(ElementId id, const PropertyList& properties) {
  bool boxShown = false;
  {
    std::lock_guard<std::mutex> g(mu_);
    ElementMirror* e = findLocked(id);
    if (!e) return;
    for (const auto& [property, value] : properties) {
      e->props.set(property, value);
      boxShown = boxShown || showsBox(*e, property, value);
    }
  }
  if (boxShown) answerIfQueued(id);
}

void HeadlessDesktop::destroy(ElementId id) {
  std::lock_guard<std::mutex> g(mu_);
  last_ = nullptr;
  std::vector<ElementId> todo{id};
  while (!todo.empty()) {
    ElementId cur = todo.back();
    todo.pop_back();
    auto it = elements_.find(cur);
    if (it == elements_.end()) continue;
    todo.insert(todo.end(), it->second.children.begin(), it->second.children.end());
    auto p = elements_.find(it->second.parent);
    if (p != elements_.end()) {
      auto& ch = p->second.children;
      ch.erase(std::remove(ch.begin(), ch.end(), cur), ch.end());
    }
    elements_.erase(it);
  }
}

void HeadlessDesktop::windowChanged(HWND hwnd, WindowEvent event, std::int64_t) {
  if (event == WindowEvent::Foreground || event == WindowEvent::BroughtToTop) {
    std::lock_guard<std::mutex> g(mu_);
    foreground_.push_back(hwnd);
  }
}

void HeadlessDesktop::beep(UINT) {}

bool HeadlessDesktop::openUrl(const std::string& url) {
  std::lock_guard<std::mutex> g(mu_);
  urls_.push_back(url);
  return false;
}

std::optional<ElementMirror> HeadlessDesktop::element(ElementId id) const {
  std::lock_guard<std::mutex> g(mu_);
  auto it = elements_.find(id);
  if (it == elements_.end()) return std::nullopt;
  return it->second;
}

std::vector<ElementMirror> HeadlessDesktop::elements() const {
  std::lock_guard<std::mutex> g(mu_);
  std::vector<ElementMirror> out;
  for (auto& [id, e] : elements_) out.push_back(e);
  return out;
}

std::vector<std::string> HeadlessDesktop::openedUrls() const {
  std::lock_guard<std::mutex> g(mu_);
  return urls_;
}

std::vector<HWND> HeadlessDesktop::foregroundHistory() const {
  std::lock_guard<std::mutex> g(mu_);
  return foreground_;
}

void HeadlessDesktop::queueBoxAnswer(int result) {
  std::lock_guard<std::mutex> g(mu_);
  boxAnswers_.push_back(result);
}

std::size_t HeadlessDesktop::queuedBoxAnswers() const {
  std::lock_guard<std::mutex> g(mu_);
  return boxAnswers_.size();
}

void HeadlessDesktop::clearBoxAnswers() {
  std::lock_guard<std::mutex> g(mu_);
  boxAnswers_.clear();
}

void HeadlessDesktop::answerIfQueued(ElementId id) {
  HWND hwnd;
  int answer;
  {
    std::lock_guard<std::mutex> g(mu_);
    if (boxAnswers_.empty()) return;
    auto it = elements_.find(id);
    if (it == elements_.end()) return;
    hwnd = it->second.hwnd;
    answer = boxAnswers_.front();
    boxAnswers_.pop_front();
  }
  Input in;
  in.kind = InputKind::MessageBoxAnswer;
  in.element = id;
  in.index = answer;
  postInput(hwnd, in);
}

HeadlessDesktop* headless() { return dynamic_cast<HeadlessDesktop*>(&current()); }

}  // namespace desktop
