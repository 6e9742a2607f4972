// x11_pixels_test.cpp -- the picture's pixels in the visuals X servers offer: 16-bit 5-6-5 and 5-5-5,
// 8-8-8 in 24 and 32 bits, 30-bit 10-10-10, a depth-32 visual's alpha, and both byte orders.
#include "platform/linux/window/x11_pixels.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace {

// Runs one three-pixel picture through Describe and Convert for each table row and compares the
// result with bytes worked out by hand. A separate test asks SameAsPicture which layouts already
// match the picture's own pixels. The rows differ in channel masks, pixel size and byte order, so
// a new visual needs only a new row.
struct VisualCase {
  // Ends the generated test's name, so it must be unique among the rows and hold only letters,
  // digits or underscores.
  const char* name;
  uint32_t red, green, blue;
  // Depth counts the bits that carry value and bitsPerPixel the storage: 15 in 16 for Rgb555, 24
  // in 32 for Bgr888.
  int depth, bitsPerPixel;
  bool msbFirst;
  // The bytes of three pixels: orange 0xFF8000, a grey 0x7F7F7F and white.
  std::vector<uint8_t> bytes;
};

class Visuals : public ::testing::TestWithParam<VisualCase> {};

TEST_P(Visuals, HoldThePictureInTheirMasksAndByteOrder) {
  const VisualCase& c = GetParam();
  const x11_pixels::Format format = x11_pixels::Describe(c.red, c.green, c.blue, c.depth, c.bitsPerPixel, c.msbFirst);
  const uint32_t picture[] = {0xFF8000, 0x7F7F7F, 0xFFFFFF};
  // One byte more than the row needs, as a guard. No row expects 0xEE, so a byte left unwritten
  // shows up too.
  std::vector<uint8_t> out(c.bytes.size() + 1, 0xEE);
  x11_pixels::Convert(format, picture, out.data(), 3);
  EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.end() - 1), c.bytes);
  EXPECT_EQ(out.back(), 0xEE) << "written past the row";
}

// Orange in 5-6-5 is red 31, green 0x80 >> 2 = 32, blue 0: 0xF800 | 32 << 5 = 0xFC00, stored 00
// FC, or FC 00 with the high byte first. In 10 bits, 0x7F becomes 0x7F << 2 | 0x7F >> 6 = 0x1FD.
INSTANTIATE_TEST_SUITE_P(
    Servers, Visuals,
    ::testing::Values(
        VisualCase{"Rgb565", 0xF800, 0x7E0, 0x1F, 16, 16, false, {0x00, 0xFC, 0xEF, 0x7B, 0xFF, 0xFF}},
        VisualCase{"Rgb565BigEndian", 0xF800, 0x7E0, 0x1F, 16, 16, true, {0xFC, 0x00, 0x7B, 0xEF, 0xFF, 0xFF}},
        VisualCase{"Rgb555", 0x7C00, 0x3E0, 0x1F, 15, 16, false, {0x00, 0x7E, 0xEF, 0x3D, 0xFF, 0x7F}},
        VisualCase{"Rgb888BigEndian",
                   0xFF0000,
                   0xFF00,
                   0xFF,
                   24,
                   32,
                   true,
                   {0, 0xFF, 0x80, 0, 0, 0x7F, 0x7F, 0x7F, 0, 0xFF, 0xFF, 0xFF}},
        VisualCase{"Bgr888",
                   0xFF,
                   0xFF00,
                   0xFF0000,
                   24,
                   32,
                   false,
                   {0xFF, 0x80, 0, 0, 0x7F, 0x7F, 0x7F, 0, 0xFF, 0xFF, 0xFF, 0}},
        VisualCase{
            "Packed24", 0xFF0000, 0xFF00, 0xFF, 24, 24, false, {0, 0x80, 0xFF, 0x7F, 0x7F, 0x7F, 0xFF, 0xFF, 0xFF}},
        // 10 bits a channel: each 8-bit value repeated into the lower bits, so that white stays white.
        VisualCase{"Rgb101010",
                   0x3FF00000,
                   0xFFC00,
                   0x3FF,
                   30,
                   32,
                   false,
                   {0x00, 0x08, 0xF8, 0x3F, 0xFD, 0xF5, 0xD7, 0x1F, 0xFF, 0xFF, 0xFF, 0x3F}},
        // The depth-32 visual's top byte is alpha: every pixel opaque.
        VisualCase{"Argb8888",
                   0xFF0000,
                   0xFF00,
                   0xFF,
                   32,
                   32,
                   false,
                   {0x00, 0x80, 0xFF, 0xFF, 0x7F, 0x7F, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}),
    [](const ::testing::TestParamInfo<VisualCase>& info) { return std::string(info.param.name); });

TEST(Visuals, OnlyEightBitsAChannelInThisMachinesOrderIsThePicturesOwn) {
  const bool big = std::endian::native == std::endian::big;
  EXPECT_TRUE(x11_pixels::SameAsPicture(0xFF0000, 0xFF00, 0xFF, 24, 32, big));
  // Same masks, but the four bytes of each pixel lie in reverse.
  EXPECT_FALSE(x11_pixels::SameAsPicture(0xFF0000, 0xFF00, 0xFF, 24, 32, !big));
  EXPECT_FALSE(x11_pixels::SameAsPicture(0xFF0000, 0xFF00, 0xFF, 32, 32, big)) << "alpha to fill";
  // Red and blue trade places, so only greys and other colours with equal red and blue would
  // survive a plain copy.
  EXPECT_FALSE(x11_pixels::SameAsPicture(0xFF, 0xFF00, 0xFF0000, 24, 32, big));
  EXPECT_FALSE(x11_pixels::SameAsPicture(0xF800, 0x7E0, 0x1F, 16, 16, big));
}

}  // namespace
