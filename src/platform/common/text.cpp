// text.cpp -- SetFontSize, GetColor and DrawFormatString: formatted UTF-8 text (in the language asked for,
// language.cpp) composited from cached glyph masks, so that a frame's texts cost a few small copies and no
// rendering; a character the font lacks shows as a box.
#include <algorithm>
#include <cstdarg>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/atlas/built_in_atlas.h"
#include "platform/backend.h"
#include "platform/common/english_texts.h"
#include "platform/common/frame.h"
#include "platform/common/kit_common.h"
#include "platform/common/kit_state.h"
#include "platform/kit.h"
#include "platform/messages.h"

namespace kit {
namespace {

// What stands for a character the font has no glyph for: the outline of a full-width cell, so that a
// player sees that something is missing, and where.
backend::Glyph MissingGlyphBox(int size) {
  backend::Glyph box;
  const int lineHeight = backend::LineHeight(size);
  box.advance = size;
  box.width = std::max(3, size - 1);
  box.height = std::max(3, (lineHeight > 0 ? lineHeight : size) - 1);
  box.mask.assign(static_cast<size_t>(box.width) * box.height, 0);
  for (int y = 1; y < box.height; ++y) {
    for (int x = 1; x < box.width; ++x) {
      const bool edge = y == 1 || y == box.height - 1 || x == 1 || x == box.width - 1;
      box.mask[static_cast<size_t>(y) * box.width + x] = edge ? 1 : 0;
    }
  }
  return box;
}

const backend::Glyph& GlyphFor(char32_t codepoint, int size) {
  std::unordered_map<uint64_t, backend::Glyph>& glyphs = state.text.glyphs;
  uint64_t key = (static_cast<uint64_t>(size) << 32) | codepoint;
  auto it = glyphs.find(key);
  if (it != glyphs.end()) return it->second;
  backend::Glyph& glyph = glyphs[key];
  if (!backend::RenderGlyph(codepoint, size, glyph)) {
    glyph = MissingGlyphBox(size);
    messages::Say(messages::Kind::kMissingGlyph,
                  messages::Formatted("no glyph for U+%04X: it is drawn as a box, as is every other character "
                                      "without one",
                                      static_cast<unsigned>(codepoint)));
  }
  return glyph;
}

// Rows [first, end) of a glyph whose top-left corner lies at (x, y).
void Composite(const backend::Glyph& glyph, int x, int y, uint32_t color, int first, int end) {
  uint32_t* buffer = BackBufferPixels();
  const int left = std::max(0, -x);
  const int right = std::min(glyph.width, kScreenWidth - x);
  const int top = std::max(0, first - y);
  const int bottom = std::min(glyph.height, end - y);
  for (int row = top; row < bottom; ++row) {
    const uint8_t* mask = &glyph.mask[static_cast<size_t>(row) * glyph.width];
    uint32_t* dest = buffer + static_cast<size_t>(y + row) * kScreenWidth + x;
    for (int col = left; col < right; ++col) {
      if (mask[col]) dest[col] = color;
    }
  }
}

// Calls place(glyph, x, y) for each glyph of the text at the size, with its top-left corner; a line
// break starts a new line one line height down.
template <typename Place>
void LayOut(std::string_view text, int x, int y, int size, Place place) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  int penX = x;
  for (size_t i = 0; i < text.size();) {
    const char32_t codepoint = NextCodepoint(bytes, text.size(), i);
    if (codepoint == '\n') {
      penX = x;
      y += backend::LineHeight(size);
      continue;
    }
    const backend::Glyph& glyph = GlyphFor(codepoint, size);
    place(glyph, penX, y);
    penX += glyph.advance;
  }
}

}  // namespace

char32_t NextCodepoint(const unsigned char* text, size_t length, size_t& i) {
  unsigned char c = text[i++];
  if (c < 0x80) return c;
  int extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t value = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= length || (text[i] & 0xC0) != 0x80) return 0xFFFD;
    value = (value << 6) | (text[i++] & 0x3F);
  }
  return value;
}

void DrawText(int x, int y, uint32_t color, const char* text) {
  const std::string_view bytes(text);
  // The rows the text covers: the calls of a frame are compared by them.
  int top = kScreenHeight, bottom = 0;
  LayOut(bytes, x, y, state.text.fontSize, [&](const backend::Glyph& glyph, int, int glyphY) {
    top = std::min(top, std::max(0, glyphY));
    bottom = std::max(bottom, std::min(kScreenHeight, glyphY + glyph.height));
  });
  if (top >= bottom) return;
  AddDrawCall({.kind = DrawKind::kText,
               .top = top,
               .bottom = bottom,
               .x = x,
               .y = y,
               .color = color & 0xFFFFFF,
               .size = state.text.fontSize},
              bytes);
}

std::vector<std::string> AtlasCharacters(const std::string& text, int size) {
  std::vector<std::string> characters;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    const char32_t codepoint = NextCodepoint(bytes, text.size(), i);
    backend::Glyph glyph;
    const bool held =
        codepoint >= 0x20 && codepoint != 0x7F && codepoint != 0xFFFD && atlas::BuiltInGlyph(codepoint, size, glyph);
    characters.push_back(held ? text.substr(start, i - start) : "?");
  }
  return characters;
}

int DrawNote(const std::string& text, int line) {
  constexpr int kNoteSize = 18;  // the game's smallest size, which the atlas holds
  // The picture's width less a margin, in the atlas's half-width cells at that size (10 px).
  constexpr size_t kCellsPerLine = 63;
  const int gameSize = state.text.fontSize;
  state.text.fontSize = kNoteSize;
  // Wrapped after the line's last space, or where the line is full when it has none.
  std::vector<std::vector<std::string>> lines(1);
  const auto cellsOf = [](const std::vector<std::string>& characters) {
    size_t cells = 0;
    for (const std::string& character : characters) cells += character.size() == 1 ? 1 : 2;
    return cells;
  };
  for (const std::string& character : AtlasCharacters(text, kNoteSize)) {
    std::vector<std::string>& last = lines.back();
    last.push_back(character);
    if (cellsOf(last) <= kCellsPerLine) continue;
    auto space = std::find(last.rbegin(), last.rend(), " ");
    std::vector<std::string> next;
    if (space != last.rend() && space != last.rbegin()) {
      next.assign(space.base(), last.end());
      last.erase(space.base() - 1, last.end());
    } else {
      next.push_back(character);
      last.pop_back();
    }
    lines.push_back(std::move(next));
  }
  // Along the top, where no screen of the game draws a text of its own.
  for (const std::vector<std::string>& characters : lines) {
    std::string shown;
    for (const std::string& character : characters) shown += character;
    const int y = 4 + line++ * backend::LineHeight(kNoteSize);
    DrawText(5, y + 1, 0x000000, shown.c_str());
    DrawText(4, y, 0xFFFFFF, shown.c_str());
  }
  state.text.fontSize = gameSize;
  return line;
}

void DrawTextRows(const DrawCall& call, std::string_view text, int first, int end) {
  LayOut(text, call.x, call.y, call.size, [&](const backend::Glyph& glyph, int glyphX, int glyphY) {
    Composite(glyph, glyphX, glyphY, call.color, first, end);
  });
}

}  // namespace kit

int SetFontSize(int size) {
  if (size < 1 || size > 256) return -1;
  kit::state.text.fontSize = size;
  return 0;
}

unsigned int GetColor(int red, int green, int blue) {
  return (static_cast<unsigned>(red & 0xFF) << 16) | (static_cast<unsigned>(green & 0xFF) << 8) |
         static_cast<unsigned>(blue & 0xFF);
}

int DrawFormatString(int x, int y, unsigned int color, const char* format, ...) {
  kit::EndPollStreak();
  if (!format) return -1;
  va_list args;
  va_start(args, format);
  const std::string text = kit::TextToDraw(format, args);
  va_end(args);
  kit::DrawText(x, y, color, text.c_str());
  return 0;
}
