// main.cpp -- zorb-glyph-atlas: renders every character the game draws, at every size it draws them,
// with the desktop's font and renderer, into a glyph atlas for the browser build.
//
//   zorb-glyph-atlas OUT          writes the atlas to OUT
//   zorb-glyph-atlas --check FILE exits 1 when FILE is not what this machine's font makes
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/atlas/glyph_atlas.h"
#include "platform/backend.h"
#include "platform/files.h"

namespace {

// The sizes the screens set before drawing: play and dot count, title, result screens.
constexpr int kSizes[] = {18, 25, 35};
// Beyond printable ASCII, the characters of the game's own texts.
constexpr char32_t kJapanese[] = U"現在点縦座標横レベルキースペースで決定→";

bool Render(atlas::Atlas& out) {
  for (int size : kSizes) {
    atlas::SizeTable& table = out[size];
    table.lineHeight = backend::LineHeight(size);
    if (table.lineHeight == 0) return false;
    std::u32string characters;
    for (char32_t c = 0x20; c < 0x7F; ++c) characters += c;
    characters += kJapanese;
    for (char32_t c : characters) {
      backend::Glyph glyph;
      if (!backend::RenderGlyph(c, size, glyph)) {
        std::fprintf(stderr, "zorb-glyph-atlas: the font has no U+%04X\n", static_cast<unsigned>(c));
        return false;
      }
      for (uint8_t& bit : glyph.mask) bit = bit ? 1 : 0;
      table.glyphs[c] = glyph;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
  if (argc != 2 && !check) {
    std::fputs("usage: zorb-glyph-atlas OUT | --check FILE\n", stderr);
    return 2;
  }
  atlas::Atlas glyphs;
  if (!Render(glyphs)) {
    std::fputs("zorb-glyph-atlas: no usable Japanese font (install fonts-ipafont-gothic)\n", stderr);
    return 2;
  }
  const std::vector<uint8_t> made = atlas::Encode(glyphs);
  if (check) {
    std::vector<uint8_t> committed;
    std::string why;
    if (!files::ReadWhole(argv[2], made.size() + 1, committed, why)) {
      std::fprintf(stderr, "zorb-glyph-atlas: %s: %s\n", argv[2], why.c_str());
      return 1;
    }
    if (committed == made) return 0;
    std::fprintf(stderr,
                 "zorb-glyph-atlas: %s is not what this machine's font makes; if the font changed on purpose,\n"
                 "rebuild it: cmake --build build --target regenerate-glyph-atlas\n",
                 argv[2]);
    return 1;
  }
  return files::WriteWhole("zorb-glyph-atlas", argv[1], made.data(), made.size()) ? 0 : 2;
}
