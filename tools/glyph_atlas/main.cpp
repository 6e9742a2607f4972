// main.cpp -- zorb-glyph-atlas: renders every character the game can draw, at every size it draws texts,
// from IPAGothic into the glyph atlas that every program of the game is built with.
//
//   zorb-glyph-atlas OUT          writes the atlas to OUT
//   zorb-glyph-atlas --check FILE exits 1 when FILE is not what this machine's font makes
#include <cstdio>
#include <cstring>
#include <string>

#include "ipa_gothic.h"
#include "platform/atlas/glyph_atlas.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace {

// The sizes the screens set before drawing: play and dot count, title, result screens.
constexpr int kSizes[] = {18, 25, 35};

// Every character the atlas holds, at each size: the one place that decides what the game can draw. A
// character left out is drawn as a box.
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

bool Render(atlas::Atlas& out) {
  for (int size : kSizes) {
    atlas::SizeTable& table = out[size];
    table.lineHeight = ipa_gothic::LineHeight(size);
    if (table.lineHeight == 0) {
      messages::Say("the font cannot be opened at size " + std::to_string(size));
      return false;
    }
    for (char32_t c : Characters()) {
      if (!ipa_gothic::Render(c, size, table.glyphs[c])) {
        messages::Say(messages::Formatted("the font has no U+%04X", static_cast<unsigned>(c)));
        return false;
      }
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  files::OpenClosedStandardStreams();
  messages::SetProgram("zorb-glyph-atlas");
  const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
  if (argc != 2 && !check) {
    std::fputs("usage: zorb-glyph-atlas OUT | --check FILE\n", stderr);
    return 2;
  }
  std::string why;
  if (!ipa_gothic::Open(why)) {
    messages::Say(why);
    return 2;
  }
  atlas::Atlas glyphs;
  const bool rendered = Render(glyphs);
  ipa_gothic::Close();
  if (!rendered) return 2;
  const std::vector<uint8_t> made = atlas::Encode(glyphs);
  if (check) {
    std::vector<uint8_t> committed;
    if (!files::ReadWhole(argv[2], made.size() + 1, committed, why)) {
      messages::Say(std::string(argv[2]) + ": " + why);
      return 1;
    }
    if (committed == made) return 0;
    messages::Say(std::string(argv[2]) +
                  " is not what this machine's font makes; if the font or the list of characters changed on "
                  "purpose, rebuild it: cmake --build build --target regenerate-glyph-atlas");
    return 1;
  }
  return files::WriteWhole(argv[1], made.data(), made.size()) ? 0 : 2;
}
