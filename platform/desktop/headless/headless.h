// The headless desktop: draws nothing, keeps a mirror of every element and its properties so
// that tests can find, read and drive them (driver.h).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "desktop/desktop.h"

namespace desktop {

// An element's properties, in the order they were first set. An element has a few dozen:
// a small open-addressed index by a hash of the name finds one in a probe or two, and setting
// a property that is already there allocates nothing but its value.
class Properties {
 public:
  using Entry = std::pair<std::string, Value>;
  using const_iterator = std::vector<Entry>::const_iterator;

  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const_iterator find(std::string_view name) const;
  std::size_t count(std::string_view name) const { return find(name) == end() ? 0 : 1; }
  void set(std::string_view name, const Value& value);

 private:
  static constexpr std::size_t kSlots = 64;    // a power of two
  static constexpr std::size_t kIndexed = 48;  // entries past these are found by a scan
  std::size_t indexOf(std::string_view name, std::uint64_t tag) const;
  std::vector<Entry> entries_;
  // 1 + the index of an entry in the low byte (0 for a free slot), eight more bits of its
  // name's hash in the high byte, compared before the name.
  std::array<std::uint16_t, kSlots> slots_{};
};

struct ElementMirror {
  ElementId id = 0;
  ElementId parent = 0;
  std::string kind;
  std::string name;
  HWND hwnd = nullptr;
  Properties props;
  std::vector<ElementId> children;  // in creation order
};

class HeadlessDesktop : public Desktop {
 public:
  ElementId create(ElementId parent, const std::string& kind, const std::string& name, HWND hwnd) override;
  void set(ElementId id, const std::string& property, const Value& value) override;
  void setMany(ElementId id, const PropertyList& properties) override;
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
  ElementMirror* findLocked(ElementId id);
  mutable std::mutex mu_;
  ElementId next_ = 1;
  std::map<ElementId, ElementMirror> elements_;
  // The element of the last set: a control sets its properties one after another.
  ElementMirror* last_ = nullptr;
  std::deque<int> boxAnswers_;
  std::vector<std::string> urls_;
  std::vector<HWND> foreground_;
};

// The headless desktop when it is the current one, else null.
HeadlessDesktop* headless();

}  // namespace desktop
