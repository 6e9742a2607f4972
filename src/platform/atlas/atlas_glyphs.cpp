// atlas_glyphs.cpp -- the default font where there is no font renderer: glyphs read from the glyph
// atlas file that the build ships (ZORB_GLYPH_ATLAS), the same masks the desktop renders.
#include <cstdio>

#include "platform/atlas/glyph_atlas.h"
#include "platform/backend.h"

#ifndef ZORB_GLYPH_ATLAS
#error "ZORB_GLYPH_ATLAS names the glyph atlas file"
#endif

namespace backend {
namespace {

bool loaded = false;
atlas::Atlas glyphs;

const atlas::Atlas& Glyphs() {
  if (loaded) return glyphs;
  loaded = true;
  std::vector<uint8_t> bytes;
  if (std::FILE* file = std::fopen(ZORB_GLYPH_ATLAS, "rb")) {
    uint8_t chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(file);
  }
  std::string why;
  if (!atlas::Decode(bytes, glyphs, why)) {
    // The kit says once that texts are missing; this says why.
    std::fprintf(stderr, "zorb: glyph atlas %s: %s\n", ZORB_GLYPH_ATLAS,
                 bytes.empty() ? "cannot read it" : why.c_str());
  }
  return glyphs;
}

}  // namespace

bool RenderGlyph(char32_t codepoint, int pixelSize, Glyph& out) {
  auto table = Glyphs().find(pixelSize);
  if (table == Glyphs().end()) return false;
  auto glyph = table->second.glyphs.find(codepoint);
  if (glyph == table->second.glyphs.end()) return false;
  out = glyph->second;
  return true;
}

int LineHeight(int pixelSize) {
  auto table = Glyphs().find(pixelSize);
  return table == Glyphs().end() ? 0 : table->second.lineHeight;
}

}  // namespace backend
