// Dials on the virtual clock delivering their events to a window, and connections shared
// between processes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <vector>

#include "host/launcher.h"
#include "ras_params.h"
#include "root_fixture.h"
#include "win32/rasapi32.h"
#include "win32/user32.h"
#include "win32/user32_host.h"

namespace {

struct Event {
  host::Millis at;
  WPARAM state;
  LPARAM error;
};
std::vector<Event> g_events;
UINT g_dialMessage = 0;

LRESULT CALLBACK recordProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == g_dialMessage) {
    g_events.push_back({host::Clock::instance().now(), wp, lp});
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

class RasDialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_events.clear();
    g_dialMessage = RegisterWindowMessageA("RasDialEvent");
    ASSERT_NE(g_dialMessage, 0u);
    WNDCLASSA wc{};
    wc.lpfnWndProc = recordProc;
    wc.lpszClassName = "RasDialRecorder";
    RegisterClassA(&wc);
    hwnd_ = CreateWindowExA(0, "RasDialRecorder", "recorder", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd_, nullptr);
  }
  void TearDown() override { win32::resetUser32(); }

  // Lets `ms` of virtual time pass while this thread runs its message loop.
  void run(host::Millis ms) {
    host::Clock& clock = host::Clock::instance();
    clock.grantUntil(clock.now() + ms);
    win32::pumpThread(true);
  }

  testing_root::FreshRoot root_{host::WindowsVersion::WinMe};
  HWND hwnd_ = nullptr;
};

TEST_F(RasDialTest, DefaultScriptPostsTheUsualStatesToTheWindow) {
  EXPECT_EQ(rasapi::dialEventMessage(), g_dialMessage);
  RASDIALPARAMSA p = paramsFor("Dial-up ISP");
  HRASCONN h = 0;
  host::Millis t0 = host::Clock::instance().now();
  ASSERT_EQ(RasDialA(nullptr, nullptr, &p, RASDIAL_NOTIFIER_HWND, hwnd_, &h), 0u);
  EXPECT_NE(h, 0u);
  EXPECT_TRUE(g_events.empty());  // nothing before the loop runs
  run(10000);
  std::vector<WPARAM> states;
  for (auto& e : g_events) {
    states.push_back(e.state);
    EXPECT_EQ(e.error, 0);
  }
  EXPECT_EQ(states, (std::vector<WPARAM>{RASCS_OpenPort, RASCS_PortOpened, RASCS_ConnectDevice,
                                         RASCS_DeviceConnected, RASCS_AllDevicesConnected, RASCS_Authenticate,
                                         RASCS_Authenticated, RASCS_Connected}));
  ASSERT_FALSE(g_events.empty());
  EXPECT_EQ(g_events.back().at - t0, 3000u);
  RASCONNSTATUSA st{};
  st.dwSize = sizeof st;
  ASSERT_EQ(RasGetConnectStatusA(h, &st), 0u);
  EXPECT_EQ(st.rasconnstate, RASCS_Connected);
  EXPECT_EQ(RasHangUpA(h), 0u);
}

TEST_F(RasDialTest, ScriptedErrorIsTheLastEventAndLineDropIsReported) {
  host::iniSet("dial:Dial-up ISP", "steps", "250:0:0,250:2:0,1000:2:0x2A3");  // error 675
  host::iniSet("dial:Second", "steps", "100:0:0,100:0x2000:0,5000:0x2001:0");
  RASENTRYA e{};
  e.dwSize = sizeof e;
  DWORD size = sizeof e;
  ASSERT_EQ(RasGetEntryPropertiesA(nullptr, "Dial-up ISP", &e, &size, nullptr, nullptr), 0u);
  ASSERT_EQ(RasSetEntryPropertiesA(nullptr, "Second", &e, sizeof e, nullptr, 0), 0u);

  RASDIALPARAMSA p = paramsFor("Dial-up ISP");
  HRASCONN failed = 0;
  ASSERT_EQ(RasDialA(nullptr, nullptr, &p, RASDIAL_NOTIFIER_HWND, hwnd_, &failed), 0u);
  run(3000);
  ASSERT_EQ(g_events.size(), 3u);
  EXPECT_EQ(g_events[2].state, RASCS_ConnectDevice);
  EXPECT_EQ(g_events[2].error, 0x2A3);
  EXPECT_EQ(RasHangUpA(failed), 0u);

  g_events.clear();
  RASDIALPARAMSA q = paramsFor("Second");
  HRASCONN dropped = 0;
  ASSERT_EQ(RasDialA(nullptr, nullptr, &q, RASDIAL_NOTIFIER_HWND, hwnd_, &dropped), 0u);
  run(1000);
  ASSERT_EQ(g_events.size(), 2u);
  EXPECT_EQ(g_events[1].state, RASCS_Connected);
  run(6000);
  ASSERT_EQ(g_events.size(), 3u);
  EXPECT_EQ(g_events[2].state, RASCS_Disconnected);
  EXPECT_EQ(RasHangUpA(dropped), ERROR_INVALID_HANDLE);  // already gone
}

TEST_F(RasDialTest, RefusedDialHandsBackAHandleToHangUp) {
  host::iniSet("dial:Dial-up ISP", "refuse", "633");
  RASDIALPARAMSA p = paramsFor("Dial-up ISP");
  HRASCONN h = 0;
  EXPECT_EQ(RasDialA(nullptr, nullptr, &p, RASDIAL_NOTIFIER_HWND, hwnd_, &h), 633u);
  ASSERT_NE(h, 0u);
  run(10000);
  EXPECT_TRUE(g_events.empty());  // a refused dial posts nothing
  RASCONNSTATUSA st{};
  st.dwSize = sizeof st;
  ASSERT_EQ(RasGetConnectStatusA(h, &st), 0u);
  EXPECT_EQ(st.dwError, 633u);
  // The half-made connection holds the entry until it is hung up.
  HRASCONN again = 0;
  EXPECT_EQ(RasDialA(nullptr, nullptr, &p, RASDIAL_NOTIFIER_HWND, hwnd_, &again), ERROR_PORT_ALREADY_OPEN);
  EXPECT_EQ(again, 0u);
  EXPECT_EQ(RasHangUpA(h), 0u);
  host::iniSet("dial:Dial-up ISP", "refuse", "");
  EXPECT_EQ(RasDialA(nullptr, nullptr, &p, RASDIAL_NOTIFIER_HWND, hwnd_, &again), 0u);
  EXPECT_NE(again, 0u);
  EXPECT_EQ(RasHangUpA(again), 0u);
}

TEST_F(RasDialTest, HangUpDuringTheDialStopsItsEvents) {
  RASDIALPARAMSA p = paramsFor("Dial-up ISP");
  HRASCONN h = 0;
  ASSERT_EQ(RasDialA(nullptr, nullptr, &p, RASDIAL_NOTIFIER_HWND, hwnd_, &h), 0u);
  run(700);
  size_t seen = g_events.size();
  EXPECT_GT(seen, 0u);
  ASSERT_EQ(RasHangUpA(h), 0u);
  run(10000);
  EXPECT_EQ(g_events.size(), seen);
}

TEST_F(RasDialTest, RasphoneDialsTheEntryItIsGiven) {
  ASSERT_EQ(host::startProgram("rasphone.exe -d \"Dial-up ISP\"", 1), 0u);
  run(5000);
  RASCONNA c[2]{};
  c[0].dwSize = sizeof(RASCONNA);
  DWORD cb = sizeof c, n = 0;
  ASSERT_EQ(RasEnumConnectionsA(c, &cb, &n), 0u);
  ASSERT_EQ(n, 1u);
  EXPECT_STREQ(c[0].szEntryName, "Dial-up ISP");
  RASCONNSTATUSA st{};
  st.dwSize = sizeof st;
  ASSERT_EQ(RasGetConnectStatusA(c[0].hrasconn, &st), 0u);
  EXPECT_EQ(st.rasconnstate, RASCS_Connected);
}

// Runs `body` in a child process; returns its exit status.
int inChild(const std::function<int()>& body) {
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

DWORD countConnections() {
  RASCONNA one{};
  one.dwSize = sizeof one;
  DWORD cb = 0, n = 0;
  RasEnumConnectionsA(&one, &cb, &n);
  return n;
}

TEST_F(RasDialTest, TwoProcessesShareTheConnections) {
  RASDIALPARAMSA p = paramsFor("Dial-up ISP");
  HRASCONN h = 0;
  ASSERT_EQ(RasDialA(nullptr, nullptr, &p, 0, nullptr, &h), 0u);  // connected in this process

  // Another process sees it, with its state, and hangs it up.
  EXPECT_EQ(inChild([h] {
              RASCONNA c{};
              c.dwSize = sizeof c;
              DWORD cb = sizeof c, n = 0;
              if (RasEnumConnectionsA(&c, &cb, &n) != 0 || n != 1 || c.hrasconn != h) return 1;
              if (std::strcmp(c.szEntryName, "Dial-up ISP") != 0) return 2;
              RASCONNSTATUSA st{};
              st.dwSize = sizeof st;
              if (RasGetConnectStatusA(c.hrasconn, &st) != 0 || st.rasconnstate != RASCS_Connected) return 3;
              return RasHangUpA(c.hrasconn) == 0 ? 0 : 4;
            }),
            0);
  EXPECT_EQ(countConnections(), 0u);

  // A connection made by another process stays after that process ends...
  EXPECT_EQ(inChild([] {
              RASDIALPARAMSA q = paramsFor("Dial-up ISP");
              HRASCONN c = 0;
              return RasDialA(nullptr, nullptr, &q, 0, nullptr, &c) == 0 ? 0 : 1;
            }),
            0);
  EXPECT_EQ(countConnections(), 1u);
  RASCONNA c{};
  c.dwSize = sizeof c;
  DWORD cb = sizeof c, n = 0;
  ASSERT_EQ(RasEnumConnectionsA(&c, &cb, &n), 0u);
  EXPECT_EQ(RasHangUpA(c.hrasconn), 0u);

  // ...but a dial still under way in a process that ended is gone with it.
  EXPECT_EQ(inChild([] {
              HRASCONN c = 0;
              return rasapi::dialEntry("Dial-up ISP", &c) == 0 && c != 0 ? 0 : 1;
            }),
            0);
  EXPECT_EQ(countConnections(), 0u);
}

}  // namespace
