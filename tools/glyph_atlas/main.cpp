// main.cpp -- zorb-glyph-atlas: renders every character the game can draw, at every size it draws texts,
// from IPAGothic into the glyph atlas that every program of the game is built with.
//
//   zorb-glyph-atlas OUT          writes the atlas to OUT
//   zorb-glyph-atlas --check FILE exits 1 when FILE is not what this machine's font makes
#include <cstdio>
#include <cstring>
#include <string>

#include "atlas_contents.h"
#include "ipa_gothic.h"
#include "platform/atlas/glyph_atlas.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace {

bool Render(atlas::Atlas& out) {
  for (int size : atlas_contents::Sizes()) {
    atlas::SizeTable& table = out[size];
    table.lineHeight = ipa_gothic::LineHeight(size);
    if (table.lineHeight == 0) {
      messages::Say("the font cannot be opened at size " + std::to_string(size));
      return false;
    }
    for (char32_t c : atlas_contents::Characters()) {
      if (!atlas_contents::Render(c, size, table.glyphs[c])) {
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
