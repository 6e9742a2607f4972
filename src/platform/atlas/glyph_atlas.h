// glyph_atlas.h -- a file of ready-made glyph masks at fixed pixel sizes, for a platform that has no
// font renderer of its own (the browser): written by a native tool from the desktop's font and
// renderer, read by the kit, so that both draw the same pixels.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace atlas {

struct SizeTable {
  int lineHeight = 0;
  std::map<char32_t, backend::Glyph> glyphs;
};

// Glyph tables by pixel size.
using Atlas = std::map<int, SizeTable>;

// The file's bytes; masks are stored one bit a pixel, so a glyph reads back with mask values 0 and 1.
std::vector<uint8_t> Encode(const Atlas& atlas);
// False, with why, when the bytes are not a whole atlas.
bool Decode(const std::vector<uint8_t>& bytes, Atlas& atlas, std::string& why);

}  // namespace atlas
