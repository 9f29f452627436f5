// user32's side of the desktop: the input port handed to the desktop at start. The desktop
// gives input records here; each travels in the window's queue with its WM_DESKTOP_INPUT
// message and is taken where the message is dispatched.
#include <atomic>

#include "win32/user32_host.h"
#include "win32/user32_internal.h"

namespace win32 {
namespace user {
namespace {

std::atomic<std::uint64_t> nextRecord{1};

class Port : public desktop::InputPort {
 public:
  std::uint64_t postInput(HWND hwnd, const desktop::Input& input) override {
    auto w = find(hwnd);
    if (!w || w->foreign || !w->queue) return 0;
    const std::uint64_t id = nextRecord.fetch_add(1);
    std::shared_ptr<Queue> q = w->queue;
    {
      std::lock_guard<std::mutex> l(q->mu);
      q->inputs.emplace(id, input);
    }
    if (!PostMessageA(hwnd, desktop::WM_DESKTOP_INPUT, static_cast<WPARAM>(id), static_cast<LPARAM>(input.element))) {
      std::lock_guard<std::mutex> l(q->mu);
      q->inputs.erase(id);
      return 0;
    }
    return id;
  }

  void setKeyState(int virtualKey, bool down) override { win32::setKeyState(virtualKey, down); }

  std::vector<desktop::MenuItem> systemMenuItems(HWND hwnd) override {
    std::vector<desktop::MenuItem> out;
    for (const SystemMenuItem& it : win32::systemMenuItems(hwnd)) out.push_back({it.id, it.text, it.enabled, it.separator});
    return out;
  }

  bool systemCommand(HWND hwnd, UINT command) override { return invokeSystemCommand(hwnd, command) != FALSE; }
};

}  // namespace

void connectDesktopInput() {
  static Port port;
  static const bool connected = (desktop::connectInput(&port), true);
  (void)connected;
}

}  // namespace user

std::optional<desktop::Input> takeDesktopInput(WPARAM recordId) {
  auto q = user::myQueue();
  std::lock_guard<std::mutex> l(q->mu);
  const auto id = static_cast<std::uint64_t>(recordId);
  if (q->retrieved && q->retrieved->first == id) {
    std::optional<desktop::Input> r = std::move(q->retrieved->second);
    q->retrieved.reset();
    return r;
  }
  // Sent rather than posted (SendMessageA with a record id still queued): taken from the queue.
  auto it = q->inputs.find(id);
  if (it == q->inputs.end()) return std::nullopt;
  std::optional<desktop::Input> r = std::move(it->second);
  q->inputs.erase(it);
  return r;
}

}  // namespace win32
