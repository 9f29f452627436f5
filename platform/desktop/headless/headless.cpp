#include "desktop/headless/headless.h"

#include <algorithm>


namespace desktop {

ElementId HeadlessDesktop::create(ElementId parent, const std::string& kind, const std::string& name, HWND hwnd) {
  std::lock_guard<std::mutex> g(mu_);
  ElementMirror e;
  e.id = next_++;
  e.parent = parent;
  e.kind = kind;
  e.name = name;
  e.hwnd = hwnd;
  elements_[e.id] = e;
  auto p = elements_.find(parent);
  if (p != elements_.end()) p->second.children.push_back(e.id);
  return e.id;
}

void HeadlessDesktop::set(ElementId id, const std::string& property, const Value& value) {
  bool boxShown = false;
  {
    std::lock_guard<std::mutex> g(mu_);
    auto it = elements_.find(id);
    if (it == elements_.end()) return;
    it->second.props[property] = value;
    boxShown = it->second.kind == "MessageBox" && property == "Visible" && value.asBool();
  }
  if (boxShown) answerIfQueued(id);
}

void HeadlessDesktop::destroy(ElementId id) {
  std::lock_guard<std::mutex> g(mu_);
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
