// atlas_glyphs_test.cpp -- the glyphs built into the programs against this machine's IPAGothic: each Latin
// letter, digit and sign at each size keeps the gaps of its regular rendering and is bolder than it, a full
// stop is a dot, and the Japanese glyphs are the bold the game was made with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "atlas_contents.h"
#include "ipa_gothic.h"
#include "platform/atlas/built_in_atlas.h"

namespace {

class AtlasGlyphs : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string why;
    opened = ipa_gothic::Open(why);
    if (!opened) std::fprintf(stderr, "%s\n", why.c_str());
  }
  static void TearDownTestSuite() { ipa_gothic::Close(); }
  void SetUp() override { ASSERT_TRUE(opened) << "IPAGothic cannot be drawn"; }

  static backend::Glyph Regular(char32_t c, int size) {
    backend::Glyph glyph;
    EXPECT_TRUE(ipa_gothic::Render(c, size, ipa_gothic::Weight::kRegular, glyph));
    return glyph;
  }
  static backend::Glyph Held(char32_t c, int size) {
    backend::Glyph glyph;
    EXPECT_TRUE(atlas::BuiltInGlyph(c, size, glyph));
    return glyph;
  }
  static inline bool opened = false;
};

bool Ink(const backend::Glyph& glyph, int x, int y) {
  return x < glyph.width && y < glyph.height && glyph.mask[static_cast<size_t>(y) * glyph.width + x] != 0;
}

std::string Named(char32_t c, int size) {
  std::string name = "'";
  name += static_cast<char>(c);
  return name + "' at " + std::to_string(size);
}

// What the player must be able to read: the three stems of an m, the four of an M, a W's strokes, each letter
// as the font draws it and no solid block.
TEST_F(AtlasGlyphs, HalfWidthGlyphsKeepEveryGapOfTheirRegularRendering) {
  for (int size : atlas_contents::Sizes()) {
    for (char32_t c = 0x21; c <= 0x7E; ++c) {
      const backend::Glyph regular = Regular(c, size), held = Held(c, size);
      int regularInk = 0, heldInk = 0;
      std::string closed;  // the gaps it closes, row by row
      for (int y = 0; y < regular.height; ++y) {
        int lastInk = -1;  // the last stroke's last pixel in this row
        for (int x = 0; x < regular.width; ++x) {
          if (!Ink(regular, x, y)) continue;
          ++regularInk;
          ASSERT_TRUE(Ink(held, x, y)) << Named(c, size) << " loses its pixel " << x << "," << y;
          bool open = lastInk < 0 || lastInk == x - 1;  // the first stroke, or none between
          for (int gap = lastInk + 1; gap < x; ++gap) open = open || !Ink(held, gap, y);
          if (!open)
            closed +=
                " row " + std::to_string(y) + " columns " + std::to_string(lastInk + 1) + "-" + std::to_string(x - 1);
          lastInk = x;
        }
      }
      EXPECT_TRUE(closed.empty()) << Named(c, size) << " closes the gaps between its strokes:" << closed;
      for (uint8_t pixel : held.mask) heldInk += pixel != 0;
      EXPECT_GT(heldInk, regularInk) << Named(c, size) << " is not bold";
    }
  }
}

// A full stop smeared sideways alone is as wide as two of it and reads as an underscore.
TEST_F(AtlasGlyphs, AFullStopIsADot) {
  for (int size : atlas_contents::Sizes()) {
    const backend::Glyph stop = Held(U'.', size);
    int left = stop.width, right = -1, top = stop.height, bottom = -1;
    for (int y = 0; y < stop.height; ++y) {
      for (int x = 0; x < stop.width; ++x) {
        if (!Ink(stop, x, y)) continue;
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
    ASSERT_GE(right, 0) << size;
    EXPECT_LE(std::abs((right - left) - (bottom - top)), 1)
        << "the full stop at " << size << " is " << right - left + 1 << " by " << bottom - top + 1;
  }
}

TEST_F(AtlasGlyphs, FullWidthGlyphsAreTheBoldTheGameWasMadeWith) {
  for (int size : atlas_contents::Sizes()) {
    for (char32_t c : atlas_contents::Characters()) {
      if (c < 0x80) continue;
      backend::Glyph bold;
      ASSERT_TRUE(ipa_gothic::Render(c, size, ipa_gothic::Weight::kBold, bold));
      const backend::Glyph held = Held(c, size);
      EXPECT_EQ(held.mask, bold.mask) << "U+" << std::hex << static_cast<unsigned>(c) << std::dec << " at " << size;
      EXPECT_EQ(held.advance, bold.advance) << static_cast<unsigned>(c) << " at " << size;
    }
  }
}

}  // namespace
