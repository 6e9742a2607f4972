// built_in_atlas.cpp -- the glyph atlas compiled into the program, indexed at its first text.
#include "platform/atlas/built_in_atlas.h"

#include <cstdlib>
#include <string>

#include "platform/atlas/glyph_atlas.h"
#include "platform/messages.h"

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
      messages::Say("the built-in glyph atlas is damaged (" + why + ")");
    }
    return opened;
  }();
  return index;
}

// The size held nearest to the one asked for (the smaller of two as near).
int HeldSize(int pixelSize) {
  int nearest = 0;
  for (int size : BuiltIn().Sizes()) {
    if (nearest == 0 || std::abs(size - pixelSize) < std::abs(nearest - pixelSize)) nearest = size;
  }
  if (nearest == 0) return pixelSize;
  if (nearest != pixelSize) {
    messages::Say(messages::Kind::kGlyphSize,
                  messages::Formatted("no glyphs of size %d; its texts are drawn at size %d", pixelSize, nearest),
                  std::to_string(pixelSize));
  }
  return nearest;
}

}  // namespace

bool BuiltInGlyph(char32_t codepoint, int pixelSize, backend::Glyph& out) {
  return BuiltIn().Find(HeldSize(pixelSize), codepoint, out);
}

int BuiltInLineHeight(int pixelSize) { return BuiltIn().LineHeight(HeldSize(pixelSize)); }

}  // namespace atlas
