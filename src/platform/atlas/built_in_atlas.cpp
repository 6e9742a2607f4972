// built_in_atlas.cpp -- the glyph atlas compiled into the program, indexed at its first text.
#include "platform/atlas/built_in_atlas.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/atlas/glyph_atlas.h"

// The atlas's bytes, written into a source file by the build (cmake/embed_bytes.cmake).
extern const unsigned char kGlyphAtlas[];
extern const size_t kGlyphAtlasSize;

namespace atlas {
namespace {

const Index& BuiltIn() {
  static const Index index = [] {
    Index opened;
    std::string why;
    // Only a broken build gets here (the tests check the file the bytes come from): every text is then
    // drawn as boxes.
    if (!opened.Open(kGlyphAtlas, kGlyphAtlasSize, why)) {
      std::fprintf(stderr, "zorb: the built-in glyph atlas is damaged (%s)\n", why.c_str());
    }
    return opened;
  }();
  return index;
}

// The size held nearest to the one asked for (the smaller of two as near).
int HeldSize(int pixelSize) {
  static std::set<int> said;
  int nearest = 0;
  for (int size : BuiltIn().Sizes()) {
    if (nearest == 0 || std::abs(size - pixelSize) < std::abs(nearest - pixelSize)) nearest = size;
  }
  if (nearest == 0) return pixelSize;
  if (nearest != pixelSize && said.insert(pixelSize).second) {
    std::fprintf(stderr, "zorb: no glyphs of size %d; its texts are drawn at size %d\n", pixelSize, nearest);
  }
  return nearest;
}

}  // namespace

bool BuiltInGlyph(char32_t codepoint, int pixelSize, backend::Glyph& out) {
  return BuiltIn().Find(HeldSize(pixelSize), codepoint, out);
}

int BuiltInLineHeight(int pixelSize) { return BuiltIn().LineHeight(HeldSize(pixelSize)); }

}  // namespace atlas
