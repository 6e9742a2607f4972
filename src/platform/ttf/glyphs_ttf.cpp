// glyphs_ttf.cpp -- the default font for the X11 and headless backends: a Japanese gothic found
// through fontconfig, drawn by SDL_ttf in bold without anti-aliasing; with the glyph cache on, the
// glyphs of earlier runs come from it and the renderer is loaded only for a glyph it lacks.
#include "platform/ttf/glyphs_ttf.h"

#include <cstdio>
#include <cstdlib>
#include <future>
#include <map>
#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/system/xdg_folders.h"
#include "platform/ttf/glyph_cache.h"
#include "platform/ttf/ttf_library.h"

namespace backend {
namespace {

// A character every font that can show the game's texts has: katakana "zo".
constexpr FcChar32 kProbeCharacter = 0x30BE;

// What fontconfig found, and what it read to find it (the glyph cache's witnesses).
struct FontChoice {
  std::string path;
  std::vector<std::string> consulted;
};

FontconfigLibrary fc;
TtfLibrary ttf;
bool searched = false;
std::string fontPath;
// The search started early on a thread of its own; its result is taken at the first text.
std::future<FontChoice> pendingSearch;
std::map<int, TTF_Font*> fonts;

std::string cacheFile;  // empty: no glyph cache
bool cacheValid = false;
bool cacheDirty = false;
glyph_cache::Cache cache;
std::vector<std::string> fontconfigConsulted;

void AddStrings(FcStrList* list, std::vector<std::string>& into) {
  if (!list) return;
  while (FcChar8* s = fc.StrListNext(list)) into.push_back(reinterpret_cast<const char*>(s));
  fc.StrListDone(list);
}

// Looks for a fixed-pitch Japanese gothic, preferring IPAGothic; an empty path when none can show
// Japanese. Loads fontconfig first; runs on the search thread or, without one, on the first text's.
FontChoice FindFontFile() {
  FontChoice choice;
  std::string why;
  if (!LoadFontconfigLibrary(fc, why) || !fc.Init()) return choice;
  const char* patterns[] = {"IPAGothic:lang=ja", "monospace:lang=ja:spacing=mono", "sans-serif:lang=ja"};
  for (const char* text : patterns) {
    FcPattern* pattern = fc.NameParse(reinterpret_cast<const FcChar8*>(text));
    if (!pattern) continue;
    fc.ConfigSubstitute(nullptr, pattern, FcMatchPattern);
    fc.DefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = fc.FontMatch(nullptr, pattern, &result);
    fc.PatternDestroy(pattern);
    if (!match) continue;
    FcChar8* file = nullptr;
    FcCharSet* charset = nullptr;
    if (fc.PatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        fc.PatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch &&
        fc.CharSetHasChar(charset, kProbeCharacter)) {
      choice.path = reinterpret_cast<const char*>(file);
    }
    fc.PatternDestroy(match);
    if (!choice.path.empty()) break;
  }
  // Another font installed or configured changes these, and with them which font a search would find:
  // the configuration files and their folders (a file added to conf.d), fontconfig's caches (written
  // anew when the fonts change), and the user's own configuration and font folders, even while absent.
  choice.consulted.push_back(fc.file);
  std::vector<std::string> configFiles;
  AddStrings(fc.ConfigGetConfigFiles(nullptr), configFiles);
  for (const std::string& path : configFiles) {
    choice.consulted.push_back(path);
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) choice.consulted.push_back(path.substr(0, slash));
  }
  AddStrings(fc.ConfigGetCacheDirs(nullptr), choice.consulted);
  if (const std::string configHome = xdg::ConfigHome(); !configHome.empty()) {
    choice.consulted.push_back(configHome + "/fontconfig");
  }
  if (const std::string dataHome = xdg::DataHome(); !dataHome.empty()) choice.consulted.push_back(dataHome + "/fonts");
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    choice.consulted.push_back(std::string(home) + "/.fonts");
    choice.consulted.push_back(std::string(home) + "/.fonts.conf");
  }
  return choice;
}

// The fonts stay open for the whole run. Closing them at exit is tidy, and keeps leak checkers from
// reporting what is no leak; the glyphs rendered in this run go to the cache first.
void CloseFonts() {
  SaveGlyphCache();
  for (auto& [size, font] : fonts) {
    if (font) ttf.CloseFont(font);
  }
  fonts.clear();
  if (ttf.WasInit && ttf.WasInit()) ttf.Quit();
  if (fc.Fini) fc.Fini();
}

TTF_Font* FontAt(int pixelSize) {
  if (!searched) {
    searched = true;
    std::atexit(CloseFonts);
    std::string found;
    if (cacheValid) {
      found = cache.fontPath;  // what fontconfig found when the cache was made, and nothing has changed since
    } else {
      FontChoice choice = pendingSearch.valid() ? pendingSearch.get() : FindFontFile();
      found = choice.path;
      fontconfigConsulted = std::move(choice.consulted);
    }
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
    if (!found.empty() && !LoadTtfLibrary(ttf, why)) {
      std::fprintf(stderr, "zorb: cannot draw texts: %s\n", why.c_str());
      found.clear();
    }
    if (!found.empty() && (ttf.WasInit() || ttf.Init() == 0)) fontPath = found;
  }
  if (fontPath.empty()) return nullptr;
  auto it = fonts.find(pixelSize);
  if (it != fonts.end()) return it->second;
  TTF_Font* font = ttf.OpenFont(fontPath.c_str(), pixelSize);
  if (font) {
    ttf.SetFontStyle(font, TTF_STYLE_BOLD);
    ttf.SetFontHinting(font, TTF_HINTING_MONO);
  }
  fonts[pixelSize] = font;
  return font;
}

bool RenderWithFont(char32_t codepoint, int pixelSize, Glyph& out) {
  TTF_Font* font = FontAt(pixelSize);
  if (!font) return false;
  int advance = 0;
  if (ttf.GlyphMetrics32(font, static_cast<Uint32>(codepoint), nullptr, nullptr, nullptr, nullptr, &advance) != 0) {
    return false;
  }
  out = Glyph{};
  out.advance = advance;
  if (codepoint == ' ' || codepoint == 0x3000) return true;
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surface = ttf.RenderGlyph32_Solid(font, static_cast<Uint32>(codepoint), white);
  if (!surface) return true;  // nothing to draw, but the pen still moves on
  out.width = surface->w;
  out.height = surface->h;
  out.mask.assign(static_cast<size_t>(surface->w) * surface->h, 0);
  ttf.LockSurface(surface);
  // A solid rendering is 8-bit palettised: index 0 is the background.
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
    for (int x = 0; x < surface->w; ++x) out.mask[static_cast<size_t>(y) * surface->w + x] = row[x] ? 1 : 0;
  }
  ttf.UnlockSurface(surface);
  ttf.FreeSurface(surface);
  return true;
}

}  // namespace

void UseGlyphCache(const std::string& file) {
  if (searched || !cacheFile.empty() || file.empty()) return;
  cacheFile = file;
  cacheValid = glyph_cache::Load(file, cache);
  // A cache that was not usable is made again from this run's glyphs.
  cacheDirty = !cacheValid;
}

void SaveGlyphCache() {
  if (cacheFile.empty() || !cacheDirty || fontPath.empty()) return;
  // A cache that was usable keeps its witnesses (all seen unchanged at the start); a new one has
  // what this run's search consulted, the font, and the renderer.
  if (!cacheValid) cache.witnesses.clear();
  cache.fontPath = fontPath;
  std::vector<std::string> paths = fontconfigConsulted;
  paths.push_back(fontPath);
  paths.insert(paths.end(), ttf.files.begin(), ttf.files.end());
  for (const std::string& path : paths) {
    if (path.empty()) continue;
    bool seen = false;
    for (const glyph_cache::Witness& w : cache.witnesses) seen = seen || w.path == path;
    if (!seen) cache.witnesses.push_back(glyph_cache::Observe(path));
  }
  if (glyph_cache::Save(cacheFile, cache)) cacheDirty = false;
}

void StartFontSearch() {
  // Reading fontconfig's configuration and caches is the slowest part of the first text; done while
  // the pictures load, it no longer delays the first frame. The thread calls fontconfig alone (no SDL),
  // and nothing else does until its result is taken. A usable glyph cache already knows the font.
  if (!searched && !cacheValid && !pendingSearch.valid()) {
    pendingSearch = std::async(std::launch::async, FindFontFile);
  }
}

bool RenderGlyph(char32_t codepoint, int pixelSize, Glyph& out) {
  if (cacheValid) {
    auto it = cache.glyphs.find({pixelSize, codepoint});
    if (it != cache.glyphs.end()) {
      out = it->second;
      return true;
    }
  }
  if (!RenderWithFont(codepoint, pixelSize, out)) return false;
  if (!cacheFile.empty()) {
    cache.glyphs[{pixelSize, codepoint}] = out;
    // A number's digits change from game to game (the score): with all of them cached while the renderer
    // is loaded anyway, a later score never loads it again.
    for (const char32_t digit : std::u32string_view(U"0123456789-")) {
      Glyph glyph;
      if (!cache.glyphs.contains({pixelSize, digit}) && RenderWithFont(digit, pixelSize, glyph)) {
        cache.glyphs[{pixelSize, digit}] = glyph;
      }
    }
    cacheDirty = true;
  }
  return true;
}

int LineHeight(int pixelSize) {
  if (cacheValid) {
    auto it = cache.lineHeights.find(pixelSize);
    if (it != cache.lineHeights.end()) return it->second;
  }
  TTF_Font* font = FontAt(pixelSize);
  const int height = font ? ttf.FontLineSkip(font) : 0;
  if (font && !cacheFile.empty()) {
    cache.lineHeights[pixelSize] = height;
    cacheDirty = true;
  }
  return height;
}

}  // namespace backend
