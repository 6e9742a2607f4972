// file_formats.h -- the bytes of the files the media generator writes: BMP, ICO, PNG and WAV.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "raster.h"

namespace mediagen {

using Bytes = std::vector<uint8_t>;

// Uncompressed 24-bit BMP (BI_RGB, bottom-up), the colour key kept as an ordinary colour.
Bytes EncodeBmp24(const Image& image);
// 4-bit BMP with a 16-entry palette; throws when the picture has more than 16 colours.
Bytes EncodeBmp4(const Image& image);
// A Windows icon holding each picture in 32-bit colour (a 256 px one as PNG); colour-key pixels become
// transparent.
Bytes EncodeIco(const std::vector<Image>& images);
// RGBA PNG, each pixel scaled up to a scale x scale block; colour-key pixels become transparent.
Bytes EncodePng(const Image& image, int scale);
// 16-bit mono PCM WAV.
Bytes EncodeWav(const std::vector<int16_t>& samples, int sampleRate);

// A file that could not be written whole; the reason has been said on stderr already.
struct WriteFailed : std::runtime_error {
  WriteFailed() : std::runtime_error("a file could not be written") {}
};

// Writes the bytes to the file, creating its folder; throws WriteFailed, having said why, on failure.
void WriteFile(const std::string& path, const Bytes& bytes);

}  // namespace mediagen
