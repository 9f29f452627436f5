// INI text and host.ini.
#include "host/files.h"
#include "host/ini.h"
#include "host_fixture.h"

namespace {

TEST(IniFile, NamesIgnoreCaseAndRewritesKeepOrderCommentsAndUnknownLines) {
  host::IniFile f = host::IniFile::parse(
      "; comment\n"
      "[Windows]\n"
      "Major = 5\n"
      "odd line\n"
      "Minor=1\n"
      "\n"
      "[Machine]\r\n"
      "ComputerName=PC1\r\n");
  EXPECT_EQ(f.get("WINDOWS", "major"), "5");
  EXPECT_EQ(f.getInt("windows", "MINOR", 0), 1);
  EXPECT_EQ(f.getInt("windows", "missing", 7), 7);
  EXPECT_EQ(f.get("machine", "computername"), "PC1");
  f.set("windows", "MAJOR", "4");
  f.set("windows", "Build", "1381");
  f.set("Ras", "Device1", "VPN");
  EXPECT_EQ(f.text(),
            "; comment\n"
            "[Windows]\n"
            "Major=4\n"  // a key keeps its spelling
            "odd line\n"
            "Minor=1\n"
            "Build=1381\n"
            "\n"
            "[Machine]\n"
            "ComputerName=PC1\n"
            "\n"
            "[Ras]\n"
            "Device1=VPN\n");
  auto section = f.section("WINDOWS");
  ASSERT_EQ(section.size(), 3u);
  EXPECT_EQ(section[2].first, "Build");
  EXPECT_EQ(f.sectionNames(), (std::vector<std::string>{"Windows", "Machine", "Ras"}));
}

TEST(IniFile, NumbersOutOfIntRangeAreNoNumbers) {
  host::IniFile ini = host::IniFile::parse(
      "[n]\nbig=99999999999999999999\nwide=0x1FFFFFFFF\nlow=-99999999999\ntext=12abc\n"
      "max=2147483647\nhex=0x10\nneg=-5\n");
  for (const char* bad : {"big", "wide", "low", "text"}) EXPECT_EQ(ini.getInt("n", bad, 7), 7) << bad;
  EXPECT_EQ(ini.getInt("n", "max", 7), 2147483647);
  EXPECT_EQ(ini.getInt("n", "hex", 7), 16);
  EXPECT_EQ(ini.getInt("n", "neg", 7), -5);
}

TEST(IniFile, NothingSetCanStartALineOfItsOwn) {
  host::IniFile ini;
  struct Bad {
    const char* section;
    const char* key;
    std::string value;
  };
  const Bad bad[] = {{"s", "k", "a\nb=c"}, {"s", "k", "a\rb"}, {"s", "k", std::string("a\0b", 3)},
                     {"s", "k\nx", "v"}, {"s", "k=x", "v"}, {"s]\n[t", "k", "v"}, {"s\n", "k", "v"}};
  for (const Bad& b : bad) EXPECT_THROW(ini.set(b.section, b.key, b.value), std::invalid_argument) << b.key;
  EXPECT_EQ(ini.text(), "");
  // Escaped, any text comes back as it was.
  const std::string text = std::string(" a\nb=%c\r\0\x7f ", 11);
  ini.set("s", "k", host::recordEscape(text));
  std::string back;
  ASSERT_TRUE(host::recordUnescape(host::IniFile::parse(ini.text()).get("s", "k"), back));
  EXPECT_EQ(back, text);
  EXPECT_FALSE(host::recordUnescape("50%", back));
}

TEST(IniFile, CarriageReturnsAtALinesEndAreNoPartOfIt) {
  const host::IniFile ini = host::IniFile::parse("[s]\r\na=b\r\r\r\n; note\r\r\n");
  EXPECT_EQ(ini.get("s", "a"), "b");
  const std::string written = ini.text();
  EXPECT_EQ(written, "[s]\na=b\n; note\n");
  EXPECT_EQ(host::IniFile::parse(written).text(), written);
}

TEST(IniFile, RemoveAndRename) {
  host::IniFile f = host::IniFile::parse("[a]\nx=1\ny=2\n[b]\nz=3\n");
  EXPECT_TRUE(f.removeKey("A", "X"));
  EXPECT_FALSE(f.removeKey("a", "x"));
  EXPECT_TRUE(f.renameSection("B", "c"));
  EXPECT_EQ(f.get("c", "z"), "3");
  EXPECT_TRUE(f.removeSection("c"));
  EXPECT_FALSE(f.hasSection("c"));
  EXPECT_EQ(f.text(), "[a]\ny=2\n");
}

TEST(IniFile, ValueKeepsEqualsSignsAfterTheFirst) {
  host::IniFile f = host::IniFile::parse("[s]\nScript=delay=100;state=1\n");
  EXPECT_EQ(f.get("s", "script"), "delay=100;state=1");
}

class HostIniTest : public HostRootTest {};

TEST_F(HostIniTest, IniSetPersistsAndIsSeenByTheNextRead) {
  EXPECT_EQ(host::iniGet("machine", "ComputerName"), "SIMPC");  // seeds the root on first use
  host::iniSet("Machine", "computername", "OTHER");
  EXPECT_EQ(host::iniGet("MACHINE", "ComputerName"), "OTHER");
  host::IniFile onDisk = host::IniFile::load(root_ / "host.ini");
  EXPECT_EQ(onDisk.get("machine", "ComputerName"), "OTHER");
  // A change by someone else (another process) is seen too.
  onDisk.set("machine", "UserName", "elsewhere");
  onDisk.save(root_ / "host.ini");
  EXPECT_EQ(host::iniGet("machine", "UserName"), "elsewhere");
}

TEST_F(HostIniTest, UpdateSavesOnlyWhenTheChangeSaysSo) {
  auto f = dir_ / "x.ini";
  host::IniFile::update(f, [](host::IniFile&) { return false; });
  EXPECT_FALSE(std::filesystem::exists(f));
  host::IniFile::update(f, [](host::IniFile& ini) {
    ini.set("s", "k", "v");
    return true;
  }, 0600);
  EXPECT_EQ(host::readFile(f), "[s]\nk=v\n");
}

}  // namespace
