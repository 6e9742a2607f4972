// glyph_atlas_test.cpp -- the glyph atlas: what is written reads back the same, a damaged one is refused
// with a reason instead of read past its end, and the one built into the programs draws a size it lacks
// at the nearest one it holds.
#include "platform/atlas/glyph_atlas.h"

#include <gtest/gtest.h>

#include "platform/atlas/built_in_atlas.h"

namespace {

// Two sizes; glyphs whose masks do not fill whole bytes, an empty one (a space) and a negative advance.
atlas::Atlas Sample() {
  atlas::Atlas a;
  a[18].lineHeight = 19;
  a[18].glyphs[U'点'] = {3, 3, 18, {1, 0, 1, 0, 1, 0, 1, 1, 1}};
  a[18].glyphs[U' '] = {0, 0, 9, {}};
  a[35].lineHeight = 36;
  a[35].glyphs[U'1'] = {9, 1, -2, {0, 0, 0, 0, 0, 0, 0, 0, 1}};
  return a;
}

void ExpectSame(const atlas::Atlas& want, const atlas::Atlas& got) {
  ASSERT_EQ(want.size(), got.size());
  for (const auto& [size, table] : want) {
    ASSERT_TRUE(got.count(size)) << size;
    EXPECT_EQ(got.at(size).lineHeight, table.lineHeight);
    for (const auto& [c, glyph] : table.glyphs) {
      const backend::Glyph& read = got.at(size).glyphs.at(c);
      EXPECT_EQ(read.width, glyph.width);
      EXPECT_EQ(read.height, glyph.height);
      EXPECT_EQ(read.advance, glyph.advance);
      EXPECT_EQ(read.mask, glyph.mask) << "U+" << std::hex << static_cast<unsigned>(c) << " at " << std::dec << size;
    }
  }
}

TEST(GlyphAtlas, ReadsBackWhatWasWritten) {
  std::vector<uint8_t> bytes = atlas::Encode(Sample());
  atlas::Atlas read;
  std::string why;
  ASSERT_TRUE(atlas::Decode(bytes, read, why)) << why;
  ExpectSame(Sample(), read);
}

TEST(GlyphAtlas, RefusesDamagedFiles) {
  const std::vector<uint8_t> good = atlas::Encode(Sample());
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases = {
      {"empty", {}},
      {"another magic", {'Z', 'G', 'A', '2', 0, 0}},
      {"cut in a mask", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"cut in a glyph's header", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
      {"cut before a size", std::vector<uint8_t>(good.begin(), good.begin() + 6)},
      {"bytes after the end",
       [&] {
         auto b = good;
         b.push_back(0);
         return b;
       }()},
      {"a glyph wider than any text",
       [] {
         atlas::Atlas a;
         a[18].glyphs[U'x'] = {600, 1, 1, std::vector<uint8_t>(600, 1)};
         return atlas::Encode(a);
       }()},
  };
  for (const Case& c : cases) {
    atlas::Atlas read;
    std::string why;
    EXPECT_FALSE(atlas::Decode(c.bytes, read, why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

TEST(BuiltInAtlas, ASizeItLacksIsDrawnAtTheNearestItHoldsAndSaidOnce) {
  struct Case {
    int asked;
    int drawn;
  };
  // The game draws at 18, 25 and 35; of two sizes as near, the smaller.
  for (const Case c : {Case{20, 18}, Case{30, 25}, Case{100, 35}, Case{1, 18}}) {
    backend::Glyph asked, again, held;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(atlas::BuiltInGlyph(U'座', c.asked, asked)) << c.asked;
    ASSERT_TRUE(atlas::BuiltInGlyph(U'1', c.asked, again)) << c.asked;
    EXPECT_EQ(atlas::BuiltInLineHeight(c.asked), atlas::BuiltInLineHeight(c.drawn));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "zorb: no glyphs of size " + std::to_string(c.asked) +
                                                          "; its texts are drawn at size " + std::to_string(c.drawn) +
                                                          "\n");
    ASSERT_TRUE(atlas::BuiltInGlyph(U'座', c.drawn, held));
    EXPECT_EQ(asked.mask, held.mask) << c.asked;
    EXPECT_EQ(asked.advance, held.advance) << c.asked;
  }
}

}  // namespace
