// glyphs_ttf.h -- what the backends that draw text with SDL_ttf call besides the glyph operations.
#pragma once

#include <string>

namespace backend {

// Keeps the glyphs in file between runs (glyph_cache.h); called before the first text, or never (the
// headless backend draws from the font every time). A cache that cannot be read or written is no error.
void UseGlyphCache(const std::string& file);

// Writes the glyphs rendered since the cache was read or last written (at once, so that a run that
// is killed keeps them too); costs nothing when there are none. Also done at exit.
void SaveGlyphCache();

// Starts looking for the default font in the background, so that the first text finds it ready.
void StartFontSearch();

}  // namespace backend
