// atlas_glyphs.cpp -- the default font where there is no font renderer: glyphs read from the glyph
// atlas file that the build ships (ZORB_GLYPH_ATLAS), the same masks the desktop renders.
#include <cstdio>

#include "platform/atlas/glyph_atlas.h"
#include "platform/backend.h"
#include "platform/files.h"

#ifndef ZORB_GLYPH_ATLAS
#error "ZORB_GLYPH_ATLAS names the glyph atlas file"
#endif

namespace backend {
namespace {

// The atlas of the game's texts is some tens of kilobytes; a larger file is a mistaken one.
constexpr size_t kMaxAtlasBytes = 4u << 20;

bool loaded = false;
atlas::Atlas glyphs;

const atlas::Atlas& Glyphs() {
  if (loaded) return glyphs;
  loaded = true;
  std::vector<uint8_t> bytes;
  std::string why;
  // The kit says once that texts are missing; this says why.
  if (!files::ReadWhole(ZORB_GLYPH_ATLAS, kMaxAtlasBytes, bytes, why) || !atlas::Decode(bytes, glyphs, why)) {
    std::fprintf(stderr, "zorb: glyph atlas %s: %s\n", ZORB_GLYPH_ATLAS, why.c_str());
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
