// enemies_test.cpp -- the enemies' step: order by parity, dead zone, the 3-px step once the key is taken,
// steps refused by walls and by other enemies; drawing; and the touch on the player.
#include <gtest/gtest.h>

#include "actors/actors.h"
#include "game_fixture.h"
#include "platform/kit.h"

namespace zorb_test {
namespace {

struct Placed {
  int index, x, y;
};

struct StepCase {
  const char* name;
  Placed mover;
  int playerX, playerY;
  int keyTaken;
  std::vector<Placed> others;  // enemies not named here are out of play
  int expectedX, expectedY;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

void PlaceForTest(const std::vector<Placed>& placed) {
  for (Enemy& e : game.enemies) e = {.x = 0, .y = 0, .radius = 14.0f, .inPlay = 0};
  for (const Placed& p : placed) game.enemies[p.index] = {.x = p.x, .y = p.y, .radius = 14.0f, .inPlay = 1};
}

class StepTable : public GameTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepTable, TakesTheFirstAllowedStepTowardThePlayer) {
  const StepCase& c = GetParam();
  SetGrid(Walled('0'));
  std::vector<Placed> all = c.others;
  all.push_back(c.mover);
  PlaceForTest(all);
  game.playerX = c.playerX;
  game.playerY = c.playerY;
  game.keyTaken = c.keyTaken;
  MoveEnemies();
  const Enemy& moved = game.enemies[c.mover.index];
  EXPECT_EQ(moved.x, c.expectedX);
  EXPECT_EQ(moved.y, c.expectedY);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StepTable,
    ::testing::Values(StepCase{"EvenClosesVerticalFirst", {0, 300, 300}, 100, 100, 0, {}, 300, 298},
                      StepCase{"OddClosesHorizontalFirst", {1, 300, 300}, 100, 100, 0, {}, 298, 300},
                      StepCase{"EvenGoesDown", {2, 100, 100}, 300, 300, 0, {}, 100, 102},
                      StepCase{"OddGoesRight", {1, 100, 100}, 300, 300, 0, {}, 102, 100},
                      StepCase{"VerticalDeadZoneEdge", {0, 300, 102}, 100, 100, 0, {}, 298, 102},
                      StepCase{"JustOutsideTheDeadZone", {0, 300, 103}, 100, 100, 0, {}, 300, 101},
                      StepCase{"HorizontalDeadZoneEdge", {1, 98, 300}, 100, 100, 0, {}, 98, 298},
                      StepCase{"OnThePlayerStays", {0, 100, 100}, 100, 100, 0, {}, 100, 100},
                      StepCase{"InsideBothDeadZonesStays", {1, 102, 98}, 100, 100, 0, {}, 102, 98},
                      StepCase{"KeyTakenStepsThreeUp", {0, 300, 300}, 100, 100, 1, {}, 300, 297},
                      StepCase{"KeyTakenStepsThreeLeft", {1, 300, 300}, 100, 100, 1, {}, 297, 300},
                      StepCase{"ThreePxStepEndsOnThePlayer", {1, 103, 100}, 100, 100, 1, {}, 100, 100},
                      // Up would put the square's top edge in the border row: the enemy tries the other axis.
                      StepCase{"WallAboveTriesSideways", {0, 200, 30}, 400, 0, 0, {}, 202, 30},
                      StepCase{"TwoPxFromTheWallStillSteps", {0, 200, 32}, 400, 0, 0, {}, 200, 30},
                      // Exactly 28 px apart after the step is free; 27 is refused.
                      StepCase{"StepEndingTouchingIsTaken", {0, 300, 300}, 100, 100, 0, {{2, 300, 270}}, 300, 298},
                      StepCase{
                          "StepIntoAnotherEnemyTriesSideways", {0, 300, 300}, 100, 100, 0, {{2, 300, 271}}, 298, 300},
                      StepCase{"WallAndEnemyBlockEveryStep", {1, 300, 30}, 100, 0, 0, {{2, 272, 30}}, 300, 30},
                      // Enemy 0 moves first, to (329, 306): its new place refuses enemy 1's step right.
                      StepCase{"LaterEnemySeesEarlierMove", {1, 300, 300}, 600, 100, 0, {{0, 329, 308}}, 300, 298}),
    CaseName());

// Column 1 walled: the enemies chase a player on the far side of it.
class WallColumnTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    std::vector<std::string> rows = Walled('0');
    for (std::string& row : rows) row[1] = '1';
    SetGrid(rows);
    PlaceForTest({{1, 64, 200}});
    game.playerX = 0;
    game.playerY = 200;
  }
};

TEST_F(WallColumnTest, ThreePxStepEndsInsideTheWallAndSticks) {
  game.keyTaken = 1;
  MoveEnemies();
  EXPECT_EQ(game.enemies[1].x, 61);
  game.playerY = 100;  // every step, along either axis, now fails the wall test
  MoveEnemies();
  EXPECT_EQ(game.enemies[1].x, 61);
  EXPECT_EQ(game.enemies[1].y, 200);
}

TEST_F(WallColumnTest, TwoPxStepStopsClearOfTheWall) {
  MoveEnemies();
  EXPECT_EQ(game.enemies[1].x, 62);
  MoveEnemies();
  EXPECT_EQ(game.enemies[1].x, 62);
  game.playerY = 100;
  MoveEnemies();
  EXPECT_EQ(game.enemies[1].y, 198);
}

TEST_F(GameTest, EnemiesAreDrawnAtTheirNewPlaceInTheChosenLook) {
  SetGrid(Walled('0'));
  game.imgEnemy = SolidPicture(0x00FF00, 28, 28);
  game.imgEnemyAlt = SolidPicture(0x0000FF, 28, 28);
  PlaceForTest({{0, 300, 300}, {2, 100, 300}});
  game.enemies[1] = {.x = 400, .y = 100, .radius = 14.0f, .inPlay = 0};
  game.playerX = game.playerY = 32;
  ClearDrawScreen();
  MoveEnemies();
  EXPECT_EQ(PixelAt(300, 298), 0x00FF00u);
  EXPECT_EQ(PixelAt(300, 325), 0x00FF00u);
  EXPECT_EQ(PixelAt(300, 326), 0u) << "drawn at the new place, 2 px up";
  EXPECT_EQ(PixelAt(410, 110), 0u) << "an enemy out of play is not drawn";
  EXPECT_EQ(game.enemies[1].x, 400) << "nor moved";

  game.altEnemyLook = 1;
  ClearDrawScreen();
  MoveEnemies();
  EXPECT_EQ(PixelAt(300, 296), 0x0000FFu);
  EXPECT_EQ(game.enemies[0].y, 296) << "the other look moves the same";
}

struct TouchCase {
  const char* name;
  int enemyX, enemyY;
  int inPlay;
  int expected;
};
void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.name; }

class TouchTable : public GameTest, public ::testing::WithParamInterface<TouchCase> {};

// The player at (100, 100) has its centre at (110, 110); an enemy's centre is 14 px right and down of its corner.
TEST_P(TouchTable, TouchesWhenCentresAreCloserThan24) {
  const TouchCase& c = GetParam();
  PlaceForTest({{0, 500, 400}, {1, 500, 100}});
  game.enemies[2] = {.x = c.enemyX, .y = c.enemyY, .radius = 14.0f, .inPlay = c.inPlay};
  game.playerX = game.playerY = 100;
  EXPECT_EQ(PlayerTouchesEnemy(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TouchTable,
                         ::testing::Values(TouchCase{"CentresTwentyFourApart", 120, 96, 1, 0},
                                           TouchCase{"CentresTwentyThreeApart", 119, 96, 1, 1},
                                           TouchCase{"DiagonalJustApart", 113, 113, 1, 0},
                                           TouchCase{"DiagonalOverlapping", 112, 112, 1, 1},
                                           TouchCase{"OutOfPlayNeverTouches", 96, 96, 0, 0}),
                         CaseName());

}  // namespace
}  // namespace zorb_test
