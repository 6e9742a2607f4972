// atlas_contents.cpp -- the glyph atlas's sizes and characters, and the weight each is drawn in.
#include "atlas_contents.h"

#include "half_width_bold.h"
#include "ipa_gothic.h"

namespace atlas_contents {

const std::vector<int>& Sizes() {
  static const std::vector<int> sizes = {18, 25, 35};
  return sizes;
}

std::u32string Characters() {
  std::u32string list;
  const auto range = [&](char32_t first, char32_t last) {
    for (char32_t c = first; c <= last; ++c) list += c;
  };
  range(0x20, 0x7E);               // printable ASCII
  range(0x3041, 0x3096);           // hiragana
  range(0x309B, 0x309F);           // their marks (the combining U+3099 and U+309A have no cell of their own)
  range(0x30A0, 0x30FF);           // katakana
  list += U"\u3000、。「」";       // the ideographic space and a Japanese sentence's punctuation
  list += U"現在点縦座標横決定→";  // the game's own kanji, and the dot-count screen's arrow
  list += U"今日迷路★";            // the names of the generated mazes, on the title
  return list;
}

bool IsHalfWidth(char32_t codepoint) { return codepoint >= 0x21 && codepoint <= 0x7E; }

bool Render(char32_t codepoint, int pixelSize, backend::Glyph& out) {
  // The full-width glyphs are SDL2_ttf's bold as the game was made with them.
  if (!ipa_gothic::Render(codepoint, pixelSize, ipa_gothic::Weight::kBold, out)) return false;
  if (!IsHalfWidth(codepoint)) return true;
  backend::Glyph regular;
  if (!ipa_gothic::Render(codepoint, pixelSize, ipa_gothic::Weight::kRegular, regular)) return false;
  out = half_width_bold::Embolden(regular, out.advance - regular.advance, out);
  return true;
}

}  // namespace atlas_contents
