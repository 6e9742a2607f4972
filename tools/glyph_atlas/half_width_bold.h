// half_width_bold.h -- the bold of the half-width (ASCII) glyphs, made from their regular rendering so that
// the narrow cell keeps every letter readable: the smear of SDL2_ttf's bold, held back where it would close
// a gap between strokes (m, w, M, W), and a dot kept a dot instead of a dash.
#pragma once

#include "platform/backend.h"

namespace half_width_bold {

// The bold glyph drawn from the regular one. Every stroke is widened rightwards by up to `smear` pixels, as
// SDL2_ttf's bold does, but every gap that a row of the regular rendering has between two strokes keeps at
// least one pixel; a dot (a small solid square) is thickened upward as much as it was widened, keeping a
// blank row above it. The glyph takes the bold one's cell: `boldCell`'s width, height and advance.
backend::Glyph Embolden(const backend::Glyph& regular, int smear, const backend::Glyph& boldCell);

}  // namespace half_width_bold
