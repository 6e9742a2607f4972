// built_in_atlas.h -- the glyph atlas built into the program (res/glyphs/zorb-glyphs.bin): the game's texts
// with no font, renderer or file to find at run time.
#pragma once

#include "platform/backend.h"

namespace atlas {

// The glyph of the character at the pixel size. A size the atlas lacks is drawn at the nearest one it
// holds (said once on stderr). False when it holds no glyph for the character.
bool BuiltInGlyph(char32_t codepoint, int pixelSize, backend::Glyph& out);
// The line height at the pixel size (or the nearest one held).
int BuiltInLineHeight(int pixelSize);

}  // namespace atlas
