// x11_icon_test.cpp -- the window icon read from BMPs of each depth and row order, magenta transparent,
// and BMPs it cannot read refused rather than read past their end; the shipped icon among them.
#include "platform/linux/window/x11_icon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

void Put32(std::vector<unsigned char>& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

// A BMP of the given header fields, palette (0xRRGGBB) and stored rows (padded, in the file's order).
std::vector<unsigned char> Bmp(int bits, int width, int height, const std::vector<uint32_t>& palette,
                               const std::vector<unsigned char>& rows, uint32_t compression = 0) {
  const size_t pixelsAt = 14 + 40 + 4 * palette.size();
  std::vector<unsigned char> bmp(pixelsAt, 0);
  bmp[0] = 'B';
  bmp[1] = 'M';
  Put32(bmp, 2, static_cast<uint32_t>(pixelsAt + rows.size()));
  Put32(bmp, 10, static_cast<uint32_t>(pixelsAt));
  Put32(bmp, 14, 40);
  Put32(bmp, 18, static_cast<uint32_t>(width));
  Put32(bmp, 22, static_cast<uint32_t>(height));
  bmp[26] = 1;
  bmp[28] = static_cast<unsigned char>(bits);
  Put32(bmp, 30, compression);
  Put32(bmp, 46, static_cast<uint32_t>(palette.size()));
  for (size_t i = 0; i < palette.size(); ++i) Put32(bmp, 54 + 4 * i, palette[i]);
  bmp.insert(bmp.end(), rows.begin(), rows.end());
  return bmp;
}

constexpr uint32_t kRed = 0xFF0000, kMagenta = 0x800080, kNavy = 0x000080, kWhite = 0xFFFFFF;
constexpr unsigned long kOpaque = 0xFF000000;

std::vector<unsigned long> Read(const std::vector<unsigned char>& bmp) {
  return x11_icon::FromBmp(bmp.data(), bmp.size());
}

struct IconCase {
  const char* name;
  std::vector<unsigned char> bmp;
  std::vector<unsigned long> icon;  // width, height, pixels top row first; empty: refused
};

class IconFromBmp : public ::testing::TestWithParam<IconCase> {};

TEST_P(IconFromBmp, ReadsTopRowFirstWithMagentaTransparent) { EXPECT_EQ(Read(GetParam().bmp), GetParam().icon); }

// 3 x 2 pictures: top row red, magenta, white; bottom row white, red, red.
const std::vector<unsigned long> kThreeByTwo = {
    3, 2, kOpaque | kRed, 0, kOpaque | kWhite, kOpaque | kWhite, kOpaque | kRed, kOpaque | kRed};

INSTANTIATE_TEST_SUITE_P(
    Bmps, IconFromBmp,
    ::testing::Values(
        // Four bits a pixel, high half first, rows padded to four bytes, bottom row stored first.
        IconCase{"FourBitsBottomUp", Bmp(4, 3, 2, {kWhite, kRed, kMagenta}, {0x01, 0x10, 0, 0, 0x12, 0x00, 0, 0}),
                 kThreeByTwo},
        IconCase{"EightBitsTopDown", Bmp(8, 3, -2, {kWhite, kRed, kMagenta}, {1, 2, 0, 0, 0, 1, 1, 0}), kThreeByTwo},
        IconCase{"TwentyFourBits",
                 Bmp(24, 3, 2, {}, {0xFF, 0xFF, 0xFF, 0,    0, 0xFF, 0,    0,    0xFF, 0, 0, 0,  // bottom row
                                    0,    0,    0xFF, 0x80, 0, 0x80, 0xFF, 0xFF, 0xFF, 0, 0, 0}),
                 kThreeByTwo},
        IconCase{"ThirtyTwoBits", Bmp(32, 1, 1, {}, {0x80, 0, 0, 0}), {1, 1, kOpaque | kNavy}},
        IconCase{"OneBit", Bmp(1, 2, 1, {kWhite, kMagenta}, {0x40, 0, 0, 0}), {2, 1, kOpaque | kWhite, 0}},
        IconCase{"PixelsCutShort", Bmp(24, 3, 2, {}, std::vector<unsigned char>(23, 0)), {}},
        IconCase{"PaletteIndexBeyondThePalette", Bmp(8, 1, 1, {kWhite, kRed}, {5, 0, 0, 0}), {}},
        IconCase{"RunLengthCompressed", Bmp(8, 1, 1, {kWhite}, {0, 0, 0, 0}, 1), {}},
        IconCase{"SixteenBits", Bmp(16, 1, 1, {}, {0, 0, 0, 0}), {}},
        IconCase{"NoWidth", Bmp(24, 0, 1, {}, {0, 0, 0, 0}), {}},
        IconCase{"HugeHeight", Bmp(24, 1, 100000, {}, {0, 0, 0, 0}), {}},
        IconCase{"NotABmp", std::vector<unsigned char>(80, 'x'), {}},
        IconCase{"HeaderOnly", std::vector<unsigned char>{'B', 'M', 0, 0}, {}}),
    [](const ::testing::TestParamInfo<IconCase>& info) { return std::string(info.param.name); });

TEST(IconFromBmp, TheShippedIconIsThirtyTwoSquareWithTransparentCornersAndMouth) {
  std::ifstream file(ZORB_SOURCE_DIR "/res/zorb-32.bmp", std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
  const std::vector<unsigned long> icon = x11_icon::FromBmp(bytes.data(), bytes.size());
  ASSERT_EQ(icon.size(), 2u + 32 * 32);
  EXPECT_EQ(icon[0], 32u);
  EXPECT_EQ(icon[1], 32u);
  auto at = [&](int x, int y) { return icon[2 + y * 32 + x]; };
  for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}}) EXPECT_EQ(at(x, y), 0u) << x << "," << y;
  EXPECT_EQ(at(8, 16), 0xFFFFD630u) << "the yellow body";
  EXPECT_EQ(at(24, 16), 0u) << "the open mouth, on the right";
}

// The desktop's sizes: 16 and 48 px drawn for their size, 64 and 128 px the 32 px icon enlarged, each
// pixel a square of the same colour.
TEST(IconFromBmp, TheShippedIconsAtEverySize) {
  auto read = [](const char* name) {
    std::ifstream file(std::string(ZORB_SOURCE_DIR "/res/") + name, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
    return x11_icon::FromBmp(bytes.data(), bytes.size());
  };
  for (auto [name, side] : {std::pair{"zorb-16.bmp", 16ul}, {"zorb-48.bmp", 48ul}}) {
    const std::vector<unsigned long> icon = read(name);
    ASSERT_EQ(icon.size(), 2 + side * side) << name;
    EXPECT_EQ(icon[0], side);
    EXPECT_EQ(icon[2], 0u) << name << ": a transparent corner";
  }
  const std::vector<unsigned long> small = read("zorb-32.bmp");
  for (unsigned long factor : {2ul, 4ul}) {
    const std::vector<unsigned long> large = x11_icon::Enlarged(small, static_cast<int>(factor));
    ASSERT_EQ(large.size(), 2 + 32 * 32 * factor * factor);
    EXPECT_EQ(large[0], 32 * factor);
    for (size_t y = 0; y < 32 * factor; y += 3) {
      for (size_t x = 0; x < 32 * factor; x += 5) {
        ASSERT_EQ(large[2 + y * 32 * factor + x], small[2 + (y / factor) * 32 + x / factor]) << x << "," << y;
      }
    }
  }
  EXPECT_TRUE(x11_icon::Enlarged({}, 2).empty());
}

}  // namespace
