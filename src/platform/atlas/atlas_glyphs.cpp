// atlas_glyphs.cpp -- the default font of the Linux game, the page and the headless kit: the glyph atlas
// built into the program, the same masks everywhere.
#include "platform/atlas/built_in_atlas.h"
#include "platform/backend.h"

namespace backend {

bool RenderGlyph(char32_t codepoint, int pixelSize, Glyph& out) {
  return atlas::BuiltInGlyph(codepoint, pixelSize, out);
}

int LineHeight(int pixelSize) { return atlas::BuiltInLineHeight(pixelSize); }

}  // namespace backend
