// atlas_contents.h -- what the glyph atlas holds and how each of its glyphs is drawn: the sizes, the
// characters, and the weight of each.
#pragma once

#include <string>
#include <vector>

#include "platform/backend.h"

namespace atlas_contents {

// The sizes the screens set before drawing: play and dot count, title, result screens.
const std::vector<int>& Sizes();
// Every character the atlas holds, at each size: the one place that decides what the game can draw. A
// character left out is drawn as a box.
std::u32string Characters();
// Printable ASCII, drawn in a half-width cell.
bool IsHalfWidth(char32_t codepoint);
// The glyph of the character at the size, as the atlas holds it: SDL2_ttf's bold, but a half-width glyph's
// bold holds back where it would close its letter; false when the font has none (ipa_gothic must be open).
bool Render(char32_t codepoint, int pixelSize, backend::Glyph& out);

}  // namespace atlas_contents
