// ttf_library.h -- SDL2_ttf and fontconfig, loaded at the first text that the glyph cache cannot answer
// rather than when the game starts: with FreeType, HarfBuzz and GLib behind them they are a fifth of
// the libraries the game would otherwise map before its first frame.
#pragma once

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <string>
#include <vector>

namespace backend {

struct TtfLibrary {
  decltype(&TTF_Init) Init = nullptr;
  decltype(&TTF_WasInit) WasInit = nullptr;
  decltype(&TTF_Quit) Quit = nullptr;
  decltype(&TTF_OpenFont) OpenFont = nullptr;
  decltype(&TTF_CloseFont) CloseFont = nullptr;
  decltype(&TTF_SetFontStyle) SetFontStyle = nullptr;
  decltype(&TTF_SetFontHinting) SetFontHinting = nullptr;
  decltype(&TTF_GlyphMetrics32) GlyphMetrics32 = nullptr;
  decltype(&TTF_RenderGlyph32_Solid) RenderGlyph32_Solid = nullptr;
  decltype(&TTF_FontLineSkip) FontLineSkip = nullptr;
  // SDL2's own, for the surfaces SDL2_ttf draws into: found through SDL2_ttf, which loads SDL2, so that
  // a game whose window is not SDL's never loads SDL2 before it draws a glyph.
  decltype(&SDL_LockSurface) LockSurface = nullptr;
  decltype(&SDL_UnlockSurface) UnlockSurface = nullptr;
  decltype(&SDL_FreeSurface) FreeSurface = nullptr;
  // The library files as loaded (SDL2_ttf and the FreeType behind it): what draws the glyphs.
  std::vector<std::string> files;
};

struct FontconfigLibrary {
  decltype(&FcInit) Init = nullptr;
  decltype(&FcFini) Fini = nullptr;
  decltype(&FcNameParse) NameParse = nullptr;
  decltype(&FcConfigSubstitute) ConfigSubstitute = nullptr;
  decltype(&FcDefaultSubstitute) DefaultSubstitute = nullptr;
  decltype(&FcFontMatch) FontMatch = nullptr;
  decltype(&FcPatternDestroy) PatternDestroy = nullptr;
  decltype(&FcPatternGetString) PatternGetString = nullptr;
  decltype(&FcPatternGetCharSet) PatternGetCharSet = nullptr;
  decltype(&FcCharSetHasChar) CharSetHasChar = nullptr;
  decltype(&FcConfigGetConfigFiles) ConfigGetConfigFiles = nullptr;
  decltype(&FcConfigGetCacheDirs) ConfigGetCacheDirs = nullptr;
  decltype(&FcStrListNext) StrListNext = nullptr;
  decltype(&FcStrListDone) StrListDone = nullptr;
  // The library file as loaded: what chooses the font.
  std::string file;
};

// Each library's functions; false, with why, when it or one of them cannot be found. Safe to call from
// any one thread at a time; the libraries stay loaded for the rest of the run.
bool LoadTtfLibrary(TtfLibrary& ttf, std::string& why);
bool LoadFontconfigLibrary(FontconfigLibrary& fc, std::string& why);

}  // namespace backend
