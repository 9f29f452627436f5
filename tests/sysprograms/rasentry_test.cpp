// The phone-book entry dialogs: modal on the caller's loop; RasCreatePhonebookEntryA and
// RasEditPhonebookEntryA return when they close, 0 on OK and ERROR_CANCELLED otherwise.
#include <cstring>
#include <functional>

#include "sysdlg_fixture.h"

namespace sysdlgtest {
namespace {

constexpr const char* kDialog = "RasEntryDialog";
constexpr const char* kVpn = "Microsoft VPN Adapter";
constexpr const char* kModem = "Standard 56000 bps Modem";
constexpr const char* kIsp = "Dial-up ISP";  // the seed's entry on the modem
constexpr const char* kSeedVpn = "Tavo Office VPN";  // the seed's entry on the VPN device

std::vector<std::string> entryNames() {
  DWORD cb = 0, n = 0;
  RasEnumEntriesA(nullptr, nullptr, nullptr, &cb, &n);
  std::vector<RASENTRYNAMEA> buf(std::max<DWORD>(n, 1));
  buf[0].dwSize = sizeof(RASENTRYNAMEA);
  cb = static_cast<DWORD>(buf.size() * sizeof(RASENTRYNAMEA));
  EXPECT_EQ(RasEnumEntriesA(nullptr, nullptr, buf.data(), &cb, &n), 0u);
  std::vector<std::string> out;
  for (DWORD i = 0; i < n; ++i) out.push_back(buf[i].szEntryName);
  return out;
}

RASENTRYA readEntry(const std::string& name) {
  RASENTRYA e{};
  e.dwSize = sizeof e;
  DWORD size = sizeof e;
  EXPECT_EQ(RasGetEntryPropertiesA(nullptr, name.c_str(), &e, &size, nullptr, nullptr), 0u) << name;
  return e;
}

class RasEntryTest : public SysDialogsTest {
 protected:
  desktop::ElementId ctl(const char* name) { return ui.control(kDialog, name); }
  int deviceIndex(const std::string& device) {
    auto items = ui.list(ctl("CbDevice"));
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i] == device) return static_cast<int>(i);
    return -1;
  }
  void openCreate() {
    startProgram();
    clickHost("BtnCreate");
    ASSERT_TRUE(visible(kDialog));
  }
  void openEdit(const std::string& entry) {
    calls_.editName = entry;
    startProgram();
    clickHost("BtnEdit");
    ASSERT_TRUE(visible(kDialog));
  }
};

TEST_F(RasEntryTest, CreateShowsTheDialogModallyAndOkMakesTheEntry) {
  openCreate();
  EXPECT_EQ(ui.text(ui.form(kDialog)), "New Connection");
  EXPECT_FALSE(ui.canInput(ui.control("HostForm", "BtnCreate"))) << "the caller waits behind the dialog";
  EXPECT_EQ(calls_.create.load(), kNoResult);
  EXPECT_EQ(ui.text(ctl("EdName"), "Text"), "New Connection");
  EXPECT_EQ(ui.list(ctl("CbDevice")), (std::vector<std::string>{kVpn, kModem}));
  EXPECT_EQ(ui.text(ctl("CbDevice"), "Text"), kModem) << "a new entry dials out on the modem first";
  EXPECT_EQ(ui.text(ctl("LblPhone")), "&Phone number:");

  ui.typeText(ctl("EdName"), "Office dial-up");
  ui.typeText(ctl("EdPhone"), "5550199");
  ui.click(ctl("BtnOK"));

  EXPECT_FALSE(visible(kDialog));
  EXPECT_EQ(calls_.create.load(), 0u);
  EXPECT_EQ(entryNames(), (std::vector<std::string>{kIsp, kSeedVpn, "Office dial-up"}));
  RASENTRYA e = readEntry("Office dial-up");
  EXPECT_STREQ(e.szDeviceType, "modem");
  EXPECT_STREQ(e.szDeviceName, kModem);
  EXPECT_STREQ(e.szLocalPhoneNumber, "5550199");
  EXPECT_EQ(e.dwFramingProtocol, RASFP_Ppp);
  EXPECT_EQ(e.dwfNetProtocols & RASNP_Ip, RASNP_Ip);
  EXPECT_TRUE(endProgram());
}

TEST_F(RasEntryTest, AVpnDeviceAsksForTheHost) {
  openCreate();
  ui.select(ctl("CbDevice"), deviceIndex(kVpn));
  EXPECT_EQ(ui.text(ctl("LblPhone")), "&Host name or IP address:");
  ui.typeText(ctl("EdName"), "Head office");
  ui.typeText(ctl("EdPhone"), "vpn.example.com");
  ui.click(ctl("BtnOK"));
  EXPECT_EQ(calls_.create.load(), 0u);
  RASENTRYA e = readEntry("Head office");
  EXPECT_STREQ(e.szDeviceType, "vpn");
  EXPECT_STREQ(e.szDeviceName, kVpn);
  EXPECT_STREQ(e.szLocalPhoneNumber, "vpn.example.com");
}

TEST_F(RasEntryTest, EveryWayOutButOkCancelsAndWritesNothing) {
  struct Case {
    const char* how;
    std::function<void()> leave;
  };
  const Case cases[] = {
      {"Cancel", [this] { ui.click(ctl("BtnCancel")); }},
      {"Esc", [this] { ui.key(ctl("EdPhone"), VK_ESCAPE); }},
      {"close box", [this] { ui.closeForm(ui.form(kDialog)); }},
  };
  startProgram();
  const std::vector<std::string> before = entryNames();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    calls_.create = kNoResult;
    clickHost("BtnCreate");
    ASSERT_TRUE(visible(kDialog));
    ui.typeText(ctl("EdName"), "Never made");
    ui.typeText(ctl("EdPhone"), "123");
    c.leave();
    EXPECT_FALSE(visible(kDialog));
    EXPECT_EQ(calls_.create.load(), ERROR_CANCELLED);
    EXPECT_EQ(entryNames(), before);
  }
}

TEST_F(RasEntryTest, RefusalsAreWarningsAndTheDialogStays) {
  struct Case {
    const char* name;
    const char* phone;
    const char* text;
    const char* field;
  };
  const Case cases[] = {
      {"", "5550100", "Type a name for the connection.", "EdName"},
      {"DIAL-UP isp", "5550100", "A connection named \"DIAL-UP isp\" already exists. Type another name.", "EdName"},
      {"Home", "", "Type the phone number to dial.", "EdPhone"},
      {"Home:2", "5550100", "The connection name is not valid. Type another name.", "EdName"},
  };
  openCreate();
  const std::vector<std::string> before = entryNames();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ui.typeText(ctl("EdName"), c.name);
    ui.typeText(ctl("EdPhone"), c.phone);
    ui.click(ctl("BtnOK"));
    auto box = ui.topBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, c.text);
    EXPECT_EQ(box->caption, "New Connection");
    EXPECT_EQ(box->icon, "Warning");
    ui.answerBox(IDOK);
    EXPECT_TRUE(visible(kDialog));
    EXPECT_EQ(ui.text(ui.form(kDialog), "ActiveControl"), c.field);
    EXPECT_EQ(calls_.create.load(), kNoResult);
    EXPECT_EQ(entryNames(), before);
  }
  ui.typeText(ctl("EdName"), "Home");
  ui.typeText(ctl("EdPhone"), "5550100");
  ui.click(ctl("BtnOK"));
  EXPECT_EQ(calls_.create.load(), 0u);
}

TEST_F(RasEntryTest, EditChangesDeviceAndNumberAndKeepsTheRest) {
  const RASENTRYA before = readEntry(kIsp);
  openEdit(kIsp);
  EXPECT_EQ(ui.text(ui.form(kDialog)), kIsp);
  EXPECT_EQ(ui.text(ctl("EdName"), "Text"), kIsp);
  EXPECT_TRUE(ui.flag(ctl("EdName"), "ReadOnly")) << "the editor does not rename";
  EXPECT_EQ(ui.text(ctl("EdPhone"), "Text"), "5550123");
  EXPECT_EQ(ui.text(ctl("CbDevice"), "Text"), kModem);

  ui.typeText(ctl("EdPhone"), "5550999");
  ui.click(ctl("BtnOK"));
  EXPECT_FALSE(visible(kDialog));
  EXPECT_EQ(calls_.edit.load(), 0u);
  RASENTRYA after = readEntry(kIsp);
  EXPECT_STREQ(after.szLocalPhoneNumber, "5550999");
  // Everything the dialog does not show is as it was.
  std::memcpy(after.szLocalPhoneNumber, before.szLocalPhoneNumber, sizeof after.szLocalPhoneNumber);
  EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0);
  EXPECT_EQ(entryNames(), (std::vector<std::string>{kIsp, kSeedVpn}));
}

TEST_F(RasEntryTest, EditCancelLeavesTheEntry) {
  const RASENTRYA before = readEntry(kIsp);
  openEdit(kIsp);
  ui.select(ctl("CbDevice"), deviceIndex(kVpn));
  ui.typeText(ctl("EdPhone"), "elsewhere");
  ui.click(ctl("BtnCancel"));
  EXPECT_EQ(calls_.edit.load(), ERROR_CANCELLED);
  RASENTRYA after = readEntry(kIsp);
  EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0);
}

TEST_F(RasEntryTest, EditOfAMissingEntryFailsWithoutADialog) {
  calls_.editName = "No such entry";
  startProgram();
  clickHost("BtnEdit");
  EXPECT_EQ(calls_.edit.load(), ERROR_CANNOT_FIND_PHONEBOOK_ENTRY);
  EXPECT_FALSE(visible(kDialog));
}

// Plain logic the dialog uses: names proposed, entries read and written through RAS.
class RasEntryFieldsTest : public simhost::testing::SimHostTest {};

TEST_F(RasEntryFieldsTest, ProposalsAndRoundTrip) {
  EXPECT_EQ(sysprograms::ProposeEntryName(), "New Connection");
  ASSERT_EQ(sysprograms::WriteEntryFields({"new connection", "modem", kModem, "1"}, true), 0u);
  EXPECT_EQ(sysprograms::ProposeEntryName(), "New Connection 2") << "names compare without case";

  sysprograms::EntryFields f;
  ASSERT_EQ(sysprograms::ReadEntryFields("new connection", f), 0u);
  EXPECT_EQ(f.deviceType, "modem");
  EXPECT_EQ(f.deviceName, kModem);
  EXPECT_EQ(f.phoneNumber, "1");
  EXPECT_EQ(sysprograms::ReadEntryFields("missing", f), ERROR_CANNOT_FIND_PHONEBOOK_ENTRY);
  EXPECT_EQ(sysprograms::WriteEntryFields({"missing", "modem", kModem, "1"}, false), ERROR_CANNOT_FIND_PHONEBOOK_ENTRY)
      << "an edit never creates";

  DWORD error = 1;
  auto devices = sysprograms::EnumRasDevices(&error);
  EXPECT_EQ(error, 0u);
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(devices[0].type, "vpn");
  EXPECT_EQ(devices[1].name, kModem);
}

}  // namespace
}  // namespace sysdlgtest
