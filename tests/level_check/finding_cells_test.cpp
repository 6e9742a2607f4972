// finding_cells_test.cpp -- the cells each of the level checker's findings names, for a level maker to look
// at: the cell itself where one is at fault, every cell where several are, none for the file as a whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_check/level_check.h"
#include "level_rows.h"
#include "shell/game_state.h"

namespace {

using level_check::Cell;
using level_rows::Base;
using level_rows::Fill;
using level_rows::FirstRows;
using level_rows::Join;
using level_rows::With;

// Every cell of the rectangle [c0, c1] x [r0, r1], row by row.
std::vector<Cell> Block(int c0, int r0, int c1, int r1) {
  std::vector<Cell> cells;
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) cells.push_back({c, r});
  }
  return cells;
}

level_rows::Rows WithRow(level_rows::Rows rows, int row, const std::string& cells) {
  rows[row] = cells;
  return rows;
}

struct CellsCase {
  const char* name;
  std::string bytes;
  std::string finding;  // the start of the finding's text
  std::vector<Cell> cells;
};

void PrintTo(const CellsCase& c, std::ostream* os) { *os << c.name; }

class FindingCells : public ::testing::TestWithParam<CellsCase> {};

TEST_P(FindingCells, NameTheCellsAtFault) {
  const CellsCase& c = GetParam();
  const level_check::Report report = level_check::CheckLevel(c.bytes);
  std::string texts;
  for (const level_check::Finding& finding : report.findings) {
    texts += finding.text + "\n";
    if (finding.text.rfind(c.finding, 0) == 0) {
      EXPECT_EQ(finding.cells, c.cells) << finding.text;
      return;
    }
  }
  ADD_FAILURE() << "no finding \"" << c.finding << "\" among:\n" << texts;
}

INSTANTIATE_TEST_SUITE_P(
    Findings, FindingCells,
    ::testing::Values(
        CellsCase{"StartCellBlocked", Join(With(Base(), 1, 1, '1')), "error: no passable start cell", {{1, 1}}},
        CellsCase{"StarWalledIn",
                  Join(With(Fill(Base(), 17, 1, 17, 2, '1'), 18, 2, '1')),
                  "error: the star cannot be reached",
                  {{18, 1}}},
        CellsCase{"KeyWalledIn",
                  Join(Fill(Fill(Base(), 2, 11, 2, 13, '1'), 1, 11, 1, 11, '1')),
                  "error: the key cannot be reached",
                  {{1, 12}}},
        CellsCase{"KeyWallsWithoutKey",
                  Join(With(Base(), 1, 12, '0')),
                  "warning: key walls (2) but no key",
                  {{17, 1}, {17, 2}, {18, 2}}},
        CellsCase{"TwoKeys", Join(With(Base(), 5, 5, '3')), "warning: several key cells", {{5, 5}, {1, 12}}},
        CellsCase{"FloorWalledOff",
                  Join(With(Fill(Base(), 5, 5, 7, 7, '1'), 6, 6, '0')),
                  "warning: 1 floor cells lie where the player cannot go",
                  {{6, 6}}},
        CellsCase{"NoRoomForTheBottomRightEnemy", Join(Fill(Base(), 10, 7, 18, 13, '1')), "error: no room for enemy 0",
                  Block(10, 7, 19, 14)},
        CellsCase{
            "BorderCellOpen", Join(With(Base(), 0, 5, '0')), "warning: border cells that are not walls", {{0, 5}}},
        CellsCase{"ByteThatIsNoDigit", Join(With(Base(), 4, 3, 'x')), "warning: line 4 byte 5 is 0x78", {{4, 3}}},
        CellsCase{"ShortLine", Join(FirstRows(Base(), 13)) + "1000\r\n" + Join(FirstRows(Base(), 1)),
                  "warning: line 14 has fewer than 20 cells", Block(4, 13, 19, 13)},
        CellsCase{"MissingRows", Join(FirstRows(Base(), 13)), "warning: the file has 13 lines", Block(0, 13, 19, 14)},
        // The whole file runs together into row 0: no cell of the rows it seems to draw is at fault.
        CellsCase{"LfLineEnds", Join(Base(), "\n"), "warning: line 1 does not end in CR LF", {}},
        // A Shift_JIS lead byte is read with the byte after it: at the end of a line it takes the CR, and
        // from there on the file's lines and the game's rows part; the findings after it name no cells.
        CellsCase{"AfterALeadByteBeforeTheLineEnd",
                  Join(WithRow(With(Base(), 19, 1, '\x81'), 5, "1000")),
                  "warning: line 6 has fewer than 20 cells",
                  {}},
        CellsCase{"AfterALeadByteInsideALine", Join(WithRow(With(Base(), 5, 1, '\x81'), 5, "1000")),
                  "warning: line 6 has fewer than 20 cells", Block(4, 5, 19, 5)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelCheck, LeavesTheGamesStateAsItWas) {
  game = GameState{};
  game.score = 1234;
  game.grid[3][3] = '7';
  level_check::CheckLevel(Join(Base()));
  EXPECT_EQ(game.score, 1234);
  EXPECT_EQ(game.grid[3][3], '7');
  EXPECT_EQ(game.grid[1][1], '\0');
}

}  // namespace
