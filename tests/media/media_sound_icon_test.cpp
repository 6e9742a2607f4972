// media_sound_icon_test.cpp -- the explosion decodes as the game decodes it and sounds like a short bang;
// the icons are what the window and the desktops expect.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/linux/sound/mp3_decoder.h"
#include "platform/linux/window/x11_icon.h"

namespace {

std::string Source(const std::string& relative) { return std::string(ZORB_SOURCE_DIR) + "/" + relative; }

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

uint32_t Le(const std::vector<uint8_t>& b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + i];
  return v;
}

TEST(ExplosionSound, DecodesAsTheGameDecodesItAndIsAShortBang) {
  alsa_sound::Mpg123Library mpg123;
  std::string why;
  ASSERT_TRUE(alsa_sound::LoadMpg123Library(mpg123, why)) << why;
  std::vector<int16_t> pcm;
  ASSERT_TRUE(alsa_sound::DecodeMp3(mpg123, ReadBytes(Source("media/bakuhatu.mp3")), pcm, why)) << why;
  const size_t samples = pcm.size();
  const double seconds = static_cast<double>(samples) / alsa_sound::kChannels / alsa_sound::kRate;
  EXPECT_GE(seconds, 0.5);
  EXPECT_LE(seconds, 1.0);
  // Loud at the start, quiet at the end: a bang that dies away, not a hum or silence.
  auto peak = [&](size_t from, size_t to) {
    int most = 0;
    for (size_t i = from; i < to; ++i) most = std::max(most, std::abs(static_cast<int>(pcm[i])));
    return most;
  };
  const size_t tenth = samples / 10;
  EXPECT_GT(peak(0, 2 * tenth), 20000);
  EXPECT_LT(peak(9 * tenth, samples), peak(0, 2 * tenth) / 8);
}

struct IconCase {
  const char* file;
  int size;
};

void PrintTo(const IconCase& c, std::ostream* os) { *os << c.file; }

class WindowIcon : public ::testing::TestWithParam<IconCase> {};

// The build embeds res/zorb-32.bmp and gives it to the window manager with (128, 0, 128) keyed out.
TEST_P(WindowIcon, IsA16ColourBmpWithTransparentCorners) {
  const IconCase& c = GetParam();
  const std::vector<uint8_t> b = ReadBytes(Source(c.file));
  ASSERT_GE(b.size(), 54u);
  EXPECT_EQ(Le(b, 28, 2), 4u) << "bits per pixel";
  const std::vector<unsigned long> icon = x11_icon::FromBmp(b.data(), b.size());
  ASSERT_GE(icon.size(), 2u) << "not read as a BMP";
  ASSERT_EQ(icon[0], static_cast<unsigned long>(c.size));
  ASSERT_EQ(icon[1], static_cast<unsigned long>(c.size));
  ASSERT_EQ(icon.size(), 2u + c.size * c.size);
  auto alpha = [&](int x, int y) { return icon[2 + y * c.size + x] >> 24; };
  EXPECT_EQ(alpha(0, 0), 0u);
  EXPECT_EQ(alpha(c.size - 1, c.size - 1), 0u);
  EXPECT_EQ(alpha(c.size / 3, c.size / 2), 0xFFu) << "the hero's body";
}

INSTANTIATE_TEST_SUITE_P(Res, WindowIcon,
                         ::testing::Values(IconCase{"res/zorb-16.bmp", 16}, IconCase{"res/zorb-32.bmp", 32}));

// Windows picks the icon's size for the title bar, the taskbar and Explorer's views at each DPI: each in
// 32-bit colour with its alpha, the largest as PNG.
TEST(DesktopIcons, IcoHoldsWindowsSizesIn32BitColour) {
  const std::vector<uint8_t> b = ReadBytes(Source("res/zorb.ico"));
  const uint32_t sizes[] = {16, 20, 24, 32, 40, 48, 64, 256};
  ASSERT_GE(b.size(), 6u + 16u * std::size(sizes));
  EXPECT_EQ(Le(b, 0, 2), 0u);
  EXPECT_EQ(Le(b, 2, 2), 1u) << "an icon";
  ASSERT_EQ(Le(b, 4, 2), std::size(sizes));
  for (size_t i = 0; i < std::size(sizes); ++i) {
    const uint32_t size = sizes[i];
    const size_t entry = 6 + 16 * i;
    EXPECT_EQ(b[entry], size % 256) << size;
    EXPECT_EQ(b[entry + 1], size % 256) << size;
    EXPECT_EQ(Le(b, entry + 6, 2), 32u) << "bits per pixel, " << size;
    const uint32_t bytes = Le(b, entry + 8, 4), offset = Le(b, entry + 12, 4);
    ASSERT_LE(offset + bytes, b.size());
    if (size == 256) {
      EXPECT_EQ(std::string(b.begin() + offset + 1, b.begin() + offset + 4), "PNG");
      continue;
    }
    EXPECT_EQ(Le(b, offset + 4, 4), size);
    EXPECT_EQ(Le(b, offset + 8, 4), 2 * size) << "picture and mask";
    EXPECT_EQ(Le(b, offset + 14, 2), 32u);
    // 40-byte header, 4-byte pixels and 1-bit mask rows padded to four bytes.
    EXPECT_EQ(bytes, 40u + size * size * 4 + size * ((size + 31) / 32 * 4));
    // Bottom-up rows: the corner is clear, the hero's body opaque.
    const auto alpha = [&](uint32_t x, uint32_t y) { return b[offset + 40 + ((size - 1 - y) * size + x) * 4 + 3]; };
    EXPECT_EQ(alpha(0, 0), 0u) << size;
    EXPECT_EQ(alpha(size / 3, size / 2), 0xFFu) << size;
  }
}

// The desktop's icon theme takes each size from a folder of its own: a picture of another size is misdrawn.
class DesktopPng : public ::testing::TestWithParam<uint32_t> {};

TEST_P(DesktopPng, IsAnRgbaPictureOfItsSize) {
  const uint32_t size = GetParam();
  const std::vector<uint8_t> b = ReadBytes(Source("res/icons/zorb-" + std::to_string(size) + ".png"));
  ASSERT_GE(b.size(), 33u);
  EXPECT_EQ(std::string(b.begin() + 1, b.begin() + 4), "PNG");
  EXPECT_EQ(std::string(b.begin() + 12, b.begin() + 16), "IHDR");
  auto be32 = [&](size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (b[at + 2] << 8) | b[at + 3];
  };
  EXPECT_EQ(be32(16), size);
  EXPECT_EQ(be32(20), size);
  EXPECT_EQ(b[25], 6) << "colour type RGBA";
}

INSTANTIATE_TEST_SUITE_P(Sizes, DesktopPng, ::testing::Values(16u, 22u, 24u, 32u, 48u, 64u, 128u, 256u));

}  // namespace
