// The one clock of the simulated PC. Programs run on the real clock; tests switch to a
// virtual clock whose time only moves when someone sleeps, or when a thread waits within
// the run budget that the test has granted (see grantUntil). Scheduled events (dial
// scripts, delayed replies) run on whichever thread moves time past them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace host {

using Millis = std::uint64_t;

class Clock {
 public:
  using EventId = std::uint64_t;

  static Clock& instance();

  // Switch modes. useVirtual resets virtual time to `start`, the budget to `start`, and drops
  // every scheduled event; useReal drops scheduled events too.
  void useVirtual(Millis start = 0);
  void useReal();
  bool isVirtual() const;

  // Milliseconds since an arbitrary, fixed epoch; never goes backwards.
  Millis now() const;

  // Real: sleeps. Virtual: advances time by `ms` at once (ignoring the budget: the program
  // itself asked for the time to pass), running every event that falls due on the way.
  void sleep(Millis ms);

  // Runs `fn` once when the clock reaches `at`. Real mode: on a helper thread. Virtual mode:
  // on the thread that moves time past `at`. Callbacks run without any clock lock held.
  EventId schedule(Millis at, std::function<void()> fn);
  void cancel(EventId id);

  // Waits until `ready()` holds or `deadline` (INFINITE_DEADLINE for none) passes. `lock`
  // guards whatever `ready` reads and is held on entry and on return; `cv` is the condition
  // variable that writers of that state notify. Returns ready(). `ready` has no side effects:
  // the test driver may read it from another thread (holding `lock`) to tell whether the
  // waiter has been handed work.
  // Virtual mode: while not ready, time advances to the earlier of the deadline and the next
  // scheduled event, but never past the budget; beyond it the thread blocks until notified,
  // the budget grows, or an event is scheduled.
  static constexpr Millis INFINITE_DEADLINE = ~Millis{0};
  bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, Millis deadline,
                 const std::function<bool()>& ready);

  // Test control (virtual mode): let waiting threads move time up to `t`.
  void grantUntil(Millis t);
  Millis budget() const;

  // Number of threads currently blocked in waitUntil (or pollIdle) with nothing to do (not
  // ready, no reachable deadline or event). The test driver uses it to tell that a UI thread
  // is idle.
  int idleWaiters() const;

  // Whether the thread `tid` is such an idle waiter right now: nothing changed since it went
  // idle (no budget grant, no new event, no sleep) and, read again under the waiter's own lock,
  // its `ready` still does not hold, so a waiter that has been handed work but has not woken
  // up yet is not idle. Call it holding no lock that a waiter may wait with.
  bool isIdleWaiter(std::thread::id tid) const;
  // Changes with every grant, schedule, sleep and mode switch; a thread that found nothing to
  // do at generation g stays idle while generation() == g.
  std::uint64_t generation() const;
  // Counts the times a thread became an idle waiter or stopped being one: a caller that reads
  // the same count before and after looking at several threads saw them all at one moment.
  // waitIdleChange blocks (real time, at most `realTimeout`) until the count differs from
  // `seen` and is woken when a thread becomes idle; returns whether the count differs.
  std::uint64_t idleGeneration() const;

  // For a thread that polls for work at the edge of the budget (a busy wait on the tick
  // count): blocks at most `realTimeout` of real time, or until notified, counting as an idle
  // waiter meanwhile. Time does not move. Returns at once when `ready()` holds.
  void pollIdle(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                std::chrono::milliseconds realTimeout, const std::function<bool()>& ready);

  // Threads that take part in virtual time (UI threads: their timers are deadlines of their
  // own waits). Virtual time only moves by a wait while every participant is blocked in a
  // wait of this clock (or in waitIdleChange), and never past any waiter's deadline, so a
  // thread cannot run the clock past a timer of a UI thread that is busy for a moment.
  void addParticipant(std::thread::id tid);
  void removeParticipant(std::thread::id tid);
  void clearParticipants();
  bool waitIdleChange(std::uint64_t seen, std::chrono::milliseconds realTimeout) const;

  Clock(const Clock&) = delete;
  Clock& operator=(const Clock&) = delete;

 private:
  Clock();
  ~Clock();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace host
