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

// Names the writer would refuse, and keys beyond the registry's limits, are refused when a hive
// is read, with file and line, so that a hive that loads can always be written again.
TEST(RegText, NamesBeyondWhatTheWriterKeepsAreRefusedAtTheirLine) {
  std::string deep = "HKEY_LOCAL_MACHINE";
  for (std::size_t i = 0; i < host::reg::kMaxKeyDepth; ++i) deep += "\\k";
  struct Case {
    const char* name;
    std::string section;  // the key of line 2
    std::string value;    // the value line 3, "" for none
    const char* problem;  // "" when the text is fine
  };
  const Case cases[] = {
      {"zero in key", std::string("HKEY_LOCAL_MACHINE\\A\0B", 22), "", "zero byte"},
      {"zero in value", "HKEY_LOCAL_MACHINE\\A", std::string("\"a\0b\"=\"x\"", 10), "zero byte"},
      {"cr in value", "HKEY_LOCAL_MACHINE\\A", "\"a\rb\"=\"x\"", "line break"},
      {"key of 255", "HKEY_LOCAL_MACHINE\\" + std::string(255, 'k'), "", ""},
      {"key of 256", "HKEY_LOCAL_MACHINE\\" + std::string(256, 'k'), "", "256 characters"},
      {"512 deep", deep, "", ""},
      {"513 deep", deep + "\\k", "", "513 levels"},
      {"value of 16383", "HKEY_LOCAL_MACHINE\\A", "\"" + std::string(16383, 'v') + "\"=\"x\"", ""},
      {"value of 16384", "HKEY_LOCAL_MACHINE\\A", "\"" + std::string(16384, 'v') + "\"=\"x\"", "16384 characters"},
  };
  for (const Case& c : cases) {
    const std::string text = "REGEDIT4\n[" + c.section + "]\n" + (c.value.empty() ? "" : c.value + "\n");
    try {
      Key tree = host::reg::parseRegText(text, Root::LocalMachine, "HKLM.reg");
      EXPECT_STREQ(c.problem, "") << c.name << ": accepted";
      EXPECT_NO_THROW(host::reg::toRegText(tree, Root::LocalMachine)) << c.name;
    } catch (const host::reg::HiveError& e) {
      const std::string what = e.what();
      const int line = c.value.empty() ? 2 : 3;
      EXPECT_NE(c.problem[0], '\0') << c.name << ": " << what;
      EXPECT_EQ(e.line(), line) << c.name;
      EXPECT_EQ(what.rfind("HKLM.reg:" + std::to_string(line) + ": ", 0), 0u) << c.name << ": " << what;
      EXPECT_NE(what.find(c.problem), std::string::npos) << c.name << ": " << what;
    }
  }
}

// The writer keeps to the same limits, and a tree of any depth is refused without using the call
// stack for each level.
TEST(RegText, TreesBeyondTheLimitsAreNeverWritten) {
  for (std::size_t depth : {host::reg::kMaxKeyDepth, host::reg::kMaxKeyDepth + 1, std::size_t{5000}}) {
    Key root("HKEY_LOCAL_MACHINE");
    Key* k = &root;
    for (std::size_t i = 0; i < depth; ++i) k = &k->child("k");
    if (depth <= host::reg::kMaxKeyDepth) {
      std::string text = host::reg::toRegText(root, Root::LocalMachine);
      Key back = host::reg::parseRegText(text, Root::LocalMachine, "HKLM.reg");
      EXPECT_NE(back.findPath(std::vector<std::string>(depth, "k")), nullptr);
    } else {
      EXPECT_THROW(host::reg::toRegText(root, Root::LocalMachine), std::invalid_argument) << depth;
    }
  }
  Key longName("HKEY_LOCAL_MACHINE");
  longName.child(std::string(256, 'n'));
  EXPECT_THROW(host::reg::toRegText(longName, Root::LocalMachine), std::invalid_argument);
  Key longValue("HKEY_LOCAL_MACHINE");
  longValue.child("A").set(std::string(16384, 'v'), host::reg::kSz, host::reg::szData("x"));
  EXPECT_THROW(host::reg::toRegText(longValue, Root::LocalMachine), std::invalid_argument);
}

// Lookup by name goes through an index: it must keep up with removals and case.
TEST(KeyTree, LookupByNameKeepsUpWithRemovalsAndCase) {
  Key k("K");
  for (int i = 0; i < 100; ++i) {
    k.set("Value" + std::to_string(i), host::reg::kDword, host::reg::dwordData(static_cast<std::uint32_t>(i)));
    k.child("Sub" + std::to_string(i));
  }
  EXPECT_TRUE(k.removeValue("VALUE10"));
  EXPECT_TRUE(k.removeChild("sub10"));
  EXPECT_FALSE(k.removeValue("value10"));
  EXPECT_EQ(k.value("value10"), nullptr);
  EXPECT_EQ(k.find("SUB10"), nullptr);
  for (int i : {0, 11, 99}) {
    ASSERT_NE(k.value("vAlUe" + std::to_string(i)), nullptr) << i;
    EXPECT_EQ(k.value("vAlUe" + std::to_string(i))->data, host::reg::dwordData(static_cast<std::uint32_t>(i)));
    ASSERT_NE(k.find("SUB" + std::to_string(i)), nullptr) << i;
    EXPECT_EQ(k.find("SUB" + std::to_string(i))->name, "Sub" + std::to_string(i));
  }
  k.set("value10", host::reg::kSz, host::reg::szData("back"));
  EXPECT_EQ(k.values.back().name, "value10");
  const Key copy = k;  // a copy finds the same
  EXPECT_EQ(copy.value("VALUE10")->data, host::reg::szData("back"));
  EXPECT_EQ(copy.find("sub99")->name, "Sub99");
}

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
