// lettering.h -- the large pixel letters of the title and result pictures, from our own 12 x 12 katakana.
#pragma once

#include <string>

#include "raster.h"

namespace mediagen {

struct LetterStyle {
  int scale = 6;  // each font pixel becomes a scale x scale block
  int bold = 0;   // and grows by this many pixels on every side, for heavier strokes
  Rgb top;        // fill colour of the upper half of each letter
  Rgb bottom;     // fill colour of the lower half
  Rgb outline;    // ring around the letters
  int outlineWidth = 3;
  Rgb shadow;  // drop shadow, down and right
  int shadowOffset = 4;
};

constexpr int kGlyphSize = 12;

// Width in pixels of the text at this scale (every letter is a full cell).
int LetterWidth(const std::u32string& text, int scale);
// Draws the text with its top-left corner at (x, y); throws for a letter the font does not have.
void DrawLetters(Image& dest, int x, int y, const std::u32string& text, const LetterStyle& style);

}  // namespace mediagen
