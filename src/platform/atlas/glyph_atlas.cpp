// glyph_atlas.cpp -- the glyph atlas's bytes: "ZGA1", then for each size its pixel size, line height and
// glyphs, each glyph its code point, advance, width, height and mask bits (rows top to bottom, the
// first pixel in the top bit). Numbers are little-endian.
#include "platform/atlas/glyph_atlas.h"

#include <algorithm>

namespace atlas {
namespace {

constexpr char kMagic[4] = {'Z', 'G', 'A', '1'};
// Far above any text the game draws; a larger number means a damaged atlas.
constexpr int kMaxGlyphSide = 512;
// A glyph's code point, advance, width and height.
constexpr size_t kGlyphHeaderBytes = 10;

void Put16(std::vector<uint8_t>& out, int value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>((value >> shift) & 0xFF));
}

int U16(const uint8_t* at) { return at[0] | (at[1] << 8); }

int S16(const uint8_t* at) {
  const int value = U16(at);
  return value >= 0x8000 ? value - 0x10000 : value;
}

uint32_t U32(const uint8_t* at) {
  uint32_t value = 0;
  for (int k = 0; k < 4; ++k) value |= static_cast<uint32_t>(at[k]) << (8 * k);
  return value;
}

size_t MaskBytes(int width, int height) { return (static_cast<size_t>(width) * height + 7) / 8; }

}  // namespace

std::vector<uint8_t> Encode(const Atlas& atlas) {
  std::vector<uint8_t> out(kMagic, kMagic + 4);
  Put16(out, static_cast<int>(atlas.size()));
  for (const auto& [size, table] : atlas) {
    Put16(out, size);
    Put16(out, table.lineHeight);
    Put16(out, static_cast<int>(table.glyphs.size()));
    for (const auto& [codepoint, glyph] : table.glyphs) {
      Put32(out, codepoint);
      Put16(out, glyph.advance);
      Put16(out, glyph.width);
      Put16(out, glyph.height);
      const size_t pixels = static_cast<size_t>(glyph.width) * glyph.height;
      std::vector<uint8_t> bits(MaskBytes(glyph.width, glyph.height), 0);
      for (size_t i = 0; i < pixels; ++i) {
        if (glyph.mask[i]) bits[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
      }
      out.insert(out.end(), bits.begin(), bits.end());
    }
  }
  return out;
}

bool Index::Open(const uint8_t* bytes, size_t size, std::string& why) {
  bytes_ = nullptr;
  tables_.clear();
  if (size < 6 || !std::equal(kMagic, kMagic + 4, bytes)) {
    why = "not a glyph atlas";
    return false;
  }
  std::vector<Table> tables(static_cast<size_t>(U16(bytes + 4)));
  size_t at = 6;
  const auto has = [&](size_t n) { return size - at >= n; };
  for (Table& table : tables) {
    if (!has(6)) {
      why = "cut short";
      return false;
    }
    table.pixelSize = U16(bytes + at);
    table.lineHeight = U16(bytes + at + 2);
    table.entries.resize(static_cast<size_t>(U16(bytes + at + 4)));
    at += 6;
    for (Entry& entry : table.entries) {
      if (!has(kGlyphHeaderBytes)) {
        why = "cut short";
        return false;
      }
      entry.codepoint = U32(bytes + at);
      entry.at = at + 4;
      const int width = U16(bytes + at + 6);
      const int height = U16(bytes + at + 8);
      if (width > kMaxGlyphSide || height > kMaxGlyphSide) {
        why = "a glyph larger than any text";
        return false;
      }
      at += kGlyphHeaderBytes;
      if (!has(MaskBytes(width, height))) {
        why = "cut short";
        return false;
      }
      at += MaskBytes(width, height);
    }
    std::stable_sort(table.entries.begin(), table.entries.end());
  }
  if (at != size) {
    why = "bytes after the last glyph";
    return false;
  }
  std::stable_sort(tables.begin(), tables.end(),
                   [](const Table& a, const Table& b) { return a.pixelSize < b.pixelSize; });
  bytes_ = bytes;
  tables_ = std::move(tables);
  return true;
}

std::vector<int> Index::Sizes() const {
  std::vector<int> sizes;
  for (const Table& table : tables_) sizes.push_back(table.pixelSize);
  return sizes;
}

const Index::Table* Index::TableOf(int pixelSize) const {
  for (const Table& table : tables_) {
    if (table.pixelSize == pixelSize) return &table;
  }
  return nullptr;
}

std::vector<char32_t> Index::Characters(int pixelSize) const {
  std::vector<char32_t> characters;
  if (const Table* table = TableOf(pixelSize)) {
    for (const Entry& entry : table->entries) characters.push_back(entry.codepoint);
  }
  return characters;
}

int Index::LineHeight(int pixelSize) const {
  const Table* table = TableOf(pixelSize);
  return table ? table->lineHeight : 0;
}

bool Index::Find(int pixelSize, char32_t codepoint, backend::Glyph& out) const {
  const Table* table = TableOf(pixelSize);
  if (!table) return false;
  const auto entry = std::lower_bound(table->entries.begin(), table->entries.end(), Entry{codepoint, 0});
  if (entry == table->entries.end() || entry->codepoint != codepoint) return false;
  const uint8_t* at = bytes_ + entry->at;
  out.advance = S16(at);
  out.width = U16(at + 2);
  out.height = U16(at + 4);
  const uint8_t* bits = at + 6;
  const size_t pixels = static_cast<size_t>(out.width) * out.height;
  out.mask.assign(pixels, 0);
  for (size_t i = 0; i < pixels; ++i) out.mask[i] = (bits[i / 8] >> (7 - i % 8)) & 1;
  return true;
}

bool Decode(const std::vector<uint8_t>& bytes, Atlas& atlas, std::string& why) {
  atlas.clear();
  Index index;
  if (!index.Open(bytes.data(), bytes.size(), why)) return false;
  for (int size : index.Sizes()) {
    SizeTable& table = atlas[size];
    table.lineHeight = index.LineHeight(size);
    for (char32_t c : index.Characters(size)) index.Find(size, c, table.glyphs[c]);
  }
  return true;
}

}  // namespace atlas
