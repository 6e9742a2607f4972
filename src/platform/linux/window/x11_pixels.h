// x11_pixels.h -- the picture's 0x00RRGGBB pixels in the form a TrueColor visual holds them: any masks
// (5-6-5, 5-5-5, 8-8-8, 10-10-10), 16, 24 or 32 bits a pixel, in the image's byte order.
#pragma once

#include <array>
#include <cstdint>

namespace x11_pixels {

struct Format {
  int bitsPerPixel = 32;              // 16, 24 or 32
  bool mostSignificantFirst = false;  // the image's byte order
  // Each channel's 8 bits placed in the pixel, by the channel's value; bits the visual has beyond its
  // colours (a depth-32 visual's alpha) are set in every pixel, so that a compositor shows it opaque.
  std::array<uint32_t, 256> red{}, green{}, blue{};
  uint32_t filler = 0;
};

// The format of a visual with these masks and depth, whose images the server holds at bitsPerPixel in
// the given byte order.
Format Describe(uint32_t redMask, uint32_t greenMask, uint32_t blueMask, int depth, int bitsPerPixel,
                bool mostSignificantFirst);
// True when the picture's own pixels are already in this format (8-8-8 in 32 bits, in this machine's
// byte order): they are then written straight into the image.
bool SameAsPicture(uint32_t redMask, uint32_t greenMask, uint32_t blueMask, int depth, int bitsPerPixel,
                   bool mostSignificantFirst);
// Writes count pixels of the picture into out in the format.
void Convert(const Format& format, const uint32_t* in, uint8_t* out, int count);

}  // namespace x11_pixels
