// bmp_file.h -- small BMP files for the tests that load pictures: 24 or 32 bits a pixel, rows stored
// bottom-up (the usual way) or top-down (a negative height), encoded as the screenshots are.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "replay/bmp_writer.h"

// pixels: width * height values 0x00RRGGBB, rows top to bottom.
inline std::string EncodeBmp(int width, int height, const std::vector<uint32_t>& pixels, int bitsPerPixel = 24,
                             bool topDown = false) {
  const std::vector<uint8_t> bytes = replay::EncodeBmp(pixels.data(), width, height, bitsPerPixel, topDown);
  return std::string(bytes.begin(), bytes.end());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteBmp(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels,
                     int bitsPerPixel = 24, bool topDown = false) {
  WriteBytes(path, EncodeBmp(width, height, pixels, bitsPerPixel, topDown));
}
