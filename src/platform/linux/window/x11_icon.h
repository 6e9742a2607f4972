// x11_icon.h -- the window icon as window managers read it (_NET_WM_ICON), from the BMPs built into the
// executable.
#pragma once

#include <cstddef>
#include <vector>

namespace x11_icon {

// The icon's width, its height, then its pixels as 0xAARRGGBB, top row first: magenta (128, 0, 128)
// transparent, every other colour opaque. Empty when the bytes are no BMP that this reads (uncompressed,
// 1, 4, 8, 24 or 32 bits a pixel, at most 256 x 256).
std::vector<unsigned long> FromBmp(const unsigned char* bytes, size_t size);
// An icon read by FromBmp enlarged pixel by pixel (each pixel a factor x factor square), in the same form;
// empty when the icon is.
std::vector<unsigned long> Enlarged(const std::vector<unsigned long>& icon, int factor);

}  // namespace x11_icon
