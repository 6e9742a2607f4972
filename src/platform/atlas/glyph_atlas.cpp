// glyph_atlas.cpp -- the glyph atlas file: "ZGA1", then for each size its pixel size, line height and
// glyphs, each glyph its code point, advance, width, height and mask bits (rows top to bottom, the
// first pixel in the top bit). Numbers are little-endian.
#include "platform/atlas/glyph_atlas.h"

#include <algorithm>

namespace atlas {
namespace {

constexpr char kMagic[4] = {'Z', 'G', 'A', '1'};
// Far above any text the game draws; a larger number means a damaged file.
constexpr int kMaxGlyphSide = 512;

void Put16(std::vector<uint8_t>& out, int value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>((value >> shift) & 0xFF));
}

class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  bool Has(size_t n) const { return bytes_.size() - at_ >= n; }
  int U16() {
    int value = bytes_[at_] | (bytes_[at_ + 1] << 8);
    at_ += 2;
    return value;
  }
  int S16() {
    int value = U16();
    return value >= 0x8000 ? value - 0x10000 : value;
  }
  uint32_t U32() {
    uint32_t value = 0;
    for (int k = 0; k < 4; ++k) value |= static_cast<uint32_t>(bytes_[at_ + k]) << (8 * k);
    at_ += 4;
    return value;
  }
  uint8_t Byte() { return bytes_[at_++]; }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t at_ = 0;
};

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
      std::vector<uint8_t> bits((pixels + 7) / 8, 0);
      for (size_t i = 0; i < pixels; ++i) {
        if (glyph.mask[i]) bits[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
      }
      out.insert(out.end(), bits.begin(), bits.end());
    }
  }
  return out;
}

bool Decode(const std::vector<uint8_t>& bytes, Atlas& atlas, std::string& why) {
  atlas.clear();
  Reader in(bytes);
  if (!in.Has(6) || !std::equal(kMagic, kMagic + 4, bytes.begin())) {
    why = "not a glyph atlas";
    return false;
  }
  for (int k = 0; k < 4; ++k) in.Byte();
  const int sizes = in.U16();
  for (int s = 0; s < sizes; ++s) {
    if (!in.Has(6)) break;
    const int size = in.U16();
    SizeTable& table = atlas[size];
    table.lineHeight = in.U16();
    const int count = in.U16();
    for (int g = 0; g < count; ++g) {
      if (!in.Has(10)) {
        why = "cut short";
        return false;
      }
      const char32_t codepoint = in.U32();
      backend::Glyph glyph;
      glyph.advance = in.S16();
      glyph.width = in.U16();
      glyph.height = in.U16();
      if (glyph.width > kMaxGlyphSide || glyph.height > kMaxGlyphSide) {
        why = "a glyph larger than any text";
        return false;
      }
      const size_t pixels = static_cast<size_t>(glyph.width) * glyph.height;
      if (!in.Has((pixels + 7) / 8)) {
        why = "cut short";
        return false;
      }
      glyph.mask.assign(pixels, 0);
      uint8_t byte = 0;
      for (size_t i = 0; i < pixels; ++i) {
        if (i % 8 == 0) byte = in.Byte();
        glyph.mask[i] = (byte >> (7 - i % 8)) & 1;
      }
      table.glyphs[codepoint] = std::move(glyph);
    }
  }
  if (static_cast<int>(atlas.size()) != sizes || !in.AtEnd()) {
    why = in.AtEnd() ? "cut short" : "bytes after the last glyph";
    return false;
  }
  return true;
}

}  // namespace atlas
