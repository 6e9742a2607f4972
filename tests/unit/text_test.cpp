// text_test.cpp -- DrawFormatString: formatted Japanese text in the colour asked, fixed pitch, clipped; a
// character without a glyph shown as a box.
#include <string>
#include <vector>

#include "kit_fixture.h"

namespace {

constexpr uint32_t kRed = 0xFF0000;

using Text = HeadlessKit;

TEST_F(Text, DrawsFormattedTextInItsColourFromTheTopLeftCorner) {
  SetFontSize(18);
  DrawFormatString(300, 10, GetColor(255, 0, 0), "現在%d点", 150);
  int red = CountColor(300, 10, 120, 24, kRed);
  EXPECT_GT(red, 60);
  EXPECT_EQ(CountColor(0, 0, 640, 480, kRed), red);  // nothing outside the text's box
  EXPECT_EQ(CountColor(300, 0, 120, 10, kRed), 0);   // nothing above its top
  EXPECT_EQ(CountColor(0, 10, 300, 24, kRed), 0);    // nothing left of its left edge
}

TEST_F(Text, LargerSizesDrawLargerText) {
  SetFontSize(18);
  DrawFormatString(0, 0, GetColor(255, 0, 0), "レベル1(Zキー)");
  int small = CountColor(0, 0, 640, 100, kRed);
  ClearDrawScreen();
  SetFontSize(35);
  DrawFormatString(0, 0, GetColor(255, 0, 0), "レベル1(Zキー)");
  EXPECT_GT(CountColor(0, 0, 640, 100, kRed), small * 2);
}

TEST_F(Text, FixedPitchHalfWidthDigits) {
  SetFontSize(18);
  DrawFormatString(0, 0, GetColor(255, 255, 255), "%d", 1111);
  // Four equal digits leave four equal columns of ink at a constant pitch.
  std::vector<int> starts;
  for (int x = 0; x < 100; ++x) {
    bool ink = CountColor(x, 0, 1, 24, 0xFFFFFF) > 0;
    bool inkBefore = x > 0 && CountColor(x - 1, 0, 1, 24, 0xFFFFFF) > 0;
    if (ink && !inkBefore) starts.push_back(x);
  }
  ASSERT_EQ(starts.size(), 4u);
  EXPECT_EQ(starts[1] - starts[0], starts[2] - starts[1]);
  EXPECT_EQ(starts[3] - starts[2], starts[2] - starts[1]);
}

// Text running past an edge shows exactly the part of the same text drawn whole that falls inside.
TEST_F(Text, TextAtTheEdgesShowsThePartInside) {
  SetFontSize(35);
  constexpr int kWholeX = 200, kWholeY = 200;  // where the text fits
  DrawFormatString(kWholeX, kWholeY, GetColor(255, 0, 0), "%d点", 12345);
  ASSERT_GT(CountColor(0, 0, 640, 480, kRed), 0);
  std::vector<bool> whole(640 * 480);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) whole[y * 640 + x] = PixelAt(x, y) == kRed;
  }
  for (int x : {-1000, -20, 620, 639, 5000}) {
    for (int y : {-1000, -20, 470, 479, 5000}) {
      ClearDrawScreen();
      DrawFormatString(x, y, GetColor(255, 0, 0), "%d点", 12345);
      int differing = 0;
      for (int py = 0; py < 480; ++py) {
        for (int px = 0; px < 640; ++px) {
          const int wx = px - x + kWholeX, wy = py - y + kWholeY;
          const bool expected = wx >= 0 && wx < 640 && wy >= 0 && wy < 480 && whole[wy * 640 + wx];
          differing += (PixelAt(px, py) == kRed) != expected;
        }
      }
      EXPECT_EQ(differing, 0) << "text at (" << x << ", " << y << ")";
    }
  }
}

// A character the font has no glyph for takes a full-width cell with a box in it, the text goes on after
// it, and stderr says so once for the whole run.
TEST_F(Text, ACharacterWithoutAGlyphIsABoxSaidOnce) {
  struct Case {
    const char* what;
    const char* text;
  };
  const Case cases[] = {
      {"an unassigned code point", "\xCD\xB8"},  // U+0378
      {"a character beyond the first plane", "\xF0\x9F\x98\x80"},
      {"a control character", "\x01"},
      {"a byte that is no UTF-8", "\xFF"},
  };
  SetFontSize(18);
  DrawFormatString(18, 100, GetColor(255, 0, 0), "1");
  const std::vector<uint32_t> one(kit::BackBuffer(), kit::BackBuffer() + kit::kScreenWidth * kit::kScreenHeight);
  ::testing::internal::CaptureStderr();
  for (const Case& c : cases) {
    ClearDrawScreen();
    DrawFormatString(0, 100, GetColor(255, 0, 0), "%s1", c.text);
    EXPECT_GT(CountColor(0, 100, 18, 18, kRed), 40) << c.what << ": no box's outline";
    EXPECT_EQ(CountColor(5, 105, 8, 8, kRed), 0) << c.what << ": a blot, not a box";
    int differing = 0;
    for (int y = 0; y < kit::kScreenHeight; ++y) {
      for (int x = 18; x < kit::kScreenWidth; ++x) differing += PixelAt(x, y) != one[y * kit::kScreenWidth + x];
    }
    EXPECT_EQ(differing, 0) << c.what << ": the text after the box is not one cell on";
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "zorb: no glyph for U+0378: it is drawn as a box, as is every other character without one\n");
}

}  // namespace
