// x11_icon.h -- the window icon as window managers read it (_NET_WM_ICON), from the BMP built into the
// executable.
#pragma once

#include <cstddef>
#include <vector>

namespace x11_icon {

// The icon's width, its height, then its pixels as 0xAARRGGBB, top row first: magenta (128, 0, 128)
// transparent, every other colour opaque. Empty when the bytes are no BMP that this reads (uncompressed,
// 1, 4, 8, 24 or 32 bits a pixel, at most 256 x 256).
std::vector<unsigned long> FromBmp(const unsigned char* bytes, size_t size);

}  // namespace x11_icon
