// The headless desktop: draws nothing, keeps a mirror of every element and its properties so
// that tests can find, read and drive them (driver.h).
#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "desktop/desktop.h"

namespace desktop {

struct ElementMirror {
  ElementId id = 0;
  ElementId parent = 0;
  std::string kind;
  std::string name;
  HWND hwnd = nullptr;
  std::map<std::string, Value> props;
  std::vector<ElementId> children;  // in creation order
};

class HeadlessDesktop : public Desktop {
 public:
  ElementId create(ElementId parent, const std::string& kind, const std::string& name, HWND hwnd) override;
  void set(ElementId id, const std::string& property, const Value& value) override;
  void destroy(ElementId id) override;
  void windowChanged(HWND hwnd, WindowEvent event, std::int64_t value) override;
  void beep(UINT type) override;
  bool openUrl(const std::string& url) override;

  // Snapshot reads (thread-safe).
  std::optional<ElementMirror> element(ElementId id) const;
  std::vector<ElementMirror> elements() const;  // every live element in creation order
  std::vector<std::string> openedUrls() const;
  // Windows brought to the front through user32, oldest first (tests of single-instance starts).
  std::vector<HWND> foregroundHistory() const;

  // Message boxes: answers queued for the next boxes (oldest first). A box that appears while
  // an answer is queued is answered at once (from the thread that shows it, via its queue).
  void queueBoxAnswer(int result);
  std::size_t queuedBoxAnswers() const;
  void clearBoxAnswers();

 private:
  void answerIfQueued(ElementId id);  // mu_ not held
  mutable std::mutex mu_;
  ElementId next_ = 1;
  std::map<ElementId, ElementMirror> elements_;
  std::deque<int> boxAnswers_;
  std::vector<std::string> urls_;
  std::vector<HWND> foreground_;
};

// The headless desktop when it is the current one, else null.
HeadlessDesktop* headless();

}  // namespace desktop
