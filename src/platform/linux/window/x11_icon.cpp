// x11_icon.cpp -- reads the icon's BMP into the pixels of _NET_WM_ICON.
#include "platform/linux/window/x11_icon.h"

#include <cstdint>
#include <cstdlib>

namespace x11_icon {
namespace {

// Turns the bytes of a BMP into a list of numbers in two stages. FromBmp first checks the header,
// palette and pixel rows against the size given, so that the loops after it can index the bytes
// without testing the size again; it then walks the picture from its top row down and appends one
// value a pixel. A failed check gives an empty list, never part of an icon.
constexpr uint32_t kTransparentColour = 0x800080;
constexpr int kLargestSide = 256;

uint32_t Read32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Read16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

std::vector<unsigned long> FromBmp(const unsigned char* bytes, size_t size) {
  constexpr size_t kFileHeader = 14;
  // The 54 bytes asked for here cover each fixed header field read below, the last of which ends
  // at byte 50.
  if (!bytes || size < kFileHeader + 40 || bytes[0] != 'B' || bytes[1] != 'M') return {};
  const uint32_t pixelsAt = Read32(bytes + 10);
  const uint32_t infoSize = Read32(bytes + 14);
  const int width = static_cast<int32_t>(Read32(bytes + 18));
  const int signedHeight = static_cast<int32_t>(Read32(bytes + 22));
  const int bits = Read16(bytes + 28);
  const uint32_t compression = Read32(bytes + 30);
  uint32_t colours = Read32(bytes + 46);
  const bool topDown = signedHeight < 0;
  const int height = std::abs(signedHeight);
  if (infoSize < 40 || compression != 0 || width < 1 || width > kLargestSide || height < 1 || height > kLargestSide) {
    return {};
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return {};
  const size_t paletteAt = kFileHeader + infoSize;
  if (bits <= 8) {
    // A count of 0 means a full palette, and a count beyond what the bits can index is cut to
    // that: 16 at 4 bits.
    if (colours == 0 || colours > (1u << bits)) colours = 1u << bits;
    if (paletteAt > size || (size - paletteAt) / 4 < colours) return {};
  }
  // BMP rows are padded to whole groups of 4 bytes: 17 pixels of 24 bits are 51 bytes, stored as
  // 52.
  const size_t rowBytes = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
  if (pixelsAt > size || (size - pixelsAt) / rowBytes < static_cast<size_t>(height)) return {};

  std::vector<unsigned long> icon;
  icon.reserve(2 + static_cast<size_t>(width) * height);
  icon.push_back(static_cast<unsigned long>(width));
  icon.push_back(static_cast<unsigned long>(height));
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = bytes + pixelsAt + rowBytes * static_cast<size_t>(topDown ? y : height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const unsigned char* bgr = nullptr;
      if (bits <= 8) {
        const int perByte = 8 / bits;
        // The leftmost pixel sits in the highest bits: at 4 bits, x = 3 is in byte 1 with shift 0,
        // the low half.
        const int shift = 8 - bits * (x % perByte + 1);
        const uint32_t index = (row[x / perByte] >> shift) & ((1u << bits) - 1);
        // A palette may be shorter than the bits allow, so the index is checked before it is used.
        if (index >= colours) return {};
        bgr = bytes + paletteAt + 4 * index;
      } else {
        bgr = row + static_cast<size_t>(x) * (bits / 8);
      }
      const uint32_t rgb = (static_cast<uint32_t>(bgr[2]) << 16) | (bgr[1] << 8) | bgr[0];
      icon.push_back(rgb == kTransparentColour ? 0 : 0xFF000000u | rgb);
    }
  }
  return icon;
}

}  // namespace x11_icon
