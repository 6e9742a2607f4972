// ttf_library.cpp -- finds SDL2_ttf's and fontconfig's functions at run time.
#include "platform/ttf/ttf_library.h"

#include "platform/system/run_time_library.h"

namespace backend {

using run_time_library::FileOf;
using run_time_library::Find;

bool LoadTtfLibrary(TtfLibrary& ttf, std::string& why) {
  void* library =
      run_time_library::Open({"libSDL2_ttf-2.0.so.0", "libSDL2_ttf-2.0.so", "libSDL2_ttf.so"}, "SDL2_ttf", why);
  if (!library) return false;
  const char* n = "SDL2_ttf";
  if (!(Find(library, n, "TTF_Init", ttf.Init, why) && Find(library, n, "TTF_WasInit", ttf.WasInit, why) &&
        Find(library, n, "TTF_Quit", ttf.Quit, why) && Find(library, n, "TTF_OpenFont", ttf.OpenFont, why) &&
        Find(library, n, "TTF_CloseFont", ttf.CloseFont, why) &&
        Find(library, n, "TTF_SetFontStyle", ttf.SetFontStyle, why) &&
        Find(library, n, "TTF_SetFontHinting", ttf.SetFontHinting, why) &&
        Find(library, n, "TTF_GlyphMetrics32", ttf.GlyphMetrics32, why) &&
        Find(library, n, "TTF_RenderGlyph32_Solid", ttf.RenderGlyph32_Solid, why) &&
        Find(library, n, "TTF_FontLineSkip", ttf.FontLineSkip, why) &&
        Find(library, n, "SDL_LockSurface", ttf.LockSurface, why) &&
        Find(library, n, "SDL_UnlockSurface", ttf.UnlockSurface, why) &&
        Find(library, n, "SDL_FreeSurface", ttf.FreeSurface, why))) {
    return false;
  }
  // A handle's lookup covers the libraries it brought in: FreeType is found through SDL2_ttf's.
  ttf.files = {FileOf(reinterpret_cast<void*>(ttf.Init)),
               FileOf(run_time_library::Symbol(library, "FT_Init_FreeType"))};
  return true;
}

bool LoadFontconfigLibrary(FontconfigLibrary& fc, std::string& why) {
  void* library = run_time_library::Open({"libfontconfig.so.1", "libfontconfig.so"}, "fontconfig", why);
  if (!library) return false;
  const char* n = "fontconfig";
  if (!(Find(library, n, "FcInit", fc.Init, why) && Find(library, n, "FcFini", fc.Fini, why) &&
        Find(library, n, "FcNameParse", fc.NameParse, why) &&
        Find(library, n, "FcConfigSubstitute", fc.ConfigSubstitute, why) &&
        Find(library, n, "FcDefaultSubstitute", fc.DefaultSubstitute, why) &&
        Find(library, n, "FcFontMatch", fc.FontMatch, why) &&
        Find(library, n, "FcPatternDestroy", fc.PatternDestroy, why) &&
        Find(library, n, "FcPatternGetString", fc.PatternGetString, why) &&
        Find(library, n, "FcPatternGetCharSet", fc.PatternGetCharSet, why) &&
        Find(library, n, "FcCharSetHasChar", fc.CharSetHasChar, why) &&
        Find(library, n, "FcConfigGetConfigFiles", fc.ConfigGetConfigFiles, why) &&
        Find(library, n, "FcConfigGetCacheDirs", fc.ConfigGetCacheDirs, why) &&
        Find(library, n, "FcStrListNext", fc.StrListNext, why) &&
        Find(library, n, "FcStrListDone", fc.StrListDone, why))) {
    return false;
  }
  fc.file = FileOf(reinterpret_cast<void*>(fc.Init));
  return true;
}

}  // namespace backend
