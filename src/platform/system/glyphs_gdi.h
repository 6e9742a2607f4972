// glyphs_gdi.h -- what the glyphs from GDI (glyphs_gdi.cpp, the glyph operations of backend.h on Windows)
// tell beyond those operations.
#pragma once

namespace glyphs_gdi {

// True when the texts are drawn with MS Gothic, false when GDI has no MS Gothic and the glyph atlas built
// into the program draws them.
bool DrawsWithMsGothic();

}  // namespace glyphs_gdi
