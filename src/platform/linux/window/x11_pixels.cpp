// x11_pixels.cpp -- converts the picture's pixels to a visual's masks, size and byte order, by a table a
// channel.
#include "platform/linux/window/x11_pixels.h"

#include <bit>

namespace x11_pixels {
namespace {

// The channel's 8 bits at the mask's width and place: cut to fewer bits, or repeated into more (so that
// white stays white at 10 bits).
std::array<uint32_t, 256> ChannelTable(uint32_t mask) {
  std::array<uint32_t, 256> table{};
  if (mask == 0) return table;
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  for (uint32_t v = 0; v < 256; ++v) {
    uint64_t wide = 0;
    for (int filled = 0; filled < bits; filled += 8) wide = (wide << 8) | v;  // v repeated to at least bits
    const int have = (bits + 7) / 8 * 8;
    table[v] = static_cast<uint32_t>((wide >> (have - bits)) << shift) & mask;
  }
  return table;
}

}  // namespace

Format Describe(uint32_t redMask, uint32_t greenMask, uint32_t blueMask, int depth, int bitsPerPixel,
                bool mostSignificantFirst) {
  Format format;
  format.bitsPerPixel = bitsPerPixel;
  format.mostSignificantFirst = mostSignificantFirst;
  format.red = ChannelTable(redMask);
  format.green = ChannelTable(greenMask);
  format.blue = ChannelTable(blueMask);
  const uint32_t depthBits = depth >= 32 ? 0xFFFFFFFFu : (1u << depth) - 1;
  format.filler = depthBits & ~(redMask | greenMask | blueMask);
  return format;
}

bool SameAsPicture(uint32_t redMask, uint32_t greenMask, uint32_t blueMask, int depth, int bitsPerPixel,
                   bool mostSignificantFirst) {
  return redMask == 0xFF0000 && greenMask == 0xFF00 && blueMask == 0xFF && depth == 24 && bitsPerPixel == 32 &&
         mostSignificantFirst == (std::endian::native == std::endian::big);
}

void Convert(const Format& format, const uint32_t* in, uint8_t* out, int count) {
  const int bytes = format.bitsPerPixel / 8;
  for (int i = 0; i < count; ++i, out += bytes) {
    const uint32_t rgb = in[i];
    const uint32_t pixel =
        format.red[(rgb >> 16) & 0xFF] | format.green[(rgb >> 8) & 0xFF] | format.blue[rgb & 0xFF] | format.filler;
    for (int b = 0; b < bytes; ++b) {
      const int shift = 8 * (format.mostSignificantFirst ? bytes - 1 - b : b);
      out[b] = static_cast<uint8_t>(pixel >> shift);
    }
  }
}

}  // namespace x11_pixels
