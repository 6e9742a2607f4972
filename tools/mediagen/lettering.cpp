// lettering.cpp -- our own katakana in 12 x 12 grids ('#' is ink), scaled up with an outline and a drop
// shadow for the big words of the title and result pictures.
#include "lettering.h"

#include <map>
#include <stdexcept>
#include <vector>

namespace mediagen {
namespace {

using Grid = std::vector<std::string>;

// Built once, on the first call, and shared by reference afterwards. DrawLetters reads kGlyphSize
// rows of kGlyphSize characters from a grid without checking its size, so a new glyph must have
// exactly 12 rows of 12. Nothing here rejects a short row the way FromGrid does. Any character
// other than '#' counts as blank.
const std::map<char32_t, Grid>& Glyphs() {
  // clang-format off
  static const std::map<char32_t, Grid> glyphs = {
      {U'ゾ', {".........#.#",
               ".#.......#.#",
               "..#.........",
               "..#....#....",
               "...#...#....",
               ".......#....",
               "......#.....",
               ".....#......",
               "....#.......",
               "..##........",
               "##..........",
               "............"}},
      {U'ル', {"............",
               "...#..#.....",
               "...#..#.....",
               "...#..#.....",
               "...#..#.....",
               "...#..#.....",
               "...#..#...#.",
               "...#..#..#..",
               "..#...#.#...",
               "..#...##....",
               ".#....#.....",
               "............"}},
      {U'ブ', {".........#.#",
               ".........#.#",
               ".########...",
               "........#...",
               "........#...",
               ".......#....",
               ".......#....",
               "......#.....",
               ".....#......",
               "...##.......",
               ".##.........",
               "............"}},
      {U'ゲ', {"...#.....#.#",
               "..#......#.#",
               "..#######...",
               ".#.....#....",
               "#......#....",
               ".......#....",
               "......#.....",
               "......#.....",
               ".....#......",
               "...##.......",
               "..#.........",
               "............"}},
      {U'ー', {"............",
               "............",
               "............",
               "............",
               "............",
               ".##########.",
               "............",
               "............",
               "............",
               "............",
               "............",
               "............"}},
      {U'ム', {"............",
               ".....#......",
               ".....#......",
               "....#.......",
               "....#.......",
               "...#...#....",
               "...#....#...",
               "..#......#..",
               "..#.......#.",
               ".##########.",
               "............",
               "............"}},
      {U'ク', {"....#.......",
               "...#######..",
               "..#......#..",
               ".#.......#..",
               "#........#..",
               ".........#..",
               "........#...",
               ".......#....",
               ".....##.....",
               "...##.......",
               ".##.........",
               "............"}},
      {U'リ', {"............",
               "..#.....#...",
               "..#.....#...",
               "..#.....#...",
               "..#.....#...",
               "..#.....#...",
               "..#.....#...",
               "........#...",
               ".......#....",
               "......#.....",
               "....##......",
               "............"}},
      {U'ア', {"............",
               ".##########.",
               ".........#..",
               "....#...#...",
               "....#..#....",
               "....#.......",
               "....#.......",
               "...#........",
               "...#........",
               "..#.........",
               ".#..........",
               "............"}},
      {U'!', {"............",
               ".....##.....",
               ".....##.....",
               ".....##.....",
               ".....##.....",
               ".....##.....",
               ".....##.....",
               "............",
               ".....##.....",
               ".....##.....",
               "............",
               "............"}},
      {U'オ', {"......#.....",
               "......#.....",
               "......#.....",
               ".##########.",
               ".....##.....",
               "....#.#.....",
               "...#..#.....",
               "..#...#.....",
               ".#....#.....",
               "......#.....",
               "....###.....",
               "............"}},
      {U'バ', {".........#.#",
               ".........#.#",
               "....#.#.....",
               "....#..#....",
               "...#...#....",
               "...#....#...",
               "..#.....#...",
               "..#......#..",
               ".#.......#..",
               ".#........#.",
               "............",
               "............"}},
      {U'ス', {"............",
               ".#######....",
               ".......#....",
               ".......#....",
               "......#.....",
               ".....#......",
               "....#.#.....",
               "...#...#....",
               "..#.....#...",
               ".#.......#..",
               "..........#.",
               "............"}},
      {U'コ', {"............",
               "............",
               ".#########..",
               ".........#..",
               ".........#..",
               ".........#..",
               ".........#..",
               ".........#..",
               ".........#..",
               ".#########..",
               "............",
               "............"}},
      {U'ド', {"...#.....#.#",
               "...#.....#.#",
               "...#........",
               "...#........",
               "...##.......",
               "...#.##.....",
               "...#...##...",
               "...#........",
               "...#........",
               "...#........",
               "...#........",
               "............"}},
      {U'ト', {"...#........",
               "...#........",
               "...#........",
               "...#........",
               "...##.......",
               "...#.##.....",
               "...#...##...",
               "...#........",
               "...#........",
               "...#........",
               "...#........",
               "............"}},
      {U'ッ', {"............",
               "............",
               "............",
               "............",
               ".#..#...#...",
               "..#..#..#...",
               "..#..#..#...",
               ".......#....",
               "......#.....",
               "....##......",
               "............",
               "............"}},
  };
  // clang-format on
  return glyphs;
}

}  // namespace

// Counts cells only: the outline, the bold growth and the shadow reach past this width. The title
// has 6 letters at scale 7, so 6 * 12 * 7 = 504 pixels, and centring it on 640 puts its left edge
// at x = 68.
int LetterWidth(const std::u32string& text, int scale) { return static_cast<int>(text.size()) * kGlyphSize * scale; }

// Works in three steps: the whole text is stamped into a mask, the shadow is painted from that
// mask, then outline and faces go over it. A missing glyph throws during the first step, before
// dest has been touched. Painting goes through Image::Set, so whatever falls outside dest is
// dropped.
void DrawLetters(Image& dest, int x, int y, const std::u32string& text, const LetterStyle& style) {
  const int cell = kGlyphSize * style.scale;
  // The furthest a shadow pixel can lie from its letter's cell: ink grows by bold, the ring by
  // outlineWidth, and the shadow moves both by shadowOffset. The title's style gives 2 + 4 + 5 =
  // 11. With less margin, the shadow would be cut off at the mask's right and bottom edges.
  const int pad = style.bold + style.outlineWidth + style.shadowOffset;
  const int w = LetterWidth(text, style.scale) + 2 * pad;
  const int h = cell + 2 * pad;
  // The letters' ink as a mask, then the outline grown around it and the shadow under both.
  std::vector<uint8_t> ink(static_cast<size_t>(w) * h, 0);
  // Letters stand side by side in one row, without kerning or line breaks; an empty text leaves
  // the mask blank and draws nothing.
  for (size_t i = 0; i < text.size(); ++i) {
    auto it = Glyphs().find(text[i]);
    if (it == Glyphs().end()) throw std::invalid_argument("the lettering has no glyph U+" + std::to_string(text[i]));
    for (int gy = 0; gy < kGlyphSize; ++gy) {
      for (int gx = 0; gx < kGlyphSize; ++gx) {
        if (it->second[gy][gx] != '#') continue;
        // One font pixel becomes a square of scale + 2 * bold: at scale 7 and bold 2, j runs from
        // -2 to 8, which is 11 pixels. Neighbouring squares overlap, closing the gaps at diagonal
        // steps, and setting a mask byte twice does no harm.
        for (int j = -style.bold; j < style.scale + style.bold; ++j) {
          for (int k = -style.bold; k < style.scale + style.bold; ++k) {
            const int px = pad + static_cast<int>(i) * cell + gx * style.scale + k;
            const int py = pad + gy * style.scale + j;
            // This write has no bounds check. It stays inside the mask because pad is at least
            // bold, as long as the outline and shadow sizes are not negative.
            ink[static_cast<size_t>(py) * w + px] = 1;
          }
        }
      }
    }
  }
  // Points outside the mask count as blank, so nearInk may probe past the edges. The range tests
  // must come before the index.
  auto inkAt = [&](int px, int py) {
    return px >= 0 && py >= 0 && px < w && py < h && ink[static_cast<size_t>(py) * w + px];
  };
  // Searches a square of 2 * reach + 1 pixels a side, so diagonal distance counts the same as
  // straight and the ring gets square corners. A reach of 0 tests just the pixel itself.
  auto nearInk = [&](int px, int py, int reach) {
    for (int j = -reach; j <= reach; ++j) {
      for (int k = -reach; k <= reach; ++k) {
        if (inkAt(px + k, py + j)) return true;
      }
    }
    return false;
  };
  // Shifts the mask back by its margin so that (x, y) is the corner of the first letter's cell;
  // outline and bold ink may therefore land left of x and above y.
  const int ox = x - pad;
  const int oy = y - pad;
  // The shadow of the whole text goes down first. Run after the next loop, it would paint over the
  // faces and outlines, including those of the neighbouring letters.
  for (int py = 0; py < h; ++py) {
    for (int px = 0; px < w; ++px) {
      // To move the shape down and right, each pixel looks up and left: with an offset of 5, pixel
      // (30, 30) is shadow if (25, 25) is ink or within the outline's reach of it.
      if (nearInk(px - style.shadowOffset, py - style.shadowOffset, style.outlineWidth)) {
        dest.Set(ox + px, oy + py, style.shadow);
      }
    }
  }
  // Pixels that are neither ink nor ring are left alone, so the shadow or the background shows
  // through.
  for (int py = 0; py < h; ++py) {
    for (int px = 0; px < w; ++px) {
      if (inkAt(px, py)) {
        // Two bands, split at the middle of the font's grid, keep the letters in the palette.
        const bool upper = (py - pad) / style.scale < kGlyphSize / 2;
        // At scale 7 the first 42 pixel rows of the cell take the top colour. Bold rows above the
        // cell do too: -2 / 7 truncates to 0.
        dest.Set(ox + px, oy + py, upper ? style.top : style.bottom);
      } else if (nearInk(px, py, style.outlineWidth)) {
        // Reached for non-ink pixels only, so the ring surrounds the bold strokes without thinning
        // them.
        dest.Set(ox + px, oy + py, style.outline);
      }
    }
  }
}

}  // namespace mediagen
