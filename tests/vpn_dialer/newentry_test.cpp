// The wizard's and the properties dialog's plain logic: names as the phone book compares them,
// the proposal, the new VPN entry's record byte for byte, credentials and the first-dial choice.
#include "vpn_dialer/newentry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct ProposalCase {
  const char* label;
  std::vector<std::string> names;
  const char* proposal;
};

class ProposeName : public ::testing::TestWithParam<ProposalCase> {};

TEST_P(ProposeName, TakesTheFirstFreeCandidate) {
  EXPECT_EQ(ProposeEntryName(GetParam().names), GetParam().proposal);
}

// The phone book takes names that differ only in the case of a to z for one name, so such a
// name blocks the candidate it matches.
INSTANTIATE_TEST_SUITE_P(
    Names, ProposeName,
    ::testing::Values(
        ProposalCase{"EmptyBook", {}, "Virtual Private Connection"},
        ProposalCase{"OtherNames", {"Dial-up ISP", "Office"}, "Virtual Private Connection"},
        ProposalCase{"BaseTaken", {"Virtual Private Connection"}, "Virtual Private Connection 1"},
        ProposalCase{"BaseAndOneTaken", {"Virtual Private Connection", "Virtual Private Connection 1"},
                     "Virtual Private Connection 2"},
        ProposalCase{"GapIsFilled", {"Virtual Private Connection", "Virtual Private Connection 2"},
                     "Virtual Private Connection 1"},
        ProposalCase{"OnlyNumberedTaken", {"Virtual Private Connection 1"}, "Virtual Private Connection"},
        ProposalCase{"BaseInOtherCase", {"VIRTUAL private connection"}, "Virtual Private Connection 1"},
        ProposalCase{"NumberedInOtherCase", {"virtual private connection", "VIRTUAL PRIVATE CONNECTION 1"},
                     "Virtual Private Connection 2"},
        ProposalCase{"TrailingBlankIsAnotherName", {"Virtual Private Connection "}, "Virtual Private Connection"},
        ProposalCase{"NoZeroPaddedMatch", {"Virtual Private Connection", "Virtual Private Connection 01"},
                     "Virtual Private Connection 1"}),
    [](const ::testing::TestParamInfo<ProposalCase>& info) { return std::string(info.param.label); });

TEST(EntryNames, FoldOnlyTheLettersAToZ) {
  EXPECT_TRUE(SameEntryName("Office VPN", "office vpn"));
  EXPECT_TRUE(SameEntryName("", ""));
  EXPECT_FALSE(SameEntryName("Office", "Office "));
  EXPECT_FALSE(SameEntryName("B\xC4ro", "B\xE4ro"));  // Latin-1 letters are other bytes
  EXPECT_FALSE(SameEntryName("a[", "A{"));             // '[' and '{' are no letters
}

// ---- the record of a new VPN entry ----

std::uint32_t u32At(const std::vector<unsigned char>& b, std::size_t offset) {
  std::uint32_t v;
  std::memcpy(&v, b.data() + offset, 4);
  return v;
}

std::string textAt(const std::vector<unsigned char>& b, std::size_t offset, std::size_t width) {
  const char* p = reinterpret_cast<const char*>(b.data() + offset);
  return std::string(p, strnlen(p, width));
}

struct RecordCase {
  const char* label;
  bool preview;
  std::uint32_t options;
};

class NewVpnRecord : public ::testing::TestWithParam<RecordCase> {};

TEST_P(NewVpnRecord, HasEveryFieldAtItsOffset) {
  std::vector<unsigned char> bytes(sizeof(RASENTRYA), 0xEE);  // stale bytes must all go
  auto* entry = reinterpret_cast<RASENTRYA*>(bytes.data());
  FillNewVpnEntry(*entry, "vpn.example.net", "vpn", "WAN Miniport (PPTP)", GetParam().preview);

  EXPECT_EQ(u32At(bytes, 0), 1768u);
  EXPECT_EQ(u32At(bytes, 4), GetParam().options);
  EXPECT_EQ(textAt(bytes, 27, 129), "vpn.example.net");
  EXPECT_EQ(u32At(bytes, 180), 7u);
  EXPECT_EQ(u32At(bytes, 184), 4u);  // IP only
  EXPECT_EQ(u32At(bytes, 188), 1u);  // PPP
  EXPECT_EQ(textAt(bytes, 972, 17), "vpn");
  EXPECT_EQ(textAt(bytes, 989, 129), "WAN Miniport (PPTP)");

  // Every other byte is zero: the dwords, the addresses, the empty texts and the tail of each
  // text field behind its terminating zero.
  struct Set {
    std::size_t offset, width;
  } written[] = {{0, 4}, {4, 4}, {27, 15}, {180, 4}, {184, 4}, {188, 4}, {972, 3}, {989, 19}};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bool isWritten = false;
    for (const Set& s : written) isWritten = isWritten || (i >= s.offset && i < s.offset + s.width);
    if (!isWritten) {
      ASSERT_EQ(bytes[i], 0) << "byte " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Prompt, NewVpnRecord,
                         ::testing::Values(RecordCase{"PreviewSet", true, 0x3D001730u},
                                           RecordCase{"PreviewClear", false, 0x3C001730u}),
                         [](const ::testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.label); });

TEST(NewVpnRecordFields, LongTextsAreCutToTheirFields) {
  RASENTRYA entry;
  FillNewVpnEntry(entry, std::string(300, 'h'), std::string(40, 't'), std::string(200, 'd'), true);
  EXPECT_EQ(strnlen(entry.szLocalPhoneNumber, sizeof entry.szLocalPhoneNumber), 128u);
  EXPECT_EQ(strnlen(entry.szDeviceType, sizeof entry.szDeviceType), 16u);
  EXPECT_EQ(strnlen(entry.szDeviceName, sizeof entry.szDeviceName), 128u);
  EXPECT_EQ(entry.szX25PadType[0], '\0');  // nothing ran over into the next field
}

TEST(Credentials, AreCutTo256Characters) {
  RASDIALPARAMSA p;
  std::memset(&p, 'x', sizeof p);
  PutCredentials(p, std::string(300, 'u'), std::string(257, 'p'));
  EXPECT_EQ(std::string(p.szUserName), std::string(256, 'u'));
  EXPECT_EQ(std::string(p.szPassword), std::string(256, 'p'));
  EXPECT_EQ(p.szDomain[0], 'x');  // the field behind is untouched

  PutCredentials(p, "alice", "");
  EXPECT_STREQ(p.szUserName, "alice");
  EXPECT_STREQ(p.szPassword, "");
}

// ---- the first-dial values and the opening choice ----

TEST(FirstDialValuesWritten, FollowTheBoxAndTheSelection) {
  struct Case {
    bool checked;
    int index;
    const char* text;
    DWORD firstDial;
    const char* fdName;
  } cases[] = {
      {true, 1, "Dial-up ISP", 1, "Dial-up ISP"},
      {true, 0, "Make New Connection", 0, ""},
      {true, -1, "", 1, ""},  // no selection counts as not item 0
      {false, 1, "Dial-up ISP", 0, ""},
      {false, -1, "", 0, ""},
  };
  for (const Case& c : cases) {
    FirstDialValues v = FirstDialSetting(c.checked, c.index, c.text);
    EXPECT_EQ(v.firstDial, c.firstDial) << c.checked << " " << c.index;
    EXPECT_EQ(v.fdName, c.fdName) << c.checked << " " << c.index;
  }
}

struct OpeningCase {
  const char* label;
  std::vector<std::string> items;
  bool firstDial;
  const char* fdName;
  int index;
  bool checked;
};

class OpeningChoice : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(OpeningChoice, SelectsAndChecks) {
  const OpeningCase& c = GetParam();
  FirstDialChoice got = OpeningFirstDialChoice(c.items, c.firstDial, c.fdName);
  EXPECT_EQ(got.itemIndex, c.index);
  EXPECT_EQ(got.checked, c.checked);
}

const std::vector<std::string> kOne = {"Make New Connection", "ISP"};
const std::vector<std::string> kTwo = {"Make New Connection", "ISP", "Backup ISP"};

INSTANTIATE_TEST_SUITE_P(
    Rules, OpeningChoice,
    ::testing::Values(OpeningCase{"StoredNameFound", kTwo, true, "Backup ISP", 2, true},
                      OpeningCase{"StoredNameFoundWithOneEntry", kOne, true, "ISP", 1, true},
                      OpeningCase{"StoredNameGoneTwoEntries", kTwo, true, "Gone", 1, false},
                      OpeningCase{"StoredNameGoneOneEntry", kOne, true, "Gone", 0, false},
                      OpeningCase{"StoredNameInOtherCase", kTwo, true, "backup isp", 1, false},
                      OpeningCase{"EmptyStoredName", kTwo, true, "", 1, false},
                      OpeningCase{"NotSetTwoEntries", kTwo, false, "ISP", 1, false},
                      OpeningCase{"NotSetOneEntry", kOne, false, "", 0, false},
                      OpeningCase{"NotSetNoEntry", {"Make New Connection"}, false, "", 0, false}),
    [](const ::testing::TestParamInfo<OpeningCase>& info) { return std::string(info.param.label); });

TEST(WizardPages, NextAndBackPerFamily) {
  struct Case {
    int page;
    bool win9x;
    int next, back;
  } cases[] = {
      {1, true, 2, 0},  {2, true, 3, 1},  {3, true, 4, 2},  {4, true, 5, 3},  {5, true, 0, 4},
      {1, false, 2, 0}, {2, false, 3, 1}, {3, false, 5, 2}, {5, false, 0, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WizardNextPage(c.page, c.win9x), c.next) << c.page << " " << c.win9x;
    EXPECT_EQ(WizardBackPage(c.page, c.win9x), c.back) << c.page << " " << c.win9x;
  }
}

}  // namespace
