// half_width_bold.cpp -- widening a half-width glyph's strokes without closing the gaps between them.
#include "half_width_bold.h"

#include <algorithm>
#include <cstdlib>

namespace half_width_bold {
namespace {

struct Mask {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && pixels[static_cast<size_t>(y) * width + x] != 0;
  }
  void Set(int x, int y) {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<size_t>(y) * width + x] = 1;
  }
};

struct Box {
  int left = 0;
  int top = 0;
  int right = 0;   // past the last column
  int bottom = 0;  // past the last row
};

// Each run of ink in a row is carried on rightwards by up to `smear` pixels, stopping one pixel short of the
// next run, so that a row that had two strokes still has two.
void SmearRows(const Mask& regular, int smear, Mask& out) {
  for (int y = 0; y < regular.height; ++y) {
    int nextInk = regular.width + smear + 1;  // past the cell: the last stroke of a row is smeared in full
    for (int x = regular.width - 1; x >= 0; --x) {
      if (!regular.At(x, y)) continue;
      out.Set(x, y);
      if (!regular.At(x + 1, y)) {
        const int reach = std::min(smear, nextInk - x - 2);
        for (int step = 1; step <= reach; ++step) out.Set(x + step, y);
      }
      nextInk = x;
    }
  }
}

// The piece of ink around (x, y), its corners touching; `taken` marks what has been looked at. True when the
// piece fills its box, as a dot does.
bool SolidPiece(const Mask& mask, int x, int y, std::vector<uint8_t>& taken, Box& box) {
  box = {x, y, x + 1, y + 1};
  std::vector<std::pair<int, int>> todo = {{x, y}};
  taken[static_cast<size_t>(y) * mask.width + x] = 1;
  size_t pixels = 0;
  while (!todo.empty()) {
    const auto [px, py] = todo.back();
    todo.pop_back();
    ++pixels;
    box = {std::min(box.left, px), std::min(box.top, py), std::max(box.right, px + 1), std::max(box.bottom, py + 1)};
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = px + dx, ny = py + dy;
        if (!mask.At(nx, ny) || taken[static_cast<size_t>(ny) * mask.width + nx]) continue;
        taken[static_cast<size_t>(ny) * mask.width + nx] = 1;
        todo.push_back({nx, ny});
      }
    }
  }
  return pixels == static_cast<size_t>(box.right - box.left) * (box.bottom - box.top);
}

bool RowIsBlank(const Mask& mask, int y, int left, int right) {
  for (int x = left; x < right; ++x) {
    if (mask.At(x, y)) return false;
  }
  return true;
}

// A dot smeared sideways alone reads as a dash (a full stop as an underscore): it grows upward as well, as
// long as a blank row stays between it and the ink above.
void RaiseDots(const Mask& regular, int smear, Mask& out) {
  std::vector<uint8_t> taken(regular.pixels.size(), 0);
  for (int y = 0; y < regular.height; ++y) {
    for (int x = 0; x < regular.width; ++x) {
      Box dot;
      if (!regular.At(x, y) || taken[static_cast<size_t>(y) * regular.width + x]) continue;
      if (!SolidPiece(regular, x, y, taken, dot)) continue;
      const int width = dot.right - dot.left, height = dot.bottom - dot.top;
      if (width < 2 || height < 2 || std::abs(width - height) > 1) continue;
      int right = dot.right;
      while (out.At(right, dot.top)) ++right;
      for (int grown = 0; grown < smear && dot.top - 1 >= 0; ++grown) {
        if (!RowIsBlank(out, dot.top - 1, dot.left - 1, right + 1) ||
            !RowIsBlank(out, dot.top - 2, dot.left - 1, right + 1)) {
          break;
        }
        --dot.top;
        for (int px = dot.left; px < right; ++px) out.Set(px, dot.top);
      }
    }
  }
}

}  // namespace

backend::Glyph Embolden(const backend::Glyph& regular, int smear, const backend::Glyph& boldCell) {
  backend::Glyph bold = boldCell;
  bold.mask.assign(static_cast<size_t>(bold.width) * bold.height, 0);
  const Mask drawn{regular.width, regular.height, regular.mask};
  Mask out{bold.width, bold.height, {}};
  out.pixels.swap(bold.mask);
  SmearRows(drawn, smear, out);
  RaiseDots(drawn, smear, out);
  out.pixels.swap(bold.mask);
  return bold;
}

}  // namespace half_width_bold
