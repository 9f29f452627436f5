// The one clock. Real mode reads the steady clock and runs scheduled events on one helper
// thread. Virtual mode keeps its own time, which only the threads that sleep or wait move.
//
// Waking waiters: a waiter blocks on its caller's condition variable with the caller's lock.
// To wake it without losing the wake-up, the notifier must take that lock before notifying;
// a thread calling schedule() may hold any lock of its own, so the notifications are made by a
// dedicated notifier thread that never holds a caller's lock. Lock order: caller lock, then
// the clock's mutex; nobody takes a caller lock while holding the clock's mutex.
#include "host/clock.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace host {

namespace {
using Steady = std::chrono::steady_clock;
}

struct Clock::Impl {
  struct Waiter {
    std::mutex* lockMutex = nullptr;
    std::condition_variable* cv = nullptr;
    std::thread::id tid;
    bool idle = false;
    std::uint64_t idleStamp = 0;
    int notifying = 0;  // the notifier (or countIdle) is about to take lockMutex
    Millis deadline = 0;
    bool held = false;  // blocked because a participant is busy or a deadline is due
    const std::function<bool()>* ready = nullptr;  // read under *lockMutex
  };

  mutable std::mutex mu;
  mutable std::condition_variable changed;  // idle changes, notifier progress
  bool virt = false;
  Millis vnow = 0;
  Millis budget = 0;
  std::uint64_t gen = 1;
  std::uint64_t idleGen = 0;
  std::map<std::pair<Millis, EventId>, std::function<void()>> events;
  EventId nextId = 1;
  std::vector<Waiter*> waiters;
  std::vector<std::thread::id> participants;
  std::vector<std::thread::id> watchers;  // in waitIdleChange

  bool isWaiting(std::thread::id tid) const {
    for (auto* w : waiters)
      if (w->tid == tid) return true;
    return std::find(watchers.begin(), watchers.end(), tid) != watchers.end();
  }
  // mu held. Whether a waiter is held back; if so, let it look again.
  void wakeHeldLocked() {
    for (auto* w : waiters)
      if (w->held) {
        changedLocked();
        return;
      }
  }
  Steady::time_point epoch = Steady::now();

  // mu held. The waiter blocks with nothing to do / wakes up again.
  void enterIdleLocked(Waiter& w) {
    w.idle = true;
    w.idleStamp = gen;
    ++idleGen;
    changed.notify_all();
  }
  void leaveIdleLocked(Waiter& w) {
    if (!w.idle) return;
    w.idle = false;
    ++idleGen;  // no wake-up: watchers wait for threads that become idle
  }

  // mu held on entry and return (released meanwhile). How many waiters (of `only` when given)
  // are idle right now. The idle flag goes up and down only under the waiter's lock, so with
  // that lock held a flagged waiter is inside its wait and its ready() can be read; one that
  // has work handed to it but has not woken yet is not idle.
  int countIdle(std::unique_lock<std::mutex>& g, const std::thread::id* only) {
    std::vector<Waiter*> list;
    for (Waiter* w : waiters)
      if ((!only || w->tid == *only) && w->idle && w->idleStamp == gen) {
        ++w->notifying;  // keeps the waiter from leaving until we are done
        list.push_back(w);
      }
    int n = 0;
    for (Waiter* w : list) {
      std::mutex* lockMutex = w->lockMutex;
      g.unlock();
      {
        std::lock_guard<std::mutex> l(*lockMutex);
        g.lock();
        const bool flagged = w->idle && w->idleStamp == gen;
        g.unlock();
        if (flagged && !(w->ready && (*w->ready)())) ++n;
      }
      g.lock();
    }
    for (Waiter* w : list) --w->notifying;
    if (!list.empty()) changed.notify_all();
    return n;
  }

  // mu held. Takes the waiter out; when someone is about to take its lock (notifier,
  // countIdle), lets them finish first. Returns with mu held and `lock` held.
  void removeWaiterLocked(std::unique_lock<std::mutex>& g, std::unique_lock<std::mutex>& lock, Waiter& w) {
    waiters.erase(std::find(waiters.begin(), waiters.end(), &w));
    if (virt) wakeHeldLocked();
    if (w.notifying > 0) {
      lock.unlock();
      changed.wait(g, [&] { return w.notifying == 0; });
      g.unlock();
      lock.lock();
      g.lock();
    }
  }

  // Real-mode event thread.
  std::thread helper;
  std::condition_variable helperCv;
  bool helperStarted = false;

  // Notifier thread (virtual mode wake-ups).
  std::thread notifier;
  std::condition_variable notifierCv;
  bool notifyPending = false;
  bool notifierStarted = false;

  Millis realNow() const {
    return static_cast<Millis>(std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - epoch).count());
  }
  Millis nowLocked() const { return virt ? vnow : realNow(); }

  // mu held. Something changed that may let blocked waiters move: bump the generation and
  // have every waiter re-evaluate.
  void changedLocked() {
    ++gen;
    notifyPending = true;
    if (!notifierStarted) {
      notifierStarted = true;
      notifier = std::thread([this] { notifierLoop(); });
      notifier.detach();
    }
    notifierCv.notify_one();
    helperCv.notify_one();
  }

  void notifierLoop() {
    std::unique_lock<std::mutex> g(mu);
    for (;;) {
      notifierCv.wait(g, [this] { return notifyPending; });
      notifyPending = false;
      std::vector<Waiter*> list = waiters;
      for (Waiter* w : list) ++w->notifying;
      g.unlock();
      for (Waiter* w : list) {
        { std::lock_guard<std::mutex> l(*w->lockMutex); }
        w->cv->notify_all();
      }
      g.lock();
      for (Waiter* w : list) --w->notifying;
      changed.notify_all();
    }
  }

  void startHelperLocked() {
    if (helperStarted) return;
    helperStarted = true;
    helper = std::thread([this] { helperLoop(); });
    helper.detach();
  }

  void helperLoop() {
    std::unique_lock<std::mutex> g(mu);
    for (;;) {
      if (virt || events.empty()) {
        helperCv.wait(g);
        continue;
      }
      auto first = events.begin();
      Millis at = first->first.first;
      if (realNow() >= at) {
        auto fn = std::move(first->second);
        events.erase(first);
        g.unlock();
        fn();
        g.lock();
      } else {
        helperCv.wait_until(g, epoch + std::chrono::milliseconds(at));
      }
    }
  }
};

Clock& Clock::instance() {
  // Never destroyed: its threads may still run while other statics go away at exit.
  static Clock* clock = new Clock();
  return *clock;
}

Clock::Clock() : impl_(new Impl) {}
Clock::~Clock() = default;

void Clock::useVirtual(Millis start) {
  std::lock_guard<std::mutex> g(impl_->mu);
  impl_->virt = true;
  impl_->vnow = start;
  impl_->budget = start;
  impl_->events.clear();
  impl_->changedLocked();
}

void Clock::useReal() {
  std::lock_guard<std::mutex> g(impl_->mu);
  impl_->virt = false;
  impl_->events.clear();
  impl_->changedLocked();
}

bool Clock::isVirtual() const {
  std::lock_guard<std::mutex> g(impl_->mu);
  return impl_->virt;
}

Millis Clock::now() const {
  std::lock_guard<std::mutex> g(impl_->mu);
  return impl_->nowLocked();
}

void Clock::sleep(Millis ms) {
  std::unique_lock<std::mutex> g(impl_->mu);
  if (!impl_->virt) {
    g.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  const Millis target = impl_->vnow + ms;
  for (;;) {
    auto first = impl_->events.begin();
    if (first == impl_->events.end() || first->first.first > target) break;
    impl_->vnow = std::max(impl_->vnow, first->first.first);
    auto fn = std::move(first->second);
    impl_->events.erase(first);
    g.unlock();
    fn();
    g.lock();
    if (!impl_->virt) return;
  }
  impl_->vnow = std::max(impl_->vnow, target);
  impl_->changedLocked();
}

Clock::EventId Clock::schedule(Millis at, std::function<void()> fn) {
  std::lock_guard<std::mutex> g(impl_->mu);
  EventId id = impl_->nextId++;
  impl_->events.emplace(std::make_pair(at, id), std::move(fn));
  if (!impl_->virt) impl_->startHelperLocked();
  impl_->changedLocked();
  return id;
}

void Clock::cancel(EventId id) {
  std::lock_guard<std::mutex> g(impl_->mu);
  for (auto it = impl_->events.begin(); it != impl_->events.end(); ++it) {
    if (it->first.second == id) {
      impl_->events.erase(it);
      return;
    }
  }
}

bool Clock::waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, Millis deadline,
                      const std::function<bool()>& ready) {
  Impl& m = *impl_;
  Impl::Waiter w;
  w.lockMutex = lock.mutex();
  w.cv = &cv;
  w.tid = std::this_thread::get_id();
  w.deadline = deadline;
  w.ready = &ready;
  std::unique_lock<std::mutex> g(m.mu);
  m.waiters.push_back(&w);
  if (m.virt) m.wakeHeldLocked();
  g.unlock();

  bool result = false;
  for (;;) {
    if (ready()) {
      result = true;
      break;
    }
    g.lock();
    const Millis now = m.nowLocked();
    if (deadline != INFINITE_DEADLINE && now >= deadline) {
      g.unlock();
      break;
    }
    if (!m.virt) {
      // Real time: the caller's writers notify cv; mode switches come through the notifier.
      const bool noDeadline = deadline == INFINITE_DEADLINE;
      if (noDeadline) m.enterIdleLocked(w);
      g.unlock();
      if (noDeadline)
        cv.wait(lock);
      else
        cv.wait_until(lock, m.epoch + std::chrono::milliseconds(deadline));
      g.lock();
      m.leaveIdleLocked(w);
      g.unlock();
      continue;
    }
    // Time moves only while every participant waits, and never past another's deadline.
    bool hold = false;
    for (auto tid : m.participants)
      if (!m.isWaiting(tid)) hold = true;
    Millis othersMin = INFINITE_DEADLINE;
    for (auto* x : m.waiters) {
      if (x == &w) continue;
      if (x->deadline <= now) hold = true;  // due: let it run first
      else othersMin = std::min(othersMin, x->deadline);
    }
    if (hold) {
      w.held = true;
      g.unlock();
      cv.wait(lock);
      g.lock();
      w.held = false;
      g.unlock();
      continue;
    }
    auto first = m.events.begin();
    const Millis eventAt = first == m.events.end() ? INFINITE_DEADLINE : first->first.first;
    const Millis target = std::min(std::min(deadline, eventAt), othersMin);
    if (target <= m.budget) {
      if (eventAt == target) {
        m.vnow = std::max(m.vnow, eventAt);
        auto fn = std::move(first->second);
        m.events.erase(first);
        m.changedLocked();
        g.unlock();
        lock.unlock();
        fn();
        lock.lock();
      } else {
        m.vnow = std::max(m.vnow, target);
        if (target != deadline) m.changedLocked();  // another waiter's deadline is reached
        g.unlock();
      }
      continue;
    }
    // Nothing reachable within the budget: time runs up to it, then the thread blocks until
    // notified, the budget grows or an event is scheduled.
    m.vnow = std::max(m.vnow, m.budget);
    m.enterIdleLocked(w);
    g.unlock();
    cv.wait(lock);
    g.lock();
    m.leaveIdleLocked(w);
    g.unlock();
  }

  g.lock();
  const bool waitedForOthers = w.notifying > 0;
  m.removeWaiterLocked(g, lock, w);
  g.unlock();
  // Our lock was let go meanwhile: re-read the state.
  if (waitedForOthers) result = ready();
  return result;
}

void Clock::pollIdle(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                     std::chrono::milliseconds realTimeout, const std::function<bool()>& ready) {
  if (ready()) return;
  Impl& m = *impl_;
  Impl::Waiter w;
  w.lockMutex = lock.mutex();
  w.cv = &cv;
  w.tid = std::this_thread::get_id();
  w.deadline = INFINITE_DEADLINE;
  w.ready = &ready;
  std::unique_lock<std::mutex> g(m.mu);
  m.waiters.push_back(&w);
  if (m.virt) m.wakeHeldLocked();
  m.enterIdleLocked(w);
  g.unlock();
  cv.wait_for(lock, realTimeout);
  g.lock();
  m.leaveIdleLocked(w);
  m.removeWaiterLocked(g, lock, w);
}

void Clock::grantUntil(Millis t) {
  std::lock_guard<std::mutex> g(impl_->mu);
  if (t > impl_->budget) impl_->budget = t;
  impl_->changedLocked();
}

Millis Clock::budget() const {
  std::lock_guard<std::mutex> g(impl_->mu);
  return impl_->budget;
}

int Clock::idleWaiters() const {
  std::unique_lock<std::mutex> g(impl_->mu);
  return impl_->countIdle(g, nullptr);
}

bool Clock::isIdleWaiter(std::thread::id tid) const {
  std::unique_lock<std::mutex> g(impl_->mu);
  return impl_->countIdle(g, &tid) > 0;
}

std::uint64_t Clock::generation() const {
  std::lock_guard<std::mutex> g(impl_->mu);
  return impl_->gen;
}

std::uint64_t Clock::idleGeneration() const {
  std::lock_guard<std::mutex> g(impl_->mu);
  return impl_->idleGen;
}

bool Clock::waitIdleChange(std::uint64_t seen, std::chrono::milliseconds realTimeout) const {
  std::unique_lock<std::mutex> g(impl_->mu);
  const auto me = std::this_thread::get_id();
  impl_->watchers.push_back(me);
  if (impl_->virt) impl_->wakeHeldLocked();
  bool r = impl_->changed.wait_for(g, realTimeout, [&] { return impl_->idleGen != seen; });
  impl_->watchers.erase(std::find(impl_->watchers.begin(), impl_->watchers.end(), me));
  return r;
}

void Clock::addParticipant(std::thread::id tid) {
  std::lock_guard<std::mutex> g(impl_->mu);
  if (std::find(impl_->participants.begin(), impl_->participants.end(), tid) == impl_->participants.end())
    impl_->participants.push_back(tid);
}

void Clock::removeParticipant(std::thread::id tid) {
  std::lock_guard<std::mutex> g(impl_->mu);
  auto& p = impl_->participants;
  p.erase(std::remove(p.begin(), p.end(), tid), p.end());
  impl_->changedLocked();
}

void Clock::clearParticipants() {
  std::lock_guard<std::mutex> g(impl_->mu);
  impl_->participants.clear();
  impl_->changedLocked();
}

}  // namespace host
