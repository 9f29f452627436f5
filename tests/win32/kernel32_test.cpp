#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "host/clock.h"
#include "win32/faults.h"
#include "win32/kernel32.h"
#include "win32/kernel32_host.h"

namespace {

class Kernel32 : public ::testing::Test {
 protected:
  void SetUp() override {
    host::Clock::instance().useVirtual(0);
    win32::faults::clear();
  }
  void TearDown() override { win32::faults::clear(); }
};

TEST_F(Kernel32, LastErrorIsPerThread) {
  SetLastError(5);
  std::thread([] {
    EXPECT_EQ(GetLastError(), 0u);
    SetLastError(87);
  }).join();
  EXPECT_EQ(GetLastError(), 5u);
}

TEST_F(Kernel32, CriticalSectionIsRecursiveAndExcludesOthers) {
  CRITICAL_SECTION cs;
  InitializeCriticalSection(&cs);
  EnterCriticalSection(&cs);
  EnterCriticalSection(&cs);  // the owner may enter again
  EXPECT_TRUE(TryEnterCriticalSection(&cs));
  std::atomic<int> other{-1};
  std::thread([&] { other = TryEnterCriticalSection(&cs); }).join();
  EXPECT_EQ(other, FALSE);
  LeaveCriticalSection(&cs);
  LeaveCriticalSection(&cs);
  std::thread([&] { other = TryEnterCriticalSection(&cs); }).join();
  EXPECT_EQ(other, FALSE);  // still held once
  LeaveCriticalSection(&cs);
  std::thread([&] {
    other = TryEnterCriticalSection(&cs);
    if (other) LeaveCriticalSection(&cs);
  }).join();
  EXPECT_EQ(other, TRUE);
  DeleteCriticalSection(&cs);
}

DWORD WINAPI answer(LPVOID p) {
  *static_cast<DWORD*>(p) = GetCurrentThreadId();
  return 42;
}

TEST_F(Kernel32, ThreadHandleWaitAndExitCode) {
  const int before = win32::openHandleCount();
  DWORD seenId = 0, id = 0;
  HANDLE h = CreateThread(nullptr, 0, answer, &seenId, 0, &id);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(h, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_EQ(seenId, id);
  EXPECT_NE(id, GetCurrentThreadId());
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(win32::openHandleCount(), before);
}

TEST_F(Kernel32, TimedWaitCostsVirtualTimeOnly) {
  HANDLE ev = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  host::Clock::instance().grantUntil(60000);
  EXPECT_EQ(WaitForSingleObject(ev, 30000), WAIT_TIMEOUT);
  EXPECT_EQ(host::Clock::instance().now(), 30000u);
  SetEvent(ev);
  EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_TIMEOUT);  // auto-reset
  CloseHandle(ev);
}

TEST_F(Kernel32, FaultsMakeCallsFail) {
  win32::faults::fail("GlobalAlloc", ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_EQ(GlobalAlloc(GPTR, 16), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  HGLOBAL g = GlobalAlloc(GPTR, 64);  // only the first call failed
  ASSERT_NE(g, nullptr);
  const auto* bytes = static_cast<const unsigned char*>(GlobalLock(g));
  for (int i = 0; i < 64; ++i) ASSERT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(GlobalSize(g), 64u);
  EXPECT_EQ(GlobalFree(g), nullptr);
  win32::faults::fail("CreateThread", 8);
  EXPECT_EQ(CreateThread(nullptr, 0, answer, nullptr, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), 8u);
}

TEST_F(Kernel32, ExitProcessRunsHooksThenEnds) {
  int ran = 0;
  int id = win32::onExitProcess([&] { ++ran; });
  win32::setExitThrows(true);
  try {
    ExitProcess(3);
  } catch (const win32::ProcessExit& e) {
    EXPECT_EQ(e.code, 3u);
  }
  EXPECT_EQ(ran, 1);
  win32::removeExitHook(id);
}

struct FormatCase {
  const char* format;
  int a;
  const char* s;
  const char* expected;
};

TEST_F(Kernel32, WsprintfFormats) {
  const FormatCase cases[] = {
      {"RasEnumEntries failed: %d", -5, nullptr, "RasEnumEntries failed: -5"},
      {"%u|%x|%X|%08X", 255, nullptr, nullptr},
      {"[%5d][%-5d]", 42, nullptr, "[   42][42   ]"},
      {"%s on Remote Port", 0, "HP", "HP on Remote Port"},
      {"%ld%%", 7, nullptr, "7%"},
  };
  char buf[1024];
  for (const auto& c : cases) {
    if (!c.expected) {
      int n = wsprintfA(buf, c.format, c.a, c.a, c.a, c.a);
      EXPECT_STREQ(buf, "255|ff|FF|000000FF");
      EXPECT_EQ(n, 18);
      continue;
    }
    if (c.s)
      wsprintfA(buf, c.format, c.s);
    else
      wsprintfA(buf, c.format, c.a, c.a);
    EXPECT_STREQ(buf, c.expected) << c.format;
  }
  std::string big(2000, 'x');
  EXPECT_EQ(wsprintfA(buf, "%s", big.c_str()), 1023);  // at most 1024 bytes with the terminator
}

TEST_F(Kernel32, StringHelpersAndMulDiv) {
  char buf[8];
  lstrcpynA(buf, "abcdefghij", 5);
  EXPECT_STREQ(buf, "abcd");
  EXPECT_EQ(lstrlenA(nullptr), 0);
  EXPECT_EQ(lstrcmpiA("Remote Port", "REMOTE PORT"), 0);
  EXPECT_LT(lstrcmpiA("abc", "ABD"), 0);
  struct {
    int a, b, c, r;
  } md[] = {{491, 96, 120, 393}, {5, 1, 2, 3}, {-5, 1, 2, -3}, {10, 10, 0, -1}, {0x7FFFFFFF, 2, 1, -1}};
  for (auto& m : md) EXPECT_EQ(MulDiv(m.a, m.b, m.c), m.r) << m.a << "*" << m.b << "/" << m.c;
}

}  // namespace
