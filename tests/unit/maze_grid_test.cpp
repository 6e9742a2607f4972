// maze_grid_test.cpp -- the passability test at cell edges, key walls and the grid's border, and which
// picture the maze shows for each cell.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "maze/maze.h"
#include "platform/kit.h"

namespace zorb_test {
namespace {

// Walls around the border; a key wall at column 3, row 1; key, star and empty cells in row 3.
const std::vector<std::string> kBorderedMaze = {
    "11111111111111111111",  //
    "10020000000000000001",  //
    "10000000000000000001",  //
    "10345678900000000001",  //
};
// Floor everywhere, the border included.
const std::vector<std::string> kOpenMaze = {};
// Floor everywhere but one wall cell, at column 5, row 5: pixels 160 ... 191 both ways.
const std::vector<std::string> kOneWallMaze = {"", "", "", "", "", "00000100000000000000"};

enum class Maze { kBordered, kOpen, kOneWall, kNeverLoaded };

struct PassCase {
  const char* name;
  Maze maze;
  int keyTaken;
  int cx, cy, half;
  int expected;
};

void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class CanPassTable : public GameTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(CanPassTable, AnswersForTheFourCorners) {
  const PassCase& c = GetParam();
  if (c.maze == Maze::kBordered) SetGrid(kBorderedMaze, '1');
  if (c.maze == Maze::kOpen) SetGrid(kOpenMaze, '0');
  if (c.maze == Maze::kOneWall) SetGrid(kOneWallMaze, '0');
  game.keyTaken = c.keyTaken;
  EXPECT_EQ(CanPass(c.cx, c.cy, c.half), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CanPassTable,
    ::testing::Values(
        PassCase{"PlayerStart", Maze::kBordered, 0, 48, 48, 10, 1},
        // Right corner on x = 95, the last pixel of column 2; one pixel further is the key wall's column.
        PassCase{"LastPixelBeforeKeyWall", Maze::kBordered, 0, 85, 48, 10, 1},
        PassCase{"FirstPixelOfClosedKeyWall", Maze::kBordered, 0, 86, 48, 10, 0},
        PassCase{"OpenKeyWallPasses", Maze::kBordered, 1, 86, 48, 10, 1},
        PassCase{"OpenKeyWallStillNextToWall", Maze::kBordered, 1, 86, 41, 10, 0},
        PassCase{"LeftCornerOnColumnOne", Maze::kBordered, 0, 42, 48, 10, 1},
        PassCase{"LeftCornerOnWallColumn", Maze::kBordered, 0, 41, 48, 10, 0},
        PassCase{"TopCornerOnRowOne", Maze::kBordered, 0, 48, 42, 10, 1},
        PassCase{"TopCornerOnWallRow", Maze::kBordered, 0, 48, 41, 10, 0},
        PassCase{"KeyStarAndEmptyCellsPass", Maze::kBordered, 0, 96, 112, 14, 1},
        PassCase{"EnemySquareOverEmptyCells", Maze::kBordered, 0, 160, 112, 14, 1},
        // Truncation toward zero: a corner up to 31 px left of or above the window lies in column or row 0.
        PassCase{"NegativeCornerTruncatesToColumnZero", Maze::kOpen, 0, -21, 48, 10, 1},
        PassCase{"NegativeCornerOnWallColumnZero", Maze::kBordered, 0, -21, 48, 10, 0},
        PassCase{"NegativeCornerTruncatesToRowZero", Maze::kOpen, 0, 48, -21, 10, 1},
        // Corners outside the grid block, even where the border is floor.
        PassCase{"LeftOfTheGrid", Maze::kOpen, 0, -22, 48, 10, 0},
        PassCase{"AboveTheGrid", Maze::kOpen, 0, 48, -22, 10, 0},
        PassCase{"LastColumn", Maze::kOpen, 0, 629, 48, 10, 1},
        PassCase{"RightOfTheGrid", Maze::kOpen, 0, 630, 48, 10, 0}, PassCase{"LastRow", Maze::kOpen, 0, 48, 469, 10, 1},
        PassCase{"BelowTheGrid", Maze::kOpen, 0, 48, 470, 10, 0},
        PassCase{"EnemyCandidateAtTheRegionsFarCorner", Maze::kOpen, 0, 640 + 16, 480 + 16, 14, 0},
        // Each corner alone on the wall cell: every one of the four is looked at.
        PassCase{"OnlyBottomRightCornerInAWall", Maze::kOneWall, 0, 150, 150, 10, 0},
        PassCase{"OnlyBottomLeftCornerInAWall", Maze::kOneWall, 0, 201, 150, 10, 0},
        PassCase{"OnlyTopRightCornerInAWall", Maze::kOneWall, 0, 150, 201, 10, 0},
        PassCase{"OnlyTopLeftCornerInAWall", Maze::kOneWall, 0, 201, 201, 10, 0},
        PassCase{"DiagonallyClearOfTheWall", Maze::kOneWall, 0, 149, 149, 10, 1},
        PassCase{"NeverLoadedGridPassesEverywhere", Maze::kNeverLoaded, 0, 300, 200, 14, 1}),
    CaseName());

class DrawMazeTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    game.imgWall = SolidPicture(kWall);
    game.imgKeyWall = SolidPicture(kKeyWall);
    game.imgKeyWallOpen = SolidPicture(kKeyWallOpen);
    game.imgKey = SolidPicture(kKey);
    game.imgStar = SolidPicture(kStar);
  }
  // The colour in the middle of the cell at column c, row r.
  static uint32_t Cell(int c, int r) { return PixelAt(32 * c + 16, 32 * r + 16); }

  static constexpr uint32_t kWall = 0x0000FF, kKeyWall = 0x00FF00, kKeyWallOpen = 0x00FFFF, kKey = 0xFFFF00,
                            kStar = 0xFF00FF;
};

TEST_F(DrawMazeTest, EachCellShowsItsPictureAsTheFlagsStand) {
  SetGrid({"1234567890"}, '0');
  ClearDrawScreen();
  DrawMaze();
  EXPECT_EQ(Cell(0, 0), kWall);
  EXPECT_EQ(Cell(1, 0), kKeyWall);
  EXPECT_EQ(Cell(2, 0), kKey);
  EXPECT_EQ(Cell(3, 0), kStar);
  for (int c = 4; c < 20; ++c) EXPECT_EQ(Cell(c, 0), 0u) << "column " << c;
  EXPECT_EQ(Cell(0, 1), 0u);

  game.keyTaken = 1;
  game.starReached = 1;
  ClearDrawScreen();
  DrawMaze();
  EXPECT_EQ(Cell(0, 0), kWall);
  EXPECT_EQ(Cell(1, 0), kKeyWallOpen);
  EXPECT_EQ(Cell(2, 0), 0u);
  EXPECT_EQ(Cell(3, 0), 0u);
}

TEST_F(DrawMazeTest, EveryKeyCellVanishesWithTheKey) {
  SetGrid({"03000", "00003"}, '0');
  ClearDrawScreen();
  DrawMaze();
  EXPECT_EQ(Cell(1, 0), kKey);
  EXPECT_EQ(Cell(4, 1), kKey);
  game.keyTaken = 1;
  ClearDrawScreen();
  DrawMaze();
  EXPECT_EQ(Cell(1, 0), 0u);
  EXPECT_EQ(Cell(4, 1), 0u);
}

TEST_F(DrawMazeTest, NeverLoadedGridDrawsNothing) {
  ClearDrawScreen();
  DrawMaze();
  for (int r = 0; r < kGridRows; ++r) {
    for (int c = 0; c < kGridColumns; ++c) ASSERT_EQ(Cell(c, r), 0u);
  }
}

}  // namespace
}  // namespace zorb_test
