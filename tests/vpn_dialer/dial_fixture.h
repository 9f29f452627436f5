// Helpers of the tests of the poll, the dials and the connect command: phone-book entries,
// connections made behind the program's back (as another process would), the dial-up
// adapter classes of a Windows 98 PC, and reading the main window's tables.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/ras_store.h"
#include "tunvia_fixture.h"
#include "win32/advapi32.h"
#include "win32/beyond_windows.h"
#include "win32/buffers.h"
#include "win32/rasapi32.h"

namespace tunvia_test {

class DialTest : public TunviaTest {
 public:
  // A phone-book entry on the seed's VPN device (type "vpn"), or on another device.
  static void addEntry(const std::string& name, const std::string& type = "vpn",
                       const std::string& device = "Microsoft VPN Adapter", const std::string& host = "vpn.tavo.example") {
    RASENTRYA e{};
    e.dwSize = sizeof e;
    win32::putField(e.szDeviceType, type);
    win32::putField(e.szDeviceName, device);
    win32::putField(e.szLocalPhoneNumber, host);
    e.dwfNetProtocols = RASNP_Ip;
    e.dwFramingProtocol = RASFP_Ppp;
    ASSERT_EQ(RasSetEntryPropertiesA(nullptr, name.c_str(), &e, sizeof e, nullptr, 0), 0u) << name;
  }

  // A connection in the shared table, as another process's dial leaves it.
  static std::uint32_t connect(const std::string& entry, const std::string& type = "vpn",
                               const std::string& device = "Microsoft VPN Adapter",
                               std::uint32_t state = RASCS_Connected) {
    std::uint32_t handle = 0;
    host::ras::modifyConnections([&](std::vector<host::ras::Connection>& list, std::uint32_t& next) {
      host::ras::Connection c;
      c.handle = handle = next++;
      c.entry = entry;
      c.deviceType = type;
      c.deviceName = device;
      c.state = state;
      list.push_back(c);
      return true;
    });
    return handle;
  }
  // Changes the connections of that entry (exact name) in the shared table.
  static void changeConnection(const std::string& entry, const std::function<void(host::ras::Connection&)>& change) {
    host::ras::modifyConnections([&](std::vector<host::ras::Connection>& list, std::uint32_t&) {
      bool any = false;
      for (auto& c : list)
        if (c.entry == entry) change(c), any = true;
      return any;
    });
  }
  static void disconnect(const std::string& entry) {
    host::ras::modifyConnections([&](std::vector<host::ras::Connection>& list, std::uint32_t&) {
      const std::size_t before = list.size();
      list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& c) { return c.entry == entry; }), list.end());
      return list.size() != before;
    });
  }
  static std::vector<std::string> connectedEntries() {
    std::vector<std::string> out;
    for (const auto& c : host::ras::connections()) out.push_back(c.entry);
    return out;
  }
  static std::uint32_t stateOf(const std::string& entry) {
    for (const auto& c : host::ras::connections())
      if (c.entry == entry) return c.state;
    return 0xFFFFFFFFu;
  }

  // The Windows 98/Me seed has two dial-up adapter classes (the dial-up adapter and the VPN
  // adapter); this leaves only the first.
  static void useOneDialUpClass() {
    ASSERT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Services\\Class\\Net\\0001"),
              ERROR_SUCCESS);
  }

  static void setString(HKEY root, const std::string& key, const std::string& name, const std::string& value) {
    win32::ScopedHKey k;
    ASSERT_EQ(RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, k.out(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(k.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>(value.size() + 1)),
              ERROR_SUCCESS);
  }
  static void setDword(HKEY root, const std::string& key, const std::string& name, DWORD value) {
    win32::ScopedHKey k;
    ASSERT_EQ(RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, k.out(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(k.get(), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value),
              ERROR_SUCCESS);
  }
  // An entry's own key under the program's key.
  static std::string entryKey(const std::string& entry) { return "Software\\Tavo\\Tunvia\\" + entry; }

 protected:
  std::vector<std::string> rows(const std::string& control) { return ui.list(ui.control("FormMain", control), "Rows"); }
  // The "Status" cell of the entry rows with these captions ("?" for a row that is missing).
  std::vector<std::string> statuses(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    const std::vector<std::string> all = rows("ListView1");
    for (const std::string& name : names) {
      std::string status = "?";
      for (std::size_t i = 1; i < all.size(); ++i)
        if (all[i].substr(0, all[i].find('\t')) == name) status = all[i].substr(all[i].rfind('\t') + 1);
      out.push_back(status);
    }
    return out;
  }
  std::string statusBar() { return ui.text(ui.control("FormMain", "StatusBar1"), "SimpleText"); }
  std::string connectCaption() { return caption("FormMain", "btnConnect"); }
  // Clicks the entry row with that caption.
  void selectEntry(const std::string& name) {
    const std::vector<std::string> all = rows("ListView1");
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i].substr(0, all[i].find('\t')) == name) {
        desktop::Input in;
        in.kind = desktop::InputKind::Click;
        in.index = static_cast<int>(i);
        ui.post(ui.control("FormMain", "ListView1"), in);
        return;
      }
    ADD_FAILURE() << "no row " << name;
  }
  void tick(int n = 1) { ui.runFor(1000 * static_cast<host::Millis>(n)); }
};

}  // namespace tunvia_test
