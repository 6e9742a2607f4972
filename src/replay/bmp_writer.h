// bmp_writer.h -- a 0x00RRGGBB picture (the back buffer) as an uncompressed BMP file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace replay {

// The bytes of an uncompressed BMP of 24 or 32 bits a pixel, rows stored bottom-up (the usual way) or
// top-down (a negative height). pixels: width * height values, rows top to bottom.
std::vector<uint8_t> EncodeBmp(const uint32_t* pixels, int width, int height, int bitsPerPixel = 24,
                               bool topDown = false);

// Writes a 24-bit BMP. False when the file cannot be written whole (and said).
bool WriteBmp(const std::string& path, const uint32_t* pixels, int width, int height);

}  // namespace replay
