// ipa_gothic.h -- IPAGothic, found through fontconfig and drawn by SDL2_ttf without anti-aliasing, in bold or
// regular: how the glyph atlas's masks are made, on the machine that makes it.
#pragma once

#include <string>

#include "platform/backend.h"

namespace ipa_gothic {

// Finds the font; false, with why, when IPAGothic is not installed or cannot be drawn.
bool Open(std::string& why);
// The line height at the pixel size; 0 when the font cannot be opened at it.
int LineHeight(int pixelSize);
enum class Weight { kBold, kRegular };

// The glyph of the character at the pixel size, its mask 0 and 1; false when the font has none. SDL2_ttf's
// bold is the regular rendering smeared rightwards, its advance as many pixels wider.
bool Render(char32_t codepoint, int pixelSize, Weight weight, backend::Glyph& out);
// Closes the font and the libraries.
void Close();

}  // namespace ipa_gothic
