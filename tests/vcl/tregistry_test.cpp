// The class library's registry class.
#include <cstring>

#include "host/host_fixture.h"
#include "vcl/classes.h"
#include "vcl/registry.h"
#include "win32/advapi32_host.h"

namespace {

using vcl::AnsiString;
using vcl::ERegistryException;
using vcl::TRegistry;

class TRegistryTest : public HostRootTest {
 protected:
  void TearDown() override {
    EXPECT_EQ(win32::openRegistryKeyCount(), 0) << "TRegistry left a key open";
    HostRootTest::TearDown();
  }
  // The exception text of `fn`, or "" when it raises none.
  template <class F>
  static std::string raised(F fn) {
    try {
      fn();
    } catch (const ERegistryException& e) {
      return e.Message().str();
    }
    return "";
  }
};

TEST_F(TRegistryTest, LeadingBackslashStartsFromTheRootOtherwiseFromTheCurrentKey) {
  TRegistry reg;
  reg.RootKey = HKEY_LOCAL_MACHINE;
  ASSERT_TRUE(reg.OpenKey("\\Software\\Tavo", false));
  EXPECT_EQ(reg.CurrentPath, "Software\\Tavo");
  ASSERT_TRUE(reg.OpenKey("Perlinde", false)) << "relative to Software\\Tavo";
  EXPECT_EQ(reg.CurrentPath, "Software\\Tavo\\Perlinde");
  EXPECT_EQ(reg.ReadString("AppPath"), "C:\\Program Files\\Tavo\\Perlinde");
  EXPECT_FALSE(reg.OpenKey("Software", false)) << "no Software under Perlinde";
  EXPECT_EQ(reg.CurrentPath, "Software\\Tavo\\Perlinde") << "a failed open keeps the current key";
  ASSERT_TRUE(reg.OpenKey("\\Software", false));
  EXPECT_EQ(reg.CurrentPath, "Software");
  reg.CloseKey();
  EXPECT_EQ(reg.CurrentPath, "");
  ASSERT_TRUE(reg.OpenKey("Software\\Tavo", false)) << "no key open: relative to the root";
}

TEST_F(TRegistryTest, OpenKeyCreatesOnlyWhenAsked) {
  TRegistry reg;
  reg.RootKey = HKEY_LOCAL_MACHINE;
  const char* path = "\\System\\CurrentControlSet\\Control\\Print\\Monitors\\Printer Sharing Port Monitor";
  EXPECT_FALSE(reg.KeyExists(path));
  EXPECT_FALSE(reg.OpenKey(path, false));
  ASSERT_TRUE(reg.OpenKey(path, true));
  EXPECT_TRUE(reg.KeyExists(path));
  EXPECT_EQ(reg.ReadString("Server Address"), "") << "a missing string reads as empty";
  reg.WriteString("Server Address", "192.168.1.20");
  TRegistry other;
  other.RootKey = HKEY_LOCAL_MACHINE;
  ASSERT_TRUE(other.OpenKeyReadOnly(path));
  EXPECT_EQ(other.ReadString("server address"), "192.168.1.20");
  EXPECT_EQ(other.GetDataSize("Server Address"), 13);
  EXPECT_EQ(other.GetDataType("Server Address"), vcl::rdString);
}

TEST_F(TRegistryTest, IntegersBinaryDataAndValueExists) {
  TRegistry reg;  // HKEY_CURRENT_USER by default
  EXPECT_EQ(reg.RootKey, HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKey("Software\\Tavo\\Tunvia\\Office", true));
  EXPECT_FALSE(reg.ValueExists("Prompt"));
  reg.WriteInteger("Prompt", 1);
  EXPECT_TRUE(reg.ValueExists("PROMPT"));
  EXPECT_EQ(reg.ReadInteger("Prompt"), 1);
  reg.WriteInteger("Negative", -5);
  EXPECT_EQ(reg.ReadInteger("Negative"), -5);
  reg.WriteBool("Flag", true);
  EXPECT_TRUE(reg.ReadBool("Flag"));
  const unsigned char wait[] = {0x2C, 0x01};
  reg.WriteBinaryData("RedialWait", wait, 2);
  unsigned char buf[256];
  std::memset(buf, 0, sizeof buf);
  EXPECT_EQ(reg.ReadBinaryData("RedialWait", buf, sizeof buf), 2);
  EXPECT_EQ(buf[0], 0x2C);
  EXPECT_EQ(buf[1], 0x01);
  EXPECT_EQ(reg.ReadBinaryData("Missing", buf, sizeof buf), 0);
  EXPECT_EQ(reg.GetDataSize("Missing"), -1);
  EXPECT_EQ(reg.GetDataType("RedialWait"), vcl::rdBinary);
}

TEST_F(TRegistryTest, ExceptionTexts) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Types", true));
  reg.WriteInteger("Number", 7);
  reg.WriteString("Text", "abc");
  reg.WriteString("Long text", "abcdefgh");
  const unsigned char big[300] = {1};
  reg.WriteBinaryData("Big", big, sizeof big);
  unsigned char buf[256];
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* text;
  };
  const Case cases[] = {
      {"string read as a number", [&] { reg.ReadInteger("Text"); }, "Invalid data type for 'Text'"},
      {"long string read as a number", [&] { reg.ReadInteger("Long text"); }, "Failed to get data for 'Long text'"},
      {"absent number", [&] { reg.ReadInteger("Absent"); }, "Failed to get data for 'Absent'"},
      {"number read as a string", [&] { reg.ReadString("Number"); }, "Invalid data type for 'Number'"},
      {"number read as binary", [&] { reg.ReadBinaryData("Number", buf, sizeof buf); }, "Invalid data type for 'Number'"},
      {"binary larger than the buffer", [&] { reg.ReadBinaryData("Big", buf, sizeof buf); }, "Invalid data type for 'Big'"},
  };
  for (const Case& c : cases) EXPECT_EQ(raised(c.call), c.text) << c.what;

  TRegistry readOnly;
  ASSERT_TRUE(readOnly.OpenKeyReadOnly("Software\\Types"));
  EXPECT_EQ(readOnly.Access, KEY_READ);
  EXPECT_EQ(raised([&] { readOnly.WriteString("Server Address", "x"); }), "Failed to set data for 'Server Address'");
  TRegistry closed;
  EXPECT_EQ(raised([&] { closed.WriteInteger("Prompt", 1); }), "Failed to set data for 'Prompt'") << "no key open";
  EXPECT_EQ(closed.ReadString("x"), "");
  win32::faults::fail("RegSetValueExA", ERROR_ACCESS_DENIED);
  EXPECT_EQ(raised([&] { reg.WriteString("Text", "x"); }), "Failed to set data for 'Text'");
  EXPECT_EQ(reg.ReadString("Text"), "abc");
}

TEST_F(TRegistryTest, KeyAndValueNamesInRegistryOrderAndRecursiveDelete) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("\\Software\\Tavo\\Tunvia", true));
  for (const char* e : {"Zeta", "alpha", "Mid"}) {
    TRegistry sub;
    ASSERT_TRUE(sub.OpenKey(AnsiString("\\Software\\Tavo\\Tunvia\\") + e + "\\Deeper\\Still", true));
    sub.WriteInteger("x", 1);
  }
  reg.WriteString("DefaultEntry", "Zeta");
  reg.WriteInteger("ShowMessageFirstDial", 0);
  vcl::TStringList names;
  reg.GetKeyNames(&names);
  EXPECT_EQ(names.ToVector(), (std::vector<AnsiString>{"Zeta", "alpha", "Mid"}));
  reg.GetValueNames(&names);
  EXPECT_EQ(names.ToVector(), (std::vector<AnsiString>{"DefaultEntry", "ShowMessageFirstDial"}));
  EXPECT_TRUE(reg.HasSubKeys());

  EXPECT_TRUE(reg.DeleteKey("alpha")) << "relative, with its subkeys";
  EXPECT_FALSE(reg.KeyExists("alpha"));
  EXPECT_TRUE(reg.DeleteKey("\\Software\\Tavo\\Tunvia\\Mid"));
  reg.GetKeyNames(&names);
  EXPECT_EQ(names.ToVector(), (std::vector<AnsiString>{"Zeta"}));
  EXPECT_EQ(reg.CurrentPath, "Software\\Tavo\\Tunvia") << "the current key stays";
  EXPECT_FALSE(reg.DeleteKey("Nope"));
  EXPECT_TRUE(reg.DeleteValue("DefaultEntry"));
  EXPECT_FALSE(reg.DeleteValue("DefaultEntry"));

  TRegistry none;
  none.GetKeyNames(&names);
  EXPECT_EQ(names.Count, 0) << "no key open: empty list";
}

TEST_F(TRegistryTest, ChangingTheRootClosesTheKey) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software", false));
  EXPECT_NE(reg.CurrentKey, nullptr);
  reg.RootKey = HKEY_LOCAL_MACHINE;
  EXPECT_EQ(reg.CurrentKey, nullptr);
  EXPECT_EQ(reg.CurrentPath, "");
}

TEST_F(TRegistryTest, CreateKeyRaisesWhenItCannot) {
  TRegistry reg;
  EXPECT_TRUE(reg.CreateKey("Software\\Made"));
  EXPECT_TRUE(reg.KeyExists("\\Software\\Made"));
  win32::faults::fail("RegCreateKeyExA", ERROR_ACCESS_DENIED);
  EXPECT_EQ(raised([&] { reg.CreateKey("Software\\Other"); }), "Failed to create key Software\\Other");
}

}  // namespace
