// placement_test.cpp -- dots on floor cells only, enemies in their quarters never closer than 28 px, and
// levels that have no room for a dot or an enemy. (The order of the draws is pinned by the replays.)
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "actors/actors.h"
#include "game_fixture.h"
#include "platform/kit.h"
#include "square_cells.h"

namespace zorb_test {
namespace {

// Floor cells in rows and columns 0, in column 19 and row 14, and a few inside; walls elsewhere.
const std::vector<std::string> kScatteredFloor = {
    "00000000000000000000",  //
    "01111111111111111110",  //
    "01101111111111111110",  //
    "11111111110111111111",  //
    "11111111111111111111", "11111111111111111111", "11111111111111111111", "11111111111111111111",
    "11111111111111111111", "11111111111111111111", "11111111111111111111", "11111111111111111111",
    "11111111111111111111", "11111111111111111111",
    "00000000000000000000",  //
};

class PlacementTest : public GameTest {};

TEST_F(PlacementTest, DotsStandOnFloorCellsAtTheFourOffsets) {
  SetGrid(kScatteredFloor);
  game.dotCount = 60;
  for (int round = 0; round < 50; ++round) {
    PlaceDots();
    for (const Dot& dot : game.dots) {
      ASSERT_EQ(dot.active, 1);
      ASSERT_EQ(dot.radius, 4.0f);
      ASSERT_EQ(game.grid[dot.y / 32][dot.x / 32], '0') << dot.x << ", " << dot.y;
      ASSERT_EQ(dot.x % 16, 0);
      ASSERT_EQ(dot.y % 16, 0);
      // Never in row or column 0; the last column and row offer only their first spot.
      ASSERT_GE(dot.x, 32);
      ASSERT_GE(dot.y, 32);
      ASSERT_LE(dot.x, 608);
      ASSERT_LE(dot.y, 448);
    }
  }
}

struct OneCellCase {
  const char* name;
  int column, row;  // the one floor cell
  std::set<std::pair<int, int>> spots;
};
void PrintTo(const OneCellCase& c, std::ostream* os) { *os << c.name; }

class OneFloorCellTable : public GameTest, public ::testing::WithParamInterface<OneCellCase> {};

TEST_P(OneFloorCellTable, TakesEveryDotOnTheSpotsItOffers) {
  const OneCellCase& c = GetParam();
  std::vector<std::string> rows(kGridRows, std::string(kGridColumns, '1'));
  rows[c.row][c.column] = '0';
  SetGrid(rows);
  game.dotCount = 60;
  PlaceDots();
  std::set<std::pair<int, int>> spots;
  for (const Dot& dot : game.dots) {
    EXPECT_EQ(dot.active, 1);
    spots.insert({dot.x, dot.y});
  }
  EXPECT_EQ(spots, c.spots);
}

INSTANTIATE_TEST_SUITE_P(Cells, OneFloorCellTable,
                         ::testing::Values(OneCellCase{"Inside", 4, 3, {{128, 96}, {144, 96}, {128, 112}, {144, 112}}},
                                           // The last column and the last row offer only their first spot.
                                           OneCellCase{"LastColumn", 19, 3, {{608, 96}, {608, 112}}},
                                           OneCellCase{"LastRow", 4, 14, {{128, 448}, {144, 448}}},
                                           OneCellCase{"BottomRightCorner", 19, 14, {{608, 448}}}),
                         CaseName());

TEST_F(PlacementTest, OnlyTheChosenCountOfDotsIsPlaced) {
  SetGrid(Walled('0'));
  game.dotCount = 10;
  PlaceDots();
  EXPECT_EQ(game.dots[9].active, 1);
  EXPECT_EQ(game.dots[10].active, 0);
}

double CentreDistanceSquared(const Enemy& a, const Enemy& b) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

TEST_F(PlacementTest, EnemiesStartInTheirQuartersApartAndClearOfWalls) {
  // Walls around the border and a block in each quarter, so that some draws are refused.
  std::vector<std::string> rows = Walled('0');
  rows[10] = "10000111100000111101";
  rows[3] = "10000000000001111111";
  SetGrid(rows);
  const int quarters[kEnemyCount][2] = {{320, 240}, {320, 0}, {0, 240}};
  for (int round = 0; round < 200; ++round) {
    PlaceEnemies();
    for (int i = 0; i < kEnemyCount; ++i) {
      const Enemy& e = game.enemies[i];
      ASSERT_EQ(e.inPlay, 1);
      ASSERT_EQ(e.radius, 14.0f);
      ASSERT_GE(e.x, quarters[i][0]);
      ASSERT_LE(e.x, quarters[i][0] + 320);
      ASSERT_GE(e.y, quarters[i][1]);
      ASSERT_LE(e.y, quarters[i][1] + 240);
      ASSERT_FALSE(SquareOnBlockingCell(e.x + 16, e.y + 16, 14)) << "enemy " << i << " at " << e.x << ", " << e.y;
      for (int j = i + 1; j < kEnemyCount; ++j) {
        ASSERT_GE(CentreDistanceSquared(e, game.enemies[j]), 28.0 * 28.0);
      }
    }
  }
}

struct SpotCase {
  const char* name;
  int dx, dy;  // the candidate's offset from the other enemy
  int expected;
};
void PrintTo(const SpotCase& c, std::ostream* os) { *os << c.name; }

class SpotFreeTable : public GameTest, public ::testing::WithParamInterface<SpotCase> {};

TEST_P(SpotFreeTable, RefusesCirclesCloserThan28) {
  const SpotCase& c = GetParam();
  game.enemies[0] = {.x = 100, .y = 100, .radius = 14.0f};
  game.enemies[1] = {.x = 300, .y = 300, .radius = 14.0f};
  game.enemies[2] = {.x = 500, .y = 100, .radius = 14.0f};
  EXPECT_EQ(EnemySpotFree(1, 100 + c.dx, 100 + c.dy), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpotFreeTable,
                         ::testing::Values(SpotCase{"Touching", 28, 0, 1}, SpotCase{"Overlapping", 27, 0, 0},
                                           SpotCase{"TouchingAbove", 0, -28, 1}, SpotCase{"DiagonalFree", 20, 20, 1},
                                           SpotCase{"DiagonalOverlapping", 19, 20, 0}, SpotCase{"SameSpot", 0, 0, 0}),
                         CaseName());

TEST_F(PlacementTest, SpotFreeSkipsTheEnemyItselfAndThoseOutOfPlay) {
  game.enemies[0] = {.x = 100, .y = 100, .radius = 14.0f};
  game.enemies[1] = {.x = 100, .y = 100, .radius = 14.0f, .inPlay = 0};
  game.enemies[2] = {.x = 400, .y = 400, .radius = 14.0f};
  EXPECT_EQ(EnemySpotFree(0, 100, 100), 1);
  EXPECT_EQ(EnemySpotFree(2, 100, 100), 0);
}

struct NoRoomCase {
  const char* name;
  std::vector<std::string> rows;
  char fill;
  bool dotsPlaced;
  std::vector<int> enemiesInPlay;
  std::vector<const char*> messages;  // what stderr says, a line each
};
void PrintTo(const NoRoomCase& c, std::ostream* os) { *os << c.name; }

class NoRoomTable : public GameTest, public ::testing::WithParamInterface<NoRoomCase> {};

TEST_P(NoRoomTable, LeavesOutWhatHasNoRoomAndSaysSoOnce) {
  const NoRoomCase& c = GetParam();
  if (c.fill != 0) SetGrid(c.rows, c.fill);
  game.level = 3;
  game.dotCount = 20;
  ::testing::internal::CaptureStderr();
  PlaceDots();
  PlaceEnemies();
  const std::string said = ::testing::internal::GetCapturedStderr();
  for (int i = 0; i < game.dotCount; ++i) EXPECT_EQ(game.dots[i].active, c.dotsPlaced ? 1 : 0);
  for (int i = 0; i < kEnemyCount; ++i) EXPECT_EQ(game.enemies[i].inPlay, c.enemiesInPlay[i]) << "enemy " << i;
  EXPECT_EQ(static_cast<size_t>(std::count(said.begin(), said.end(), '\n')), c.messages.size()) << said;
  for (const char* message : c.messages) EXPECT_NE(said.find(message), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoRoomTable,
    ::testing::Values(
        NoRoomCase{"AllWalls",
                   {},
                   '1',
                   false,
                   {0, 0, 0},
                   {"level 3 has no floor for dots", "level 3 has no free start spot for 3 of the 3 enemies"}},
        // Before any level has been read: nothing blocks, but there is no floor for dots.
        NoRoomCase{"NeverLoadedGrid", {}, 0, false, {1, 1, 1}, {"level 3 has no floor for dots"}},
        // Floor only in row 0 and column 0, where dots never go.
        NoRoomCase{"FloorOnlyWhereDotsNeverGo", {"00000000000000000000"}, '9', false, {1, 1, 1}, {"no floor"}},
        // Floor down to row 6 only: the two bottom quarters have no room.
        NoRoomCase{"BottomHalfWalled",
                   std::vector<std::string>(7, "00000000000000000000"),
                   '1',
                   true,
                   {0, 1, 0},
                   {"level 3 has no free start spot for 2 of the 3 enemies"}}),
    CaseName());

}  // namespace
}  // namespace zorb_test
