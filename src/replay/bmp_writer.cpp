// bmp_writer.cpp -- an uncompressed BMP, its rows padded to four bytes.
#include "replay/bmp_writer.h"

#include "platform/files.h"

namespace replay {

// Lays out a complete BMP in memory, a 54-byte header and then the pixel rows, which WriteBmp
// hands to the file layer in a single call. The buffer starts zeroed, so header fields, row
// padding and the fourth byte of a 32-bit pixel that are not assigned stay 0.
std::vector<uint8_t> EncodeBmp(const uint32_t* pixels, int width, int height, int bitsPerPixel, bool topDown) {
  const int bytesPerPixel = bitsPerPixel / 8;
  // Rounds up to a multiple of four: 3 pixels of 24 bits take 9 bytes, and (9 + 3) & ~3 gives 12.
  const int rowBytes = (width * bytesPerPixel + 3) & ~3;
  const auto imageBytes = static_cast<uint32_t>(rowBytes * height);
  std::vector<uint8_t> file(54 + imageBytes, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<uint32_t>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(topDown ? -height : height));
  file[26] = 1;
  file[28] = static_cast<uint8_t>(bitsPerPixel);
  put32(34, imageBytes);
  for (int y = 0; y < height; ++y) {
    // Source rows run top to bottom, so a bottom-up file takes source row 0 as its last row.
    uint8_t* row = &file[54 + static_cast<size_t>(topDown ? y : height - 1 - y) * rowBytes];
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
      row[bytesPerPixel * x] = p & 0xFF;
      row[bytesPerPixel * x + 1] = (p >> 8) & 0xFF;
      row[bytesPerPixel * x + 2] = (p >> 16) & 0xFF;
    }
  }
  return file;
}

bool WriteBmp(const std::string& path, const uint32_t* pixels, int width, int height) {
  const std::vector<uint8_t> file = EncodeBmp(pixels, width, height);
  return files::WriteWhole(path, file.data(), file.size());
}

}  // namespace replay
