// Steps of the wizard and properties-dialog tests: phone-book fixtures, opening the two
// dialogs from the main list, moving through the wizard's pages and reading what was stored.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tunvia_fixture.h"
#include "vcl/registry.h"
#include "win32/buffers.h"
#include "win32/rasapi32.h"
#include "win32/user32.h"

namespace tunvia_test {

class WizardSteps : public TunviaTest {
 protected:
  // A test may script the system's entry dialogs; the next test gets the real ones again.
  void TearDown() override {
    TunviaTest::TearDown();
    rasapi::setEntryDialogHandler(nullptr);
  }

  // Phone-book fixtures, written through RAS before the program starts.
  static void addEntry(const std::string& name, const std::string& type, const std::string& device,
                       const std::string& server) {
    RASENTRYA e;
    std::memset(&e, 0, sizeof e);
    e.dwSize = sizeof e;
    e.dwfNetProtocols = RASNP_Ip;
    e.dwFramingProtocol = RASFP_Ppp;
    win32::putField(e.szDeviceType, type);
    win32::putField(e.szDeviceName, device);
    win32::putField(e.szLocalPhoneNumber, server);
    ASSERT_EQ(RasSetEntryPropertiesA(nullptr, name.c_str(), &e, sizeof e, nullptr, 0), 0u) << name;
  }
  static void addVpnEntry(const std::string& name, const std::string& server) {
    addEntry(name, "vpn", "Microsoft VPN Adapter", server);
  }
  static void addModemEntry(const std::string& name) { addEntry(name, "modem", "Standard 56000 bps Modem", "555"); }
  static void setCredentials(const std::string& entry, const std::string& user, const std::string& password) {
    RASDIALPARAMSA p;
    std::memset(&p, 0, sizeof p);
    p.dwSize = sizeof p;
    win32::putField(p.szEntryName, entry);
    win32::putField(p.szUserName, user);
    win32::putField(p.szPassword, password);
    ASSERT_EQ(RasSetEntryDialParamsA(nullptr, &p, FALSE), 0u);
  }

  // What the phone book holds now.
  static std::vector<std::string> entryNames() {
    std::vector<RASENTRYNAMEA> buf(64);
    buf[0].dwSize = sizeof(RASENTRYNAMEA);
    DWORD cb = static_cast<DWORD>(buf.size() * sizeof(RASENTRYNAMEA)), n = 0;
    EXPECT_EQ(RasEnumEntriesA(nullptr, nullptr, buf.data(), &cb, &n), 0u);
    std::vector<std::string> out;
    for (DWORD i = 0; i < n; ++i) out.push_back(win32::fieldText(buf[i].szEntryName));
    return out;
  }
  static bool readEntry(const std::string& name, RASENTRYA& e) {
    std::memset(&e, 0, sizeof e);
    e.dwSize = sizeof e;
    DWORD size = sizeof e;
    return RasGetEntryPropertiesA(nullptr, name.c_str(), &e, &size, nullptr, nullptr) == 0;
  }
  struct Stored {
    std::string user, password;
  };
  static Stored credentials(const std::string& entry) {
    RASDIALPARAMSA p;
    std::memset(&p, 0, sizeof p);
    p.dwSize = sizeof p;
    win32::putField(p.szEntryName, entry);
    BOOL hasPassword = FALSE;
    if (RasGetEntryDialParamsA(nullptr, &p, &hasPassword) != 0) return {"(none)", "(none)"};
    return {win32::fieldText(p.szUserName), win32::fieldText(p.szPassword)};
  }

  // Registry values under HKEY_CURRENT_USER ("(absent)" when the value is not there).
  static std::string value(const std::string& key, const std::string& name) {
    vcl::TRegistry reg;
    if (!reg.OpenKeyReadOnly(key) || !reg.ValueExists(name)) return "(absent)";
    if (reg.GetDataType(name) == vcl::rdInteger) return std::to_string(reg.ReadInteger(name));
    return reg.ReadString(name).str();
  }
  static std::string entryValue(const std::string& entry, const std::string& name) {
    return value("Software\\Tavo\\Tunvia\\" + entry, name);
  }
  static bool keyExists(const std::string& key) {
    vcl::TRegistry reg;
    return reg.OpenKeyReadOnly(key);
  }

  // ---- the main list ----
  // The captions of the main list's rows, in their order.
  std::vector<std::string> rowCaptions() {
    std::vector<std::string> out;
    for (const std::string& r : ui.list(ui.control("FormMain", "ListView1"), "Rows")) out.push_back(r.substr(0, r.find('\t')));
    return out;
  }
  // The row whose caption is `caption` (-1 when none).
  int rowOf(const std::string& caption) {
    std::vector<std::string> r = rowCaptions();
    for (std::size_t i = 0; i < r.size(); ++i)
      if (r[i] == caption) return static_cast<int>(i);
    return -1;
  }
  std::string selectedRow() {
    const auto i = ui.integer(ui.control("FormMain", "ListView1"), "ItemIndex");
    std::vector<std::string> r = rowCaptions();
    return i >= 0 && static_cast<std::size_t>(i) < r.size() ? r[static_cast<std::size_t>(i)] : "(none)";
  }
  void doubleClickRow(int index) {
    desktop::Input in;
    in.kind = desktop::InputKind::DoubleClick;
    in.index = index;
    ui.post(ui.control("FormMain", "ListView1"), in);
  }
  // Selects the entry's row and opens the properties dialog with "&Edit".
  void openProperties(const std::string& entry) {
    const int row = rowOf(entry);
    ASSERT_GE(row, 0) << entry;
    clickRow(row);
    click("FormMain", "btnEdit");
    ASSERT_TRUE(reaches("FormProperties")) << boxes();
  }

  // ---- the wizard ----
  void openWizard() {
    doubleClickRow(0);
    ASSERT_TRUE(reaches("FormWizard")) << boxes();
  }
  int page() { return static_cast<int>(ui.integer(ui.control("FormWizard", "PageControl1"), "ActivePageIndex")) + 1; }
  void typeInto(const std::string& control, const std::string& text, const std::string& form = "FormWizard") {
    ui.typeText(ui.control(form, control), text);
  }
  void next() { click("FormWizard", "BitBtn2"); }
  // The text of an edit field.
  std::string fieldOf(const std::string& form, const std::string& edit) { return ui.text(ui.control(form, edit), "Text"); }
  void setChecked(const std::string& form, const std::string& control, bool checked) {
    ui.check(ui.control(form, control), checked);
  }
  bool checked(const std::string& form, const std::string& control) {
    return ui.flag(ui.control(form, control), "Checked");
  }
  std::vector<std::string> items(const std::string& form, const std::string& control) {
    return ui.list(ui.control(form, control));
  }
  int itemIndex(const std::string& form, const std::string& control) {
    return static_cast<int>(ui.integer(ui.control(form, control), "ItemIndex"));
  }
  // From page 1 to `target` with a valid name and server on the way.
  void reachPage(int target, const std::string& name = "Office VPN", const std::string& server = "vpn.example.net") {
    if (target > 1) {
      typeInto("edtName", name);
      next();
    }
    if (target > 2) {
      typeInto("edtVPN", server);
      next();
    }
    if (target > 3) next();
    if (target > 4 && page() == 4) next();
    ASSERT_EQ(page(), target) << boxes();
  }
  // Chooses "Make New Connection" in a first-dial list and creates a dial-up entry in the
  // system's new-entry dialog that opens.
  void createFirstDialEntry(const std::string& form, const std::string& name, const std::string& phone) {
    ui.select(ui.control(form, "cbFDialing"), 0);
    ASSERT_TRUE(reaches("RasEntryDialog")) << boxes();
    typeInto("EdName", name, "RasEntryDialog");
    typeInto("EdPhone", phone, "RasEntryDialog");
    click("RasEntryDialog", "BtnOK");
    ASSERT_FALSE(shown("RasEntryDialog")) << boxes();
  }
  HWND handleOf(const std::string& form) { return ui.element(ui.form(form)).hwnd; }
  std::string boxes() {
    std::string out;
    for (const auto& b : ui.openBoxes()) out += " [" + b.caption + ": " + b.text + "]";
    return out;
  }
  // Answers the open box (failing when its text differs) with OK.
  void expectBox(const std::string& text, const std::string& icon) {
    auto box = ui.topBox();
    ASSERT_TRUE(box) << "no box, expected: " << text;
    EXPECT_EQ(box->text, text);
    EXPECT_EQ(box->icon, icon);
    ui.answerBox(IDOK);
  }
};

}  // namespace tunvia_test
