// play_screen_test.cpp -- one frame of play: the moves and the dash, walls taking a move back, and the order
// in which dots, an enemy, the key and the star are settled.
#include <gtest/gtest.h>

#include "actors/actors.h"
#include "game_fixture.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"

namespace zorb_test {
namespace {

class PlayTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SetGrid(Walled('0'));
    for (Enemy& e : game.enemies) e = {.x = 0, .y = 0, .radius = 14.0f, .inPlay = 0};
    game.dotCount = 60;
    game.scene = 1;
    game.sndExplosion = FakeSound();
  }
  // One frame with exactly these keys held.
  static void Frame(const std::vector<int>& keys) {
    Hold(keys);
    RunFrame(PlayScreen);
  }
  static void PutDot(int i, int x, int y) { game.dots[i] = {.active = 1, .x = x, .y = y, .radius = 4.0f}; }
  static void PutEnemy(int i, int x, int y) { game.enemies[i] = {.x = x, .y = y, .radius = 14.0f, .inPlay = 1}; }
};

struct MoveCase {
  const char* name;
  std::vector<int> keys;
  int startX, startY;
  int pendingDash;
  int expectedX, expectedY;
  int expectedDir;
  int expectedSteps;
  int expectedDash;
  bool startBlocked = false;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MoveTable : public PlayTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTable, MovesTheWayThePadSays) {
  const MoveCase& c = GetParam();
  if (c.startBlocked) game.grid[1][1] = '1';
  game.playerX = c.startX;
  game.playerY = c.startY;
  game.dashBonus = c.pendingDash;
  game.playerDir = kFacingLeft;
  Frame(c.keys);
  EXPECT_EQ(game.playerX, c.expectedX);
  EXPECT_EQ(game.playerY, c.expectedY);
  EXPECT_EQ(game.playerDir, c.expectedDir);
  EXPECT_EQ(game.stepCount, c.expectedSteps);
  EXPECT_EQ(game.dashBonus, c.expectedDash);
}

constexpr int kUp = KEY_INPUT_UP, kDown = KEY_INPUT_DOWN, kLeft = KEY_INPUT_LEFT, kRight = KEY_INPUT_RIGHT,
              kDashKey = KEY_INPUT_D, kBackKey = KEY_INPUT_W;

INSTANTIATE_TEST_SUITE_P(
    Cases, MoveTable,
    ::testing::Values(
        MoveCase{"Right", {kRight}, 100, 100, 0, 104, 100, kFacingRight, 1, 0},
        MoveCase{"KeypadUp", {KEY_INPUT_NUMPAD8}, 100, 100, 0, 100, 96, kFacingUp, 1, 0},
        MoveCase{"DashWithDirection", {kDashKey, kRight}, 100, 100, 0, 120, 100, kFacingRight, 1, 0},
        MoveCase{"DashAloneWaitsForTheNextMove", {kDashKey}, 100, 100, 0, 100, 100, kFacingLeft, 0, 16},
        MoveCase{"PendingDashGoesWithTheNextMove", {kLeft}, 100, 100, 16, 80, 100, kFacingLeft, 1, 0},
        // Up and down cancel but for the bonus, which the up move takes; the later move sets the facing.
        MoveCase{"UpAndDownWithBonus", {kUp, kDown}, 100, 100, 16, 100, 84, kFacingDown, 2, 0},
        MoveCase{"UpAndDownWithoutBonus", {kUp, kDown}, 100, 100, 0, 100, 100, kFacingDown, 2, 0},
        MoveCase{"LeftAndRightWithBonus", {kLeft, kRight}, 100, 100, 16, 84, 100, kFacingRight, 2, 0},
        MoveCase{"AllFourBonusGoesUp", {kUp, kDown, kLeft, kRight}, 100, 100, 16, 100, 84, kFacingRight, 4, 0},
        // Up runs into the border row; the whole diagonal move is taken back, no sliding.
        MoveCase{"DiagonalIntoWall", {kUp, kRight}, 32, 26, 0, 32, 26, kFacingRight, 2, 0},
        // 4 px would pass, 20 px reach the border column: the dash stops the player and is spent.
        MoveCase{"DashIntoWall", {kRight}, 564, 100, 16, 564, 100, kFacingRight, 1, 0},
        MoveCase{"PlainMoveNextToWall", {kRight}, 564, 100, 0, 568, 100, kFacingRight, 1, 0},
        MoveCase{"BackToStartReplacesTheMoves", {kRight, kBackKey}, 200, 200, 0, 32, 32, kFacingRight, 1, 0},
        MoveCase{"BackToBlockedStartStays", {kRight, kBackKey}, 200, 200, 0, 200, 200, kFacingRight, 1, 0, true}),
    CaseName());

TEST_F(PlayTest, PushingAWallTurnsAndAnimatesEveryFifthMove) {
  // A colour for each picture: 0x101010 times (frame * 4 + facing).
  for (int frame = 0; frame < 2; ++frame) {
    for (int dir = 0; dir < 4; ++dir)
      game.imgPlayer[frame][dir] = SolidPicture(0x101010u * (frame * 4 + dir + 1), 20, 20);
  }
  game.playerX = 32;
  game.playerY = 26;  // the top of the wall square on the border row's last pixel
  for (int move = 1; move <= 5; ++move) {
    Frame({kUp});
    EXPECT_EQ(game.playerY, 26);
    EXPECT_EQ(game.animFrame, move < 5 ? 0 : 1) << "move " << move;
    EXPECT_EQ(PixelAt(40, 40), 0x101010u * (game.animFrame * 4 + kFacingUp));
  }
  EXPECT_EQ(game.stepCount, 0);
}

TEST_F(PlayTest, TextsShowTheFrameBefore) {
  game.playerX = 100;
  game.playerY = 200;
  PutDot(0, 110, 200);
  Frame({kRight});
  const std::vector<uint32_t> frame = CopyOfBackBuffer();
  EXPECT_EQ(game.score, 200);
  EXPECT_EQ(game.playerX, 104);
  EXPECT_TRUE(ShowsText(frame, 300, 10, 18, "現在150点", 640, 30));
  EXPECT_TRUE(ShowsText(frame, 50, 430, 18, "縦 座標200", 300, 450));
  EXPECT_TRUE(ShowsText(frame, 50, 451, 18, "横 座標100", 300, 471));
}

TEST_F(PlayTest, DotEatenThisFrameIsDrawnOnceMore) {
  game.imgDot = SolidPicture(0x00FF00, 8, 8);
  game.playerX = game.playerY = 100;
  PutDot(0, 104, 104);
  PutDot(1, 104, 104);  // two dots on one spot: both eaten, 50 points each
  PutDot(2, 300, 300);
  Frame({});
  EXPECT_EQ(PixelAt(106, 106), 0x00FF00u);
  EXPECT_EQ(game.dots[0].active, 0);
  EXPECT_EQ(game.dots[1].active, 0);
  EXPECT_EQ(game.dots[2].active, 1);
  EXPECT_EQ(game.score, 250);
  Frame({});
  EXPECT_EQ(PixelAt(106, 106), 0u);
  EXPECT_EQ(PixelAt(302, 302), 0x00FF00u);
}

TEST_F(PlayTest, DotsOutsideTheChosenCountAreNotInPlay) {
  game.dotCount = 10;
  game.playerX = game.playerY = 100;
  PutDot(10, 104, 104);
  Frame({});
  EXPECT_EQ(game.score, 150);
}

TEST_F(PlayTest, EnemiesChaseWhereThePlayerWas) {
  // Enemy 1 steps left toward x 32; from the moved player (36) it would be inside the dead zone.
  game.playerX = game.playerY = 32;
  PutEnemy(1, 35, 200);
  Frame({kRight});
  EXPECT_EQ(game.enemies[1].x, 33);
  EXPECT_EQ(game.enemies[1].y, 200);
}

TEST_F(PlayTest, DotsAreEatenBeforeTheEnemyEndsTheGame) {
  game.playerX = game.playerY = 100;
  PutDot(0, 110, 104);
  PutEnemy(0, 124, 100);  // 24 px apart now; the move right closes in
  game.keyX = 120;
  game.keyY = 100;
  game.keyRadius = 14.0f;
  const int presents = headless::PresentCount();
  const int64_t before = headless::NowMicros();
  Frame({kRight});
  EXPECT_EQ(game.scene, kSceneGameOver);
  EXPECT_EQ(game.score, 200);
  EXPECT_EQ(game.keyTaken, 1) << "the key test still runs";
  EXPECT_EQ(headless::SoundPlayCount(), 1);
  EXPECT_EQ(headless::PresentCount() - presents, 2) << "the explosion, then the frame itself";
  EXPECT_GE(headless::NowMicros() - before, 1'000'000);
}

TEST_F(PlayTest, TheStarWinsOverAnEnemyInTheSameFrame) {
  game.playerX = game.playerY = 100;
  PutEnemy(2, 100, 120);  // steps up into the player
  game.starX = 115;
  game.starY = 100;
  game.starRadius = 14.0f;
  Frame({});
  EXPECT_EQ(headless::SoundPlayCount(), 1);
  EXPECT_EQ(game.starReached, 1);
  EXPECT_EQ(game.scene, kSceneCleared);
}

TEST_F(PlayTest, KeyAndStarInOneFrame) {
  game.playerX = game.playerY = 100;
  game.keyX = 110;
  game.keyY = 90;
  game.starX = 90;
  game.starY = 110;
  game.keyRadius = game.starRadius = 14.0f;
  Frame({});
  EXPECT_EQ(game.keyTaken, 1);
  EXPECT_EQ(game.starReached, 1);
  EXPECT_EQ(game.scene, kSceneCleared);
}

TEST_F(PlayTest, KeyOpensTheWallsAndSpeedsTheEnemiesFromTheNextFrame) {
  game.imgKeyWall = SolidPicture(0x00FF00);
  game.imgKeyWallOpen = SolidPicture(0x0000FF);
  game.grid[5][5] = '2';
  game.keyX = 100;
  game.keyY = 100;
  game.keyRadius = 14.0f;
  game.playerX = game.playerY = 96;
  PutEnemy(1, 400, 300);
  Frame({});
  EXPECT_EQ(game.keyTaken, 1);
  EXPECT_EQ(PixelAt(170, 170), 0x00FF00u) << "the frame that takes the key still shows the walls closed";
  EXPECT_EQ(game.enemies[1].x, 398);
  Frame({});
  EXPECT_EQ(PixelAt(170, 170), 0x0000FFu);
  EXPECT_EQ(game.enemies[1].x, 395);
}

TEST_F(PlayTest, NoKeyOrStarOnTheLevelMeansNoTouch) {
  game.playerX = game.playerY = 32;  // the key and star fields still hold 0, 0 and radius 0
  Frame({kLeft});
  EXPECT_EQ(game.keyTaken, 0);
  EXPECT_EQ(game.scene, 1);
}

}  // namespace
}  // namespace zorb_test
