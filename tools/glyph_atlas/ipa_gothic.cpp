// ipa_gothic.cpp -- IPAGothic through fontconfig and SDL2_ttf, at any pixel size.
#include "ipa_gothic.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <map>
#include <utility>

#include "platform/files.h"

namespace ipa_gothic {
namespace {

constexpr const char* kFamily = "IPAGothic";

std::string fontPath;
std::map<std::pair<int, Weight>, TTF_Font*> fonts;

bool IsIpaGothic(FcPattern* match) {
  FcChar8* family = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    if (std::string(reinterpret_cast<const char*>(family)) == kFamily) return true;
  }
  return false;
}

// The font file of IPAGothic; empty when fontconfig knows no such font (it would offer another).
std::string FindFontFile() {
  std::string path;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kFamily));
  if (!pattern) return path;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return path;
  FcChar8* file = nullptr;
  if (IsIpaGothic(match) && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    path = reinterpret_cast<const char*>(file);
  }
  FcPatternDestroy(match);
  return path;
}

TTF_Font* FontAt(int pixelSize, Weight weight) {
  auto it = fonts.find({pixelSize, weight});
  if (it != fonts.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(fontPath.c_str(), pixelSize);
  if (font) {
    TTF_SetFontStyle(font, weight == Weight::kBold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontHinting(font, TTF_HINTING_MONO);
  }
  fonts[{pixelSize, weight}] = font;
  return font;
}

}  // namespace

bool Open(std::string& why) {
  if (!FcInit()) {
    why = "fontconfig cannot start";
    return false;
  }
  fontPath = FindFontFile();
  if (fontPath.empty()) {
    why = "no IPAGothic (install fonts-ipafont-gothic)";
    return false;
  }
  // The font is read like every other file: a folder or a pipe where fontconfig points is refused.
  std::FILE* file = files::OpenToRead(fontPath, why);
  if (!file) {
    why = fontPath + ": " + why;
    return false;
  }
  std::fclose(file);
  if (TTF_Init() != 0) {
    why = std::string("SDL2_ttf cannot start: ") + TTF_GetError();
    return false;
  }
  return true;
}

int LineHeight(int pixelSize) {
  TTF_Font* font = FontAt(pixelSize, Weight::kBold);
  return font ? TTF_FontLineSkip(font) : 0;
}

bool Render(char32_t codepoint, int pixelSize, Weight weight, backend::Glyph& out) {
  TTF_Font* font = FontAt(pixelSize, weight);
  const auto c = static_cast<Uint32>(codepoint);
  int advance = 0;
  if (!font || !TTF_GlyphIsProvided32(font, c) ||
      TTF_GlyphMetrics32(font, c, nullptr, nullptr, nullptr, nullptr, &advance) != 0) {
    return false;
  }
  out = backend::Glyph{};
  out.advance = advance;
  if (codepoint == ' ' || codepoint == 0x3000) return true;
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surface = TTF_RenderGlyph32_Solid(font, c, white);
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

void Close() {
  for (auto& [sizeAndWeight, font] : fonts) {
    if (font) TTF_CloseFont(font);
  }
  fonts.clear();
  if (TTF_WasInit()) TTF_Quit();
  FcFini();
}

}  // namespace ipa_gothic
