#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "vcl/resources.h"

namespace {

std::string readSource(const std::string& rel) {
  std::ifstream in(std::string(EMBED_DATA_DIR) + "/" + rel, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string embedded(const vcl::EmbeddedFile* f) {
  return std::string(reinterpret_cast<const char*>(f->data), f->size);
}

TEST(Embedding, EveryResourceRoundTripsByteForByte) {
  for (const char* rel : {"first.dfm", "sub/Mixed.GIF", "empty.bmp"}) {
    SCOPED_TRACE(rel);
    const vcl::EmbeddedFile* f = vcl::FindEmbeddedFile(rel);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(embedded(f), readSource(rel));
    EXPECT_EQ(f->data[f->size], 0) << "text resources must read as C strings";
  }
}

TEST(Embedding, LookupIgnoresCaseAndAcceptsBackslashes) {
  const vcl::EmbeddedFile* f = vcl::FindEmbeddedFile("sub/Mixed.GIF");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(vcl::FindEmbeddedFile("SUB/mixed.gif"), f);
  EXPECT_EQ(vcl::FindEmbeddedFile("sub\\MIXED.gif"), f);
  EXPECT_EQ(vcl::FindEmbeddedFile("FIRST.DFM"), vcl::FindEmbeddedFile("first.dfm"));
}

TEST(Embedding, NotesAndUnknownNamesAreAbsent) {
  EXPECT_EQ(vcl::FindEmbeddedFile("notes.md"), nullptr);
  EXPECT_EQ(vcl::FindEmbeddedFile("missing.dfm"), nullptr);
  EXPECT_EQ(vcl::FindEmbeddedFile("Mixed.GIF"), nullptr) << "a file keeps its folder in its name";
  EXPECT_EQ(vcl::FindEmbeddedFile(""), nullptr);
}

TEST(Embedding, ListingByPrefix) {
  auto all = vcl::EmbeddedFileNames();
  for (const char* rel : {"empty.bmp", "first.dfm", "sub/Mixed.GIF"})
    EXPECT_NE(std::find(all.begin(), all.end(), rel), all.end()) << rel;
  auto sub = vcl::EmbeddedFileNames("SUB/");
  ASSERT_EQ(sub.size(), 1u);
  EXPECT_EQ(sub[0], "sub/Mixed.GIF");
}

TEST(Embedding, FirstTableToNameAFileWins) {
  static const unsigned char other[] = {'x', 0};
  static const vcl::EmbeddedFile table[] = {{"FIRST.dfm", other, 1}, {"late.dfm", other, 1}};
  const vcl::EmbeddedFile* before = vcl::FindEmbeddedFile("first.dfm");
  vcl::RegisterEmbeddedFiles(table, 2);
  EXPECT_EQ(vcl::FindEmbeddedFile("first.dfm"), before);
  ASSERT_NE(vcl::FindEmbeddedFile("LATE.DFM"), nullptr);
  EXPECT_EQ(vcl::FindEmbeddedFile("late.dfm")->size, 1u);
}

}  // namespace
