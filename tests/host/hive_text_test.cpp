// The REGEDIT4 text of the hives: every value type round trip, escapes, continuation lines,
// and the errors of a bad file with their line numbers.
#include "host/hive.h"
#include "host_fixture.h"

namespace {

using host::reg::Key;
using host::reg::Root;

TEST(KeyPath, OneNormaliserForBackslashes) {
  EXPECT_EQ(host::reg::splitPath("\\Software\\\\Tavo\\Perlinde\\"),
            (std::vector<std::string>{"Software", "Tavo", "Perlinde"}));
  EXPECT_TRUE(host::reg::splitPath("").empty());
  EXPECT_TRUE(host::reg::splitPath("\\\\").empty());
  EXPECT_EQ(host::reg::normalizePath("a\\\\B\\"), "a\\B");
}

TEST(RegText, EveryValueTypeSurvivesTheFile) {
  Key root("HKEY_CURRENT_USER");
  Key& k = root.createPath({"Software", "Tavo \"Q\"", "Tunvia"});
  std::string binary;
  for (int i = 0; i < 300; ++i) binary += static_cast<char>(i & 0xFF);  // long enough to wrap
  const host::reg::Value values[] = {
      {"", host::reg::kSz, host::reg::szData("default")},
      {"plain", host::reg::kSz, host::reg::szData("C:\\Program Files\\\"x\"")},
      {"empty", host::reg::kSz, host::reg::szData("")},
      {"no terminator", host::reg::kSz, "abc"},
      {"zero bytes", host::reg::kSz, ""},
      {"embedded zero", host::reg::kSz, std::string("a\0b\0", 4)},
      {"line break", host::reg::kSz, host::reg::szData("one\r\ntwo")},
      {"dword", host::reg::kDword, host::reg::dwordData(0xA)},
      {"big dword", host::reg::kDword, host::reg::dwordData(0xFFFFFFFF)},
      {"short dword", host::reg::kDword, "\x01\x02"},
      {"binary", host::reg::kBinary, binary},
      {"empty binary", host::reg::kBinary, ""},
      {"expand", host::reg::kExpandSz, host::reg::szData("%SystemRoot%\\x")},
      {"multi", host::reg::kMultiSz, host::reg::multiSzData({"a", "b c", ""})},
      {"none", host::reg::kNone, "\x05"},
      {"odd type", 0x1234, "zz"},
      {"quote \" and \\ in name", host::reg::kSz, host::reg::szData("v")},
  };
  for (const auto& v : values) k.set(v.name, v.type, v.data);
  root.createPath({"Empty", "Key"});

  std::string text = host::reg::toRegText(root, Root::CurrentUser);
  EXPECT_EQ(text.rfind("REGEDIT4\n", 0), 0u);
  EXPECT_NE(text.find("\"plain\"=\"C:\\\\Program Files\\\\\\\"x\\\"\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\"dword\"=dword:0000000a\n"), std::string::npos);
  EXPECT_NE(text.find("@=\"default\"\n"), std::string::npos);
  EXPECT_NE(text.find("\"expand\"=hex(2):"), std::string::npos);
  EXPECT_NE(text.find("\"multi\"=hex(7):61,00,62,20,63,00,00,00\n"), std::string::npos);
  EXPECT_NE(text.find(",\\\n  "), std::string::npos) << "long binary values continue on the next line";
  for (std::size_t start = 0, nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    EXPECT_LE(nl - start, 80u) << "line too long: " << text.substr(start, nl - start);

  Key back = host::reg::parseRegText(text, Root::CurrentUser, "HKCU.reg");
  const Key* kb = back.findPath({"software", "TAVO \"q\"", "tunvia"});
  ASSERT_NE(kb, nullptr);
  ASSERT_EQ(kb->values.size(), std::size(values));
  for (std::size_t i = 0; i < std::size(values); ++i) {
    EXPECT_EQ(kb->values[i].name, values[i].name);
    EXPECT_EQ(kb->values[i].type, values[i].type) << values[i].name;
    EXPECT_EQ(kb->values[i].data, values[i].data) << values[i].name;
  }
  EXPECT_NE(back.findPath({"Empty", "Key"}), nullptr) << "empty keys persist";
  EXPECT_EQ(host::reg::toRegText(back, Root::CurrentUser), text);
}

TEST(RegText, ReadsWhatTheRegistryEditorWrites) {
  Key k = host::reg::parseRegText(
      "\r\nREGEDIT4\r\n\r\n; a comment\r\n[HKEY_LOCAL_MACHINE\\Software\\A]\r\n"
      "\"Bin\"=hex:01,02,\\\r\n  03 , 04\r\n"
      "\"D\" = dword:1\r\n"
      "@=\"x\"\r\n"
      "[HKEY_LOCAL_MACHINE\\Software\\A]\r\n"
      "\"D\"=dword:2\r\n",
      Root::LocalMachine, "HKLM.reg");
  const Key* a = k.findPath({"Software", "A"});
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->value("bin")->data, "\x01\x02\x03\x04");
  EXPECT_EQ(a->value("d")->data, host::reg::dwordData(2)) << "a repeated section adds to the key";
  EXPECT_EQ(a->value("")->data, host::reg::szData("x"));
  EXPECT_EQ(a->values.size(), 3u);
}

TEST(RegText, ClassesRootLivesUnderTheMachinesSoftwareClasses) {
  Key k = host::reg::parseRegText("REGEDIT4\n[HKEY_CLASSES_ROOT\\.txt]\n@=\"txtfile\"\n", Root::LocalMachine,
                                  "HKLM.reg");
  ASSERT_NE(k.findPath({"Software", "Classes", ".txt"}), nullptr);
}

struct BadText {
  const char* text;
  int line;
  const char* problem;
};
// Names the case in gtest's messages.
void PrintTo(const BadText& c, std::ostream* os) { *os << "line " << c.line << ": " << c.problem; }

class RegTextErrors : public ::testing::TestWithParam<BadText> {};

TEST_P(RegTextErrors, NameFileAndLine) {
  const BadText& b = GetParam();
  try {
    host::reg::parseRegText(b.text, Root::LocalMachine, "HKLM.reg");
    FAIL() << "accepted: " << b.text;
  } catch (const host::reg::HiveError& e) {
    EXPECT_EQ(e.line(), b.line);
    std::string what = e.what();
    EXPECT_EQ(what.rfind("HKLM.reg:" + std::to_string(b.line) + ": ", 0), 0u) << what;
    EXPECT_NE(what.find(b.problem), std::string::npos) << what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RegTextErrors,
    ::testing::Values(BadText{"", 1, "REGEDIT4"}, BadText{"\n\nWindows Registry Editor\n", 3, "REGEDIT4"},
                      BadText{"REGEDIT4\n\"a\"=\"b\"\n", 2, "outside of any key"},
                      BadText{"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A\n", 2, "closing"},
                      BadText{"REGEDIT4\n[HKEY_FOO\\A]\n", 2, "unknown root"},
                      BadText{"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n", 2, "HKEY_CURRENT_USER"},
                      BadText{"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"b\n", 3, "unterminated string"},
                      BadText{"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a=\"b\"\n", 3, "'='"},
                      BadText{"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"b\\n\"\n", 3, "escape"},
                      BadText{"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"b\" x\n", 3, "after the string"},
                      BadText{"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=dword:123456789\n", 3, "dword"},
                      BadText{"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=dword:xyz\n", 3, "dword"},
                      BadText{"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\n\"a\"=hex:01,zz\n", 4, "hex byte"},
                      BadText{"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=hex(7:00\n", 3, "hex(type)"},
                      BadText{"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=hex:01,\\\n", 3, "end of the file"},
                      BadText{"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=text\n", 3, "unknown value data"},
                      BadText{"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=-\n", 3, "deletion"},
                      BadText{"REGEDIT4\n[-HKEY_LOCAL_MACHINE\\A]\n", 2, "deletion"},
                      BadText{"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\ngarbage\n", 3, "unrecognised"}));

TEST(KeyTree, NamesIgnoreCaseKeepTheirCaseAndInsertionOrder) {
  Key root("HKEY_LOCAL_MACHINE");
  root.child("Zeta");
  root.child("alpha");
  bool created = true;
  Key& again = root.child("ZETA", &created);
  EXPECT_FALSE(created);
  EXPECT_EQ(again.name, "Zeta");
  again.set("Value", host::reg::kSz, "1");
  again.set("VALUE", host::reg::kDword, "2222");
  ASSERT_EQ(again.values.size(), 1u);
  EXPECT_EQ(again.values[0].name, "Value");
  EXPECT_EQ(again.values[0].type, host::reg::kDword);
  ASSERT_EQ(root.subkeys.size(), 2u);
  EXPECT_EQ(root.subkeys[0].name, "Zeta");
  EXPECT_EQ(root.subkeys[1].name, "alpha");
}

}  // namespace
