// glyphs_ttf.cpp -- the default font for the SDL and headless backends: a Japanese gothic found
// through fontconfig, drawn by SDL_ttf in bold without anti-aliasing.
#include "platform/ttf/glyphs_ttf.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <map>
#include <string>

#include "platform/backend.h"
#include "platform/files.h"

namespace backend {
namespace {

// A character every font that can show the game's texts has: katakana "zo".
constexpr FcChar32 kProbeCharacter = 0x30BE;

bool searched = false;
std::string fontPath;
// The search started early on a thread of its own; its result is taken at the first text.
std::future<std::string> pendingSearch;
std::map<int, TTF_Font*> fonts;

// Looks for a fixed-pitch Japanese gothic, preferring IPAGothic; empty when none can show Japanese.
std::string FindFontFile() {
  if (!FcInit()) return "";
  std::string found;
  const char* patterns[] = {"IPAGothic:lang=ja", "monospace:lang=ja:spacing=mono", "sans-serif:lang=ja"};
  for (const char* text : patterns) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(text));
    if (!pattern) continue;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) continue;
    FcChar8* file = nullptr;
    FcCharSet* charset = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch &&
        FcCharSetHasChar(charset, kProbeCharacter)) {
      found = reinterpret_cast<const char*>(file);
    }
    FcPatternDestroy(match);
    if (!found.empty()) break;
  }
  return found;
}

// The fonts stay open for the whole run. Closing them at exit is tidy, and keeps leak checkers from
// reporting what is no leak.
void CloseFonts() {
  for (auto& [size, font] : fonts) {
    if (font) TTF_CloseFont(font);
  }
  fonts.clear();
  if (TTF_WasInit()) TTF_Quit();
  FcFini();
}

TTF_Font* FontAt(int pixelSize) {
  if (!searched) {
    searched = true;
    std::string found = pendingSearch.valid() ? pendingSearch.get() : FindFontFile();
    // The font is read like every other file: a folder or a pipe where fontconfig points is refused.
    std::string why;
    if (!found.empty()) {
      if (std::FILE* file = files::OpenToRead(found, why)) {
        std::fclose(file);
      } else {
        std::fprintf(stderr, "zorb: cannot use font %s: %s\n", found.c_str(), why.c_str());
        found.clear();
      }
    }
    if (TTF_WasInit() || TTF_Init() == 0) fontPath = found;
    std::atexit(CloseFonts);
  }
  if (fontPath.empty()) return nullptr;
  auto it = fonts.find(pixelSize);
  if (it != fonts.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(fontPath.c_str(), pixelSize);
  if (font) {
    TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    TTF_SetFontHinting(font, TTF_HINTING_MONO);
  }
  fonts[pixelSize] = font;
  return font;
}

}  // namespace

void StartFontSearch() {
  // Reading fontconfig's configuration and caches is the slowest part of the first text; done while
  // the pictures load, it no longer delays the first frame. The thread calls fontconfig alone (no SDL),
  // and nothing else does until its result is taken.
  if (!searched && !pendingSearch.valid()) pendingSearch = std::async(std::launch::async, FindFontFile);
}

bool RenderGlyph(char32_t codepoint, int pixelSize, Glyph& out) {
  TTF_Font* font = FontAt(pixelSize);
  if (!font) return false;
  int advance = 0;
  if (TTF_GlyphMetrics32(font, static_cast<Uint32>(codepoint), nullptr, nullptr, nullptr, nullptr, &advance) != 0) {
    return false;
  }
  out = Glyph{};
  out.advance = advance;
  if (codepoint == ' ' || codepoint == 0x3000) return true;
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surface = TTF_RenderGlyph32_Solid(font, static_cast<Uint32>(codepoint), white);
  if (!surface) return true;  // nothing to draw, but the pen still moves on
  out.width = surface->w;
  out.height = surface->h;
  out.mask.assign(static_cast<size_t>(surface->w) * surface->h, 0);
  SDL_LockSurface(surface);
  // A solid rendering is 8-bit palettised: index 0 is the background.
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
    for (int x = 0; x < surface->w; ++x) out.mask[static_cast<size_t>(y) * surface->w + x] = row[x] ? 1 : 0;
  }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  return true;
}

int LineHeight(int pixelSize) {
  TTF_Font* font = FontAt(pixelSize);
  return font ? TTF_FontLineSkip(font) : 0;
}

}  // namespace backend
