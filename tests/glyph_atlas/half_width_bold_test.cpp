// half_width_bold_test.cpp -- the bold of a half-width glyph on small masks: strokes widen, the gaps between
// them stay open, and a dot stays a dot.
#include "half_width_bold.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Rows of '#' and '.', all as wide.
backend::Glyph Drawn(const std::vector<std::string>& rows, int advance) {
  backend::Glyph glyph;
  // The first row sets the width for the whole glyph, so there must be at least one row, and a row
  // of another length would shift the pixels of those after it.
  glyph.width = static_cast<int>(rows[0].size());
  glyph.height = static_cast<int>(rows.size());
  glyph.advance = advance;
  for (const std::string& row : rows) {
    for (char c : row) glyph.mask.push_back(c == '#' ? 1 : 0);
  }
  return glyph;
}

// The inverse of Drawn, so that a failed comparison prints pictures. Any nonzero mask byte counts
// as ink, whatever its value.
std::vector<std::string> Rows(const backend::Glyph& glyph) {
  std::vector<std::string> rows;
  for (int y = 0; y < glyph.height; ++y) {
    std::string row;
    for (int x = 0; x < glyph.width; ++x) row += glyph.mask[static_cast<size_t>(y) * glyph.width + x] ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

TEST(HalfWidthBold, WidensStrokesWithoutClosingTheGapsBetweenThem) {
  struct Case {
    const char* what;
    // Columns a stroke may gain on its right; the expected advance grows by as much.
    int smear;
    std::vector<std::string> regular;
    std::vector<std::string> bold;
  };
  // Both drawings of a case have the same size, so strokes grow into blank columns already drawn.
  // In the W's first row, with a smear of 2, the first stroke takes one of the two blank columns
  // after it and leaves one open, while the last stroke has three and takes two.
  const std::vector<Case> cases = {
      {"a lone stroke takes the whole smear", 2, {".##......", ".##......"}, {".####....", ".####...."}},
      {"stems two apart keep one pixel between them (m)",
       2,
       {".##..##..##...", ".##..##..##..."},
       {".###.###.####.", ".###.###.####."}},
      {"stems one apart are not widened into each other", 1, {".#.#.#..", ".#.#.#.."}, {".#.#.##.", ".#.#.##."}},
      {"each row keeps its own gaps (W)", 2, {"##..##...", "#....#..."}, {"###.####.", "###..###."}},
      {"the smear stops at the cell's edge", 3, {"....##", "....##"}, {"....##", "....##"}},
      {"a dash stays as thin as it was", 2, {"......", ".###..", "......"}, {"......", ".#####", "......"}},
      {"a dot grows upward as much as sideways",
       2,
       {"......", "......", "......", ".##...", ".##..."},
       {"......", ".####.", ".####.", ".####.", ".####."}},
      {"a dot stays a blank row below the stroke above it",
       2,
       {".#...", ".#...", ".....", ".....", ".##..", ".##.."},
       {".###.", ".###.", ".....", ".####", ".####", ".####"}},
  };
  for (const Case& c : cases) {
    const backend::Glyph regular = Drawn(c.regular, 8);
    // The advance is set apart from the drawn width: a smear of 2 gives 8 + 2 = 10, even where the
    // rows are 14 wide.
    const backend::Glyph cell = Drawn(c.bold, 8 + c.smear);
    const backend::Glyph bold = half_width_bold::Embolden(regular, c.smear, cell);
    EXPECT_EQ(Rows(bold), c.bold) << c.what;
    EXPECT_EQ(bold.advance, 8 + c.smear) << c.what;
  }
}

}  // namespace
