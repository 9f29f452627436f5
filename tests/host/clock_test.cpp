#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "host/clock.h"
#include "win32/kernel32.h"
#include "win32/winmm.h"

namespace {

class VirtualClock : public ::testing::Test {
 protected:
  void SetUp() override { clock.useVirtual(1000); }
  host::Clock& clock = host::Clock::instance();
};

TEST_F(VirtualClock, SleepRunsDueEventsInOrderAndMovesTime) {
  std::vector<int> order;
  clock.schedule(1300, [&] { order.push_back(3); });
  clock.schedule(1100, [&] {
    order.push_back(1);
    EXPECT_EQ(clock.now(), 1100u);  // the event sees its own time
  });
  clock.schedule(1200, [&] { order.push_back(2); });
  auto late = clock.schedule(1250, [&] { order.push_back(99); });
  clock.cancel(late);
  clock.sleep(250);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(clock.now(), 1250u);
  clock.sleep(100);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(VirtualClock, WaitBeyondBudgetBlocksUntilGranted) {
  std::mutex m;
  std::condition_variable cv;
  std::atomic<bool> finished{false};
  bool timedOut = false;
  std::thread waiter([&] {
    std::unique_lock<std::mutex> l(m);
    timedOut = !clock.waitUntil(l, cv, 6000, [] { return false; });
    finished = true;
  });
  // The waiter runs up to the budget (still 1000) and then counts as idle.
  std::uint64_t seen = clock.idleGeneration();
  while (!clock.isIdleWaiter(waiter.get_id())) {
    clock.waitIdleChange(seen, std::chrono::milliseconds(50));
    seen = clock.idleGeneration();
  }
  EXPECT_FALSE(finished);
  EXPECT_EQ(clock.now(), 1000u);
  EXPECT_EQ(clock.idleWaiters(), 1);

  clock.grantUntil(3000);  // not enough: the waiter moves to 3000 and blocks again
  while (clock.now() < 3000 || !clock.isIdleWaiter(waiter.get_id())) {
    clock.waitIdleChange(seen, std::chrono::milliseconds(50));
    seen = clock.idleGeneration();
  }
  EXPECT_FALSE(finished);

  clock.grantUntil(10000);
  waiter.join();
  EXPECT_TRUE(timedOut);
  EXPECT_EQ(clock.now(), 6000u);  // time stops at the deadline, not at the budget
}

TEST_F(VirtualClock, WaiterRunsScheduledEventThatMakesItReady) {
  std::mutex m;
  std::condition_variable cv;
  bool flag = false;
  clock.schedule(2500, [&] {
    std::lock_guard<std::mutex> g(m);  // events run without the waiter's lock held
    flag = true;
    cv.notify_all();
  });
  clock.grantUntil(5000);
  std::thread waiter([&] {
    std::unique_lock<std::mutex> l(m);
    EXPECT_TRUE(clock.waitUntil(l, cv, host::Clock::INFINITE_DEADLINE, [&] { return flag; }));
    EXPECT_EQ(clock.now(), 2500u);  // the event's time, not the budget
    flag = false;
    // Nothing left: the waiter runs to the budget and blocks; a new event wakes it.
    EXPECT_TRUE(clock.waitUntil(l, cv, host::Clock::INFINITE_DEADLINE, [&] { return flag; }));
    EXPECT_EQ(clock.now(), 5000u);
  });
  std::uint64_t seen = clock.idleGeneration();
  while (!clock.isIdleWaiter(waiter.get_id())) {
    clock.waitIdleChange(seen, std::chrono::milliseconds(50));
    seen = clock.idleGeneration();
  }
  clock.schedule(5000, [&] {
    std::lock_guard<std::mutex> g(m);
    flag = true;
    cv.notify_all();
  });
  waiter.join();
}

TEST_F(VirtualClock, NotifiedWaiterSeesStateWithoutTimePassing) {
  std::mutex m;
  std::condition_variable cv;
  bool flag = false;
  std::thread waiter([&] {
    std::unique_lock<std::mutex> l(m);
    EXPECT_TRUE(clock.waitUntil(l, cv, 900000, [&] { return flag; }));
  });
  {
    std::lock_guard<std::mutex> g(m);
    flag = true;
  }
  cv.notify_all();
  waiter.join();
  EXPECT_EQ(clock.now(), 1000u);
}

TEST_F(VirtualClock, SleepIgnoresBudget) {
  Sleep(30000);
  EXPECT_EQ(clock.now(), 31000u);
}

TEST(TickCounters, WrapAt32Bits) {
  host::Clock& clock = host::Clock::instance();
  clock.useVirtual(0xFFFFFFFFull - 5);
  const DWORD before = GetTickCount();
  EXPECT_EQ(before, 0xFFFFFFFFu - 5);
  clock.sleep(10);
  EXPECT_EQ(GetTickCount(), 4u);
  EXPECT_EQ(timeGetTime(), 4u);
  EXPECT_EQ(GetTickCount() - before, 10u);  // unsigned difference survives the wrap
}

TEST(RealClock, SchedulesOnHelperThreadAndWaitsTimeOut) {
  host::Clock& clock = host::Clock::instance();
  clock.useReal();
  std::mutex m;
  std::condition_variable cv;
  bool ran = false;
  std::thread::id eventThread;
  clock.schedule(clock.now() + 5, [&] {
    std::lock_guard<std::mutex> g(m);
    ran = true;
    eventThread = std::this_thread::get_id();
    cv.notify_all();
  });
  std::unique_lock<std::mutex> l(m);
  EXPECT_TRUE(clock.waitUntil(l, cv, clock.now() + 5000, [&] { return ran; }));
  EXPECT_NE(eventThread, std::this_thread::get_id());
  EXPECT_FALSE(clock.waitUntil(l, cv, clock.now() + 5, [] { return false; }));
  clock.useVirtual(0);
}

}  // namespace
