// bmp_file.h -- small BMP files for the tests that load pictures: 24 or 32 bits a pixel, rows stored
// bottom-up (the usual way) or top-down (a negative height).
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// pixels: width * height values 0x00RRGGBB, rows top to bottom.
inline std::string EncodeBmp(int width, int height, const std::vector<uint32_t>& pixels, int bitsPerPixel = 24,
                             bool topDown = false) {
  const int bytesPerPixel = bitsPerPixel / 8;
  const int rowBytes = (width * bytesPerPixel + 3) & ~3;
  const auto imageBytes = static_cast<uint32_t>(rowBytes * height);
  std::string file(54 + imageBytes, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>(v >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<uint32_t>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(topDown ? -height : height));
  file[26] = 1;
  file[28] = static_cast<char>(bitsPerPixel);
  put32(34, imageBytes);
  for (int y = 0; y < height; ++y) {
    char* row = &file[54 + static_cast<size_t>(topDown ? y : height - 1 - y) * rowBytes];
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
      row[bytesPerPixel * x] = static_cast<char>(p & 0xFF);
      row[bytesPerPixel * x + 1] = static_cast<char>((p >> 8) & 0xFF);
      row[bytesPerPixel * x + 2] = static_cast<char>((p >> 16) & 0xFF);
    }
  }
  return file;
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteBmp(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels,
                     int bitsPerPixel = 24, bool topDown = false) {
  WriteBytes(path, EncodeBmp(width, height, pixels, bitsPerPixel, topDown));
}
