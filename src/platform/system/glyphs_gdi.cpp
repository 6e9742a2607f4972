// glyphs_gdi.cpp -- the default font on Windows: "ＭＳ ゴシック" through GDI at weight 600, fixed pitch,
// without anti-aliasing, each glyph drawn once into a mask. Where MS Gothic cannot be had (Windows
// without its Japanese fonts, Wine) the glyph atlas built into the program draws the texts instead of
// whatever face GDI would put in its place. Used by the Win32 backend and, on Windows, by the headless one.
//
// The pixel size is the font's em height (a negative lfHeight), as with the TrueType rasteriser that made
// the atlas, so that texts take the same room either way. MS Gothic has no internal leading, so with it
// the em height and the cell height are the same.
#include "platform/system/glyphs_gdi.h"

#include <map>
#include <string>

#include "platform/atlas/built_in_atlas.h"
#include "platform/backend.h"
#include "platform/system/windows_api.h"

namespace backend {
namespace {

// MS Gothic by both its names.
const wchar_t* const kFaceNames[] = {L"ＭＳ ゴシック", L"MS Gothic"};
// A character every font that can show the game's texts has: katakana "zo".
constexpr wchar_t kProbeCharacter = 0x30BE;
constexpr int kFaceWeight = 600;

// Everything the glyphs hold: the font, found once, and a canvas to draw each glyph on. Kept for the run.
struct State {
  HDC canvas = nullptr;
  HBITMAP canvasBitmap = nullptr;
  const uint32_t* canvasPixels = nullptr;
  int canvasWidth = 0;
  int canvasHeight = 0;
  bool searched = false;
  std::wstring faceName;  // empty: the atlas draws the texts
  std::map<int, HFONT> fonts;
};
State state;

HFONT CreateGameFont(int pixelSize, const wchar_t* face) {
  LOGFONTW font{};
  font.lfHeight = -pixelSize;
  font.lfWeight = kFaceWeight;
  font.lfCharSet = SHIFTJIS_CHARSET;
  font.lfOutPrecision = OUT_DEFAULT_PRECIS;
  font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  font.lfQuality = NONANTIALIASED_QUALITY;
  font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
  return CreateFontIndirectW(&font);
}

// Whether the font selected into the canvas has a glyph of its own for the character.
bool FontHas(wchar_t character) {
  WORD index = 0xFFFF;
  return GetGlyphIndicesW(state.canvas, &character, 1, &index, GGI_MARK_NONEXISTING_GLYPHS) == 1 && index != 0xFFFF;
}

bool IsOneOfOurFaces(const wchar_t* face) {
  for (const wchar_t* name : kFaceNames) {
    if (lstrcmpiW(face, name) == 0) return true;
  }
  return false;
}

// GDI always gives some font for a name: this takes MS Gothic, by either name, only when GDI really has it.
void FindFace() {
  state.searched = true;
  state.canvas = CreateCompatibleDC(nullptr);
  if (!state.canvas) return;
  for (const wchar_t* name : kFaceNames) {
    HFONT font = CreateGameFont(16, name);
    if (!font) continue;
    HGDIOBJ old = SelectObject(state.canvas, font);
    wchar_t chosen[LF_FACESIZE] = {};
    GetTextFaceW(state.canvas, LF_FACESIZE, chosen);
    const bool found = IsOneOfOurFaces(chosen) && FontHas(kProbeCharacter);
    SelectObject(state.canvas, old);
    DeleteObject(font);
    if (found) {
      state.faceName = name;
      return;
    }
  }
}

// The font at the pixel size, or nullptr when the atlas draws the texts.
HFONT FontAt(int pixelSize) {
  if (!state.searched) FindFace();
  if (state.faceName.empty()) return nullptr;
  auto it = state.fonts.find(pixelSize);
  if (it != state.fonts.end()) return it->second;
  HFONT font = CreateGameFont(pixelSize, state.faceName.c_str());
  state.fonts[pixelSize] = font;
  return font;
}

// A white-on-black drawing surface of at least this size, whose pixels can be read back.
bool EnsureCanvas(int width, int height) {
  if (width <= state.canvasWidth && height <= state.canvasHeight) return true;
  if (state.canvasBitmap) DeleteObject(state.canvasBitmap);
  state.canvasBitmap = nullptr;
  state.canvasWidth = state.canvasHeight = 0;
  void* bits = nullptr;
  state.canvasBitmap = windows_api::CreatePixelBitmap(width, height, bits);
  if (!state.canvasBitmap) return false;
  SelectObject(state.canvas, state.canvasBitmap);
  state.canvasPixels = static_cast<const uint32_t*>(bits);
  state.canvasWidth = width;
  state.canvasHeight = height;
  return true;
}

}  // namespace

bool RenderGlyph(char32_t codepoint, int pixelSize, Glyph& out) {
  HFONT font = FontAt(pixelSize);
  if (!font) return atlas::BuiltInGlyph(codepoint, pixelSize, out);
  SelectObject(state.canvas, font);
  // A character the font lacks is drawn as a box by the kit, as on every platform.
  if (codepoint <= 0xFFFF && !FontHas(static_cast<wchar_t>(codepoint))) return false;
  if (codepoint > 0x10FFFF) codepoint = 0xFFFD;
  wchar_t text[2];
  int length = 1;
  if (codepoint > 0xFFFF) {
    text[0] = static_cast<wchar_t>(0xD800 + ((codepoint - 0x10000) >> 10));
    text[1] = static_cast<wchar_t>(0xDC00 + ((codepoint - 0x10000) & 0x3FF));
    length = 2;
  } else {
    text[0] = static_cast<wchar_t>(codepoint);
  }
  TEXTMETRICW metrics{};
  SIZE extent{};
  if (!GetTextMetricsW(state.canvas, &metrics) || !GetTextExtentPoint32W(state.canvas, text, length, &extent))
    return false;
  out = Glyph{};
  out.advance = extent.cx;
  if (codepoint == ' ' || codepoint == 0x3000) return true;
  // Emboldening and italics may reach past the advance: room for that, trimmed afterwards.
  const int width = extent.cx + metrics.tmOverhang + pixelSize / 4 + 1;
  const int height = metrics.tmHeight;
  if (!EnsureCanvas(width, height)) return true;  // nothing to draw, but the pen still moves on
  RECT all{0, 0, state.canvasWidth, state.canvasHeight};
  FillRect(state.canvas, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetTextColor(state.canvas, RGB(255, 255, 255));
  SetBkMode(state.canvas, TRANSPARENT);
  SetTextAlign(state.canvas, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  TextOutW(state.canvas, 0, 0, text, length);
  GdiFlush();
  int inkWidth = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = inkWidth; x < width; ++x) {
      if (state.canvasPixels[static_cast<size_t>(y) * state.canvasWidth + x] & 0xFFFFFF) inkWidth = x + 1;
    }
  }
  out.width = inkWidth;
  out.height = inkWidth > 0 ? height : 0;
  out.mask.assign(static_cast<size_t>(out.width) * out.height, 0);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      out.mask[static_cast<size_t>(y) * out.width + x] =
          (state.canvasPixels[static_cast<size_t>(y) * state.canvasWidth + x] & 0xFFFFFF) ? 1 : 0;
    }
  }
  return true;
}

int LineHeight(int pixelSize) {
  HFONT font = FontAt(pixelSize);
  if (!font) return atlas::BuiltInLineHeight(pixelSize);
  SelectObject(state.canvas, font);
  TEXTMETRICW metrics{};
  if (!GetTextMetricsW(state.canvas, &metrics)) return 0;
  return metrics.tmHeight + metrics.tmExternalLeading;
}

}  // namespace backend

namespace glyphs_gdi {

bool DrawsWithMsGothic() {
  if (!backend::state.searched) backend::FindFace();
  return !backend::state.faceName.empty();
}

}  // namespace glyphs_gdi
