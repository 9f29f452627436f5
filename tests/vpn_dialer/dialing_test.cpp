// The plain rules of dialling: the dial-up program's command line, the redial settings read as
// raw registry bytes, the caps on typed credentials.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim_host_test.h"
#include "vpn_dialer/dialing.h"
#include "win32/advapi32.h"
#include "win32/beyond_windows.h"

namespace {

struct CommandCase {
  const char* label;
  std::string name;
  std::string expected;
};

class RasphoneCommand : public ::testing::TestWithParam<CommandCase> {};

TEST_P(RasphoneCommand, QuotesAPlainNameAndDropsAnyOther) {
  EXPECT_EQ(RasphoneCommandLine(GetParam().name), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, RasphoneCommand,
    ::testing::Values(CommandCase{"Plain", "Office VPN", "rasphone.exe -d \"Office VPN\""},
                      CommandCase{"Punctuation", "VPN (2) - Tavo's", "rasphone.exe -d \"VPN (2) - Tavo's\""},
                      CommandCase{"Delete7F", "a\x7f" "b", "rasphone.exe -d \"a\x7f" "b\""},
                      CommandCase{"Byte80", "a\x80", "rasphone.exe"},
                      CommandCase{"Latin1", "B\xfcro", "rasphone.exe"},
                      CommandCase{"Quote", "a\" -x \"b", "rasphone.exe"},
                      CommandCase{"Tab", "a\tb", "rasphone.exe"},
                      CommandCase{"LineBreak", "a\nrasphone.exe", "rasphone.exe"},
                      CommandCase{"Byte01", std::string("a\x01"), "rasphone.exe"}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.label); });

RawValue Raw(std::vector<int> bytes) {
  RawValue v;
  v.Present = true;
  v.Size = bytes.size();
  for (std::size_t i = 0; i < bytes.size(); ++i) v.Bytes[i] = static_cast<std::uint8_t>(bytes[i]);
  return v;
}

struct SettingsCase {
  const char* label;
  RawValue attempts, wait;
  int limit, delay;
};

class RedialSettingsBytes : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(RedialSettingsBytes, FirstByteAndLittleEndianPairWithinTheirRanges) {
  const RedialSettings s = RedialSettingsFrom(GetParam().attempts, GetParam().wait);
  EXPECT_EQ(s.Limit, GetParam().limit);
  EXPECT_EQ(s.Delay, GetParam().delay);
}

INSTANTIATE_TEST_SUITE_P(
    Values, RedialSettingsBytes,
    ::testing::Values(SettingsCase{"Absent", RawValue{}, RawValue{}, 10, 5},
                      SettingsCase{"Zero", Raw({0}), Raw({0, 0}), 10, 5},
                      SettingsCase{"Lowest", Raw({1}), Raw({5, 0}), 1, 5},
                      SettingsCase{"Highest", Raw({100}), Raw({0x58, 0x02}), 100, 600},
                      SettingsCase{"AboveRange", Raw({101}), Raw({0x59, 0x02}), 10, 5},
                      SettingsCase{"ThreeHundredSeconds", Raw({7, 0xAA}), Raw({0x2C, 0x01}), 7, 300},
                      SettingsCase{"FourSeconds", Raw({3}), Raw({4}), 3, 5},
                      SettingsCase{"OneByteWaitReadsItsSecondByteAsZero", Raw({0x2C, 0x01}), Raw({0x2C}), 44, 44},
                      SettingsCase{"EmptyValues", Raw({}), Raw({}), 10, 5},
                      SettingsCase{"DwordData", Raw({20, 0, 0, 0}), Raw({0x78, 0, 0, 0}), 20, 120}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.label); });

class RedialSettingsRegistry : public simhost::testing::SimHostTest {
 protected:
  void Set(const char* name, DWORD type, const std::string& data) {
    win32::ScopedHKey key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "RemoteAccess\\Profile\\Office VPN", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, key.out(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key.get(), name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                             static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
  }
};

TEST_F(RedialSettingsRegistry, ValuesOfEveryTypeAreReadAsTheirBytes) {
  EXPECT_EQ(ReadRedialSettings("Office VPN").Limit, 10);  // no profile key: the defaults
  EXPECT_EQ(ReadRedialSettings("Office VPN").Delay, 5);

  Set("RedialAttempts", REG_BINARY, std::string("\x03", 1));
  Set("RedialWait", REG_DWORD, std::string("\x2C\x01\x00\x00", 4));
  RedialSettings s = ReadRedialSettings("Office VPN");
  EXPECT_EQ(s.Limit, 3);
  EXPECT_EQ(s.Delay, 300);

  // A string's first byte is a character code: "7" is 55 redials; "A" (65) and "B" seconds.
  Set("RedialAttempts", REG_SZ, std::string("7\0", 2));
  Set("RedialWait", REG_SZ, std::string("\x0A\x00", 2));
  s = ReadRedialSettings("Office VPN");
  EXPECT_EQ(s.Limit, 55);
  EXPECT_EQ(s.Delay, 10);
}

TEST_F(RedialSettingsRegistry, AValueLongerThanTheBufferIsAbsentAndLeavesNoBytesBehind) {
  Set("RedialAttempts", REG_BINARY, std::string(300, '\x2A'));
  Set("RedialWait", REG_BINARY, std::string("\x06", 1));
  RedialSettings s = ReadRedialSettings("Office VPN");
  EXPECT_EQ(s.Limit, 10);
  EXPECT_EQ(s.Delay, 6);  // not 6 + 256 * 0x2A from the other value's bytes

  Set("RedialAttempts", REG_BINARY, std::string(256, '\x09'));  // exactly the buffer: read
  Set("RedialWait", REG_BINARY, std::string(257, '\x01'));
  s = ReadRedialSettings("Office VPN");
  EXPECT_EQ(s.Limit, 9);
  EXPECT_EQ(s.Delay, 5);
}

TEST(Credentials, CutTo256Characters) {
  EXPECT_EQ(CutCredential(std::string(300, 'u')), std::string(256, 'u'));
  EXPECT_EQ(CutCredential(std::string(256, 'p')), std::string(256, 'p'));
  EXPECT_EQ(CutCredential(""), "");
}

}  // namespace
