// bmp_writer.h -- writes the back buffer (or any 0x00RRGGBB picture) as an uncompressed 24-bit BMP.
#pragma once

#include <cstdint>
#include <string>

namespace replay {

// False when the file cannot be written whole (said on stderr, the message starting with program).
bool WriteBmp(const std::string& program, const std::string& path, const uint32_t* pixels, int width, int height);

}  // namespace replay
