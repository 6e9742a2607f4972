// glyphs_ttf.h -- what the backends that draw text with SDL_ttf call besides the glyph operations.
#pragma once

namespace backend {

// Starts looking for the default font in the background, so that the first text finds it ready.
void StartFontSearch();

}  // namespace backend
