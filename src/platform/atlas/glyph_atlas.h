// glyph_atlas.h -- ready-made glyph masks at fixed pixel sizes, the game's texts on every platform that has
// no font of the game's own: written by tools/glyph_atlas from the desktop's font and renderer, built into
// each program, and read where it lies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace atlas {

struct SizeTable {
  int lineHeight = 0;
  std::map<char32_t, backend::Glyph> glyphs;
};

// Glyph tables by pixel size.
using Atlas = std::map<int, SizeTable>;

// The file's bytes; masks are stored one bit a pixel, so a glyph reads back with mask values 0 and 1.
std::vector<uint8_t> Encode(const Atlas& atlas);

// An atlas read in place: its whole structure is checked and indexed once, and a glyph's mask is unpacked
// only when it is asked for, so that a program pays for the glyphs it draws and no more.
class Index {
 public:
  // False, with why, when the bytes are not a whole atlas. The bytes must outlive the index.
  bool Open(const uint8_t* bytes, size_t size, std::string& why);
  // The pixel sizes it holds, smallest first.
  std::vector<int> Sizes() const;
  // The characters it holds at the pixel size, in code point order.
  std::vector<char32_t> Characters(int pixelSize) const;
  // 0 when it holds no such size.
  int LineHeight(int pixelSize) const;
  // False when it holds no such size or no glyph for the character at it.
  bool Find(int pixelSize, char32_t codepoint, backend::Glyph& out) const;

 private:
  struct Entry {
    char32_t codepoint = 0;
    size_t at = 0;  // where its advance starts
    bool operator<(const Entry& other) const { return codepoint < other.codepoint; }
  };
  struct Table {
    int pixelSize = 0;
    int lineHeight = 0;
    std::vector<Entry> entries;  // by code point
  };
  const Table* TableOf(int pixelSize) const;

  const uint8_t* bytes_ = nullptr;
  std::vector<Table> tables_;  // by pixel size
};

// The whole atlas with every mask unpacked: for the tool that makes it and for tests. False, with why,
// when the bytes are not a whole atlas.
bool Decode(const std::vector<uint8_t>& bytes, Atlas& atlas, std::string& why);

}  // namespace atlas
