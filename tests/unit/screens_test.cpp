// screens_test.cpp -- the title, the dot-count choice with the game start, and the result screens: their
// texts, their transitions and their waits for keys to be let go.
#include "screens/screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "game_fixture.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"

namespace zorb_test {
namespace {

// The headless clock and input scripts count in microseconds, while the cases below are written in
// milliseconds. Being 64 bits wide, it keeps every product such as 9000 * kMs = 9,000,000 in
// int64_t.
constexpr int64_t kMs = 1000;

// ---- Title ----------------------------------------------------------------------------------------

TEST_F(GameTest, TitleShowsThreeLevelLabels) {
  RunFrame(TitleScreen);
  // Copied once, after the frame has been drawn, so that all three labels are looked for in the
  // same picture.
  const std::vector<uint32_t> frame = CopyOfBackBuffer();
  EXPECT_TRUE(ShowsText(frame, 250, 290, 25, "レベル1(Zキー)", 640, 330));
  EXPECT_TRUE(ShowsText(frame, 250, 370, 25, "レベル2(Xキー)", 640, 410));
  EXPECT_TRUE(ShowsText(frame, 250, 440, 25, "レベル3(Cキー)", 640, 480));
}

struct TitleCase {
  const char* name;
  std::vector<int> keys;
  // The level left over from the game before, 0 if there was none. It decides what A alone does:
  // with 0 the title stays, with 2 that level is chosen again and the dot-count choice follows.
  int levelBefore;
  int expectedLevel;
  int expectedAlt;
  int expectedScene;
};
// GoogleTest finds this by argument-dependent lookup, so it must stand in the namespace of
// TitleCase. Without it the case would be printed as raw bytes, pointers included, which change
// from run to run.
void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }

// GameTest already brings in ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base and make the class ambiguous.
class TitleTable : public GameTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TitleTable, ChoosesTheLevel) {
  const TitleCase& c = GetParam();
  game.level = c.levelBefore;
  // The keys must come up again: once a level key is pressed, the title waits inside its frame
  // until every key is let go. Held without end, they would keep RunFrame from returning.
  HoldFor(c.keys, 50 * kMs);
  RunFrame(TitleScreen);
  EXPECT_EQ(game.level, c.expectedLevel);
  EXPECT_EQ(game.altEnemyLook, c.expectedAlt);
  EXPECT_EQ(game.scene, c.expectedScene);
}

// The two-key rows list the higher key first, X before Z and Q before C, yet expect the lower
// level. So the result cannot come from the order in which the keys are given.
INSTANTIATE_TEST_SUITE_P(
    Cases, TitleTable,
    ::testing::Values(TitleCase{"Z", {KEY_INPUT_Z}, 0, 1, 0, kSceneDotCount},
                      TitleCase{"X", {KEY_INPUT_X}, 0, 2, 0, kSceneDotCount},
                      TitleCase{"C", {KEY_INPUT_C}, 0, 3, 0, kSceneDotCount},
                      TitleCase{"QHasNoLabelButChoosesLevel4", {KEY_INPUT_Q}, 0, 4, 0, kSceneDotCount},
                      TitleCase{"LowerBitWinsZX", {KEY_INPUT_X, KEY_INPUT_Z}, 0, 1, 0, kSceneDotCount},
                      TitleCase{"LowerBitWinsCQ", {KEY_INPUT_Q, KEY_INPUT_C}, 0, 3, 0, kSceneDotCount},
                      TitleCase{"LevelKeyWithALeavesTheLook", {KEY_INPUT_A, KEY_INPUT_X}, 0, 2, 0, kSceneDotCount},
                      TitleCase{"AAloneInTheFirstGame", {KEY_INPUT_A}, 0, 0, 1, kSceneTitle},
                      TitleCase{"AAfterAGameReplaysItsLevel", {KEY_INPUT_A}, 2, 2, 1, kSceneDotCount},
                      TitleCase{"SpaceClearsTheLevel", {KEY_INPUT_SPACE}, 2, 0, 0, kSceneTitle},
                      TitleCase{"NothingClearsTheLevel", {}, 3, 0, 0, kSceneTitle}),
    CaseName());

// ---- Dot-count choice -----------------------------------------------------------------------------

TEST_F(GameTest, DotCountShowsCountsArrowAndHint) {
  // The arrow's height encodes the choice: y = 5 * count, in places 50 pixels apart from 50 (ten
  // dots) to 300 (sixty). 150 therefore points at 30.
  game.countCursorY = 150;
  RunFrame(DotCountScreen);
  const std::vector<uint32_t> frame = CopyOfBackBuffer();
  for (int count = 10; count <= 60; count += 10) {
    EXPECT_TRUE(ShowsText(frame, 100, 5 * count, 18, std::to_string(count), 160, 5 * count + 24)) << count;
  }
  EXPECT_TRUE(ShowsText(frame, 80, 150, 18, "→", 100, 174));
  // Looks in the arrow's column beside 10 and 20, above the chosen 30, where an arrow drawn at a
  // wrong place as well would leave red pixels.
  EXPECT_EQ(RedPixels(80, 50, 100, 140), 0) << "one arrow only";
  EXPECT_TRUE(ShowsText(frame, 80, 450, 18, "スペースで決定", 640, 480));
}

struct CursorCase {
  const char* name;
  std::vector<int> keys;
  int before;
  int after;
  // Script time that passes inside the one call of the screen: 200 ms for each arrow direction
  // acted on, so 400 with both held and 0 with none.
  int waitedMs;
};
void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.name; }

class CursorTable : public GameTest, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(CursorTable, MovesTheArrowOnePlacePerFrame) {
  const CursorCase& c = GetParam();
  game.countCursorY = c.before;
  // Unlike the title's cases, the keys stay down for the whole call. The screen pauses for a fixed
  // time after a move and does not wait for the release.
  Hold(c.keys);
  const int64_t start = headless::NowMicros();
  // Called directly and not through RunFrame, so that the time measured is the screen's own and
  // not that of presenting the frame.
  DotCountScreen();
  EXPECT_EQ(game.countCursorY, c.after);
  EXPECT_EQ(headless::NowMicros() - start, c.waitedMs * kMs);
  const std::vector<uint32_t> frame = CopyOfBackBuffer();
  EXPECT_TRUE(ShowsText(frame, 80, c.after, 18, "→", 100, c.after + 24)) << "the arrow stands at its new place";
}

// The places form a ring: down from 300 would give 350 and becomes 50, up from 50 would give 0 and
// becomes 300. With both keys held the two moves cancel out, so the unchanged place alone would
// not show that either was made; the wait of 400 ms does.
INSTANTIATE_TEST_SUITE_P(Cases, CursorTable,
                         ::testing::Values(CursorCase{"Down", {KEY_INPUT_DOWN}, 100, 150, 200},
                                           CursorCase{"KeypadUp", {KEY_INPUT_NUMPAD8}, 100, 50, 200},
                                           CursorCase{"DownFrom60WrapsTo10", {KEY_INPUT_DOWN}, 300, 50, 200},
                                           CursorCase{"UpFrom10WrapsTo60", {KEY_INPUT_UP}, 50, 300, 200},
                                           CursorCase{"DownAndUpStay", {KEY_INPUT_DOWN, KEY_INPUT_UP}, 150, 150, 400},
                                           CursorCase{
                                               "DownAndUpAt60WrapTwice", {KEY_INPUT_DOWN, KEY_INPUT_UP}, 300, 300, 400},
                                           CursorCase{"NoKey", {}, 200, 200, 0}),
                         CaseName());

TEST_F(GameTest, DotCountQuitBit) {
  game.level = 1;
  Hold({KEY_INPUT_ESCAPE});
  RunFrame(DotCountScreen);
  EXPECT_EQ(game.scene, kSceneQuit);
}

class GameStartTest : public GameTest {
 protected:
  void SetUp() override {
    // The base fixture goes first, so that the scene, level and cursor below are laid over the
    // state it prepares.
    GameTest::SetUp();
    game.scene = kSceneDotCount;
    game.level = 1;
    // Stands for 20 dots, as 100 / 5 = 20; the start test below expects that number in
    // game.dotCount.
    game.countCursorY = 100;
  }
  // One dot-count frame with Space (and these keys) held; what it wrote to stderr.
  static std::string StartWith(std::vector<int> keys = {}) {
    // Space is added to the caller's keys, so StartWith({KEY_INPUT_ESCAPE}) holds decide and quit
    // in the same frame.
    keys.push_back(KEY_INPUT_SPACE);
    Hold(keys);
    ::testing::internal::CaptureStderr();
    RunFrame(DotCountScreen);
    // Ends the capture begun just before the frame. GoogleTest allows one capture of stderr at a
    // time, so each call must finish its own before another can start.
    return ::testing::internal::GetCapturedStderr();
  }
};

TEST_F(GameStartTest, SpaceAnimatesReadsTheLevelAndPlacesEverything) {
  const int presents = headless::PresentCount();
  const int64_t start = headless::NowMicros();
  EXPECT_EQ(StartWith(), "");
  EXPECT_EQ(headless::PresentCount() - presents, 17 + 1) << "17 animation steps, then the frame itself";
  // 17 steps of 100 ms make 1700. Only a lower bound is checked, because the frame that follows
  // the animation may take time of its own.
  EXPECT_GE(headless::NowMicros() - start, 1700 * kMs);
  EXPECT_EQ(game.scene, 1);
  // The length is passed because a grid row is a plain array of characters that need not end in a
  // zero byte. The star's place follows from this row: its '4' stands in column 6, and 6 * 32 =
  // 192 is the starX expected next.
  EXPECT_EQ(std::string(game.grid[1], kGridColumns), "15000041555555555551");
  EXPECT_EQ(game.starX, 192);
  EXPECT_EQ(game.dotCount, 20);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(game.dots[i].active, 1);
    // Cells are 32 pixels high, so the integer division turns a y from 32 to 63 into row 1, the
    // row read above, whose '0' cells are the floor.
    EXPECT_EQ(game.dots[i].y / 32, 1);
  }
  for (const Enemy& e : game.enemies) EXPECT_EQ(e.inPlay, 1);
}

TEST_F(GameStartTest, DecideWinsOverQuit) {
  StartWith({KEY_INPUT_ESCAPE});
  EXPECT_EQ(game.scene, 1);
}

TEST_F(GameStartTest, MissingLevelFileKeepsTheMazePlayedBefore) {
  // Gives the grid a maze that can be recognised later. The file for level 4 cannot be found, so
  // row 1 must still be this one's: a wall at each end and eighteen '0' cells between.
  SetGrid(Walled('0'));
  game.level = 4;
  const std::string said = StartWith();
  EXPECT_EQ(game.scene, 4);
  EXPECT_EQ(std::string(game.grid[1], kGridColumns), "10000000000000000001");
  // Searched for and not compared whole, since the file's path may stand before the name. The text
  // spans both lines, so it also checks that the missing file is reported before the fallback.
  EXPECT_NE(said.find("map4.txt: no such file\nzorb: level 4 is played on the maze already loaded\n"),
            std::string::npos)
      << said;
  EXPECT_EQ(game.dots[0].active, 1);
}

TEST_F(GameStartTest, MissingLevelFileInTheFirstGameLeavesTheDotsOut) {
  // No grid is set here, so it still holds zero bytes. These are not the character '0' that marks
  // floor, which is why no dot finds a place, while the enemies, stopped only by blocking cells,
  // do. The scene still moves on to the level.
  game.level = 4;
  const std::string said = StartWith();
  EXPECT_EQ(game.scene, 4);
  EXPECT_NE(said.find("level 4 has no floor for dots"), std::string::npos) << said;
  for (int i = 0; i < game.dotCount; ++i) EXPECT_EQ(game.dots[i].active, 0);
  for (const Enemy& e : game.enemies) EXPECT_EQ(e.inPlay, 1) << "a grid of zero bytes blocks nothing";
}

TEST_F(GameStartTest, LevelOfWallsStartsWithNothingInPlay) {
  game.level = 3;
  const std::string said = StartWith();
  EXPECT_EQ(game.scene, 3);
  EXPECT_NE(said.find("level 3 has no floor for dots"), std::string::npos) << said;
  // Lacking start spots is reported and does not stop the start: the scene has already been
  // checked to be 3. The message gives both the number left out and the total.
  EXPECT_NE(said.find("level 3 has no free start spot for 3 of the 3 enemies"), std::string::npos) << said;
}

// ---- Result screens -------------------------------------------------------------------------------

struct ResultCase {
  const char* name;
  // A plain function pointer lets one test body run both screens. Comparing it with ClearScreen
  // also tells which scene the game has to be in beforehand.
  void (*screen)();
  std::vector<int> keys;
  int expectedScene;
};
void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

class ResultTable : public GameTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ResultTable, ShowsTheScoreAndLeads) {
  const ResultCase& c = GetParam();
  game.scene = c.screen == ClearScreen ? kSceneCleared : kSceneGameOver;
  game.score = 1234;
  // The game-over screen does not return while Space is down, so the keys are let go after 50 ms.
  // An empty list simply holds nothing.
  HoldFor(c.keys, 50 * kMs);
  RunFrame(c.screen);
  EXPECT_EQ(game.scene, c.expectedScene);
  // Deciding sets the score back to 150 within the same call, so 1234 can be on the picture only
  // if the text is drawn before the reset.
  EXPECT_TRUE(ShowsText(CopyOfBackBuffer(), 330, 416, 35, "1234点", 640, 470)) << "the score from before the reset";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResultTable,
    ::testing::Values(
        ResultCase{"ClearStays", ClearScreen, {}, kSceneCleared},
        ResultCase{"ClearQuits", ClearScreen, {KEY_INPUT_ESCAPE}, kSceneQuit},
        ResultCase{"ClearDecides", ClearScreen, {KEY_INPUT_SPACE}, kSceneTitle},
        ResultCase{"ClearDecideWinsOverQuit", ClearScreen, {KEY_INPUT_SPACE, KEY_INPUT_ESCAPE}, kSceneTitle},
        ResultCase{"GameOverStays", GameOverScreen, {KEY_INPUT_RIGHT}, kSceneGameOver},
        ResultCase{"GameOverQuits", GameOverScreen, {KEY_INPUT_ESCAPE}, kSceneQuit},
        ResultCase{"GameOverDecides", GameOverScreen, {KEY_INPUT_SPACE}, kSceneTitle},
        ResultCase{"GameOverDecideWinsOverQuit", GameOverScreen, {KEY_INPUT_SPACE, KEY_INPUT_ESCAPE}, kSceneTitle}),
    CaseName());

// ---- The screens' waits for keys to be let go ----------------------------------------------------

struct ReleaseWaitCase {
  const char* name;
  void (*screen)();
  int scene;
  // Each entry gives the complete set of keys held from its time on, not a difference: a key
  // missing from the next entry has been let go.
  std::vector<headless::InputChange> keys;
  // Without a value the window stays open. The test also derives from it what ProcessMessage must
  // report afterwards.
  std::optional<int64_t> closeAtMs;
  int64_t endsAtMs;  // within a millisecond's poll
  int sceneAfter;
};
void PrintTo(const ReleaseWaitCase& c, std::ostream* os) { *os << c.name; }

class ReleaseWaitTable : public GameTest, public ::testing::WithParamInterface<ReleaseWaitCase> {};

// Inside its frame, presenting nothing, a screen waits for the keys it names to be let go, or for the
// window to close.
TEST_P(ReleaseWaitTable, WaitsInsideTheFrameUntilLetGoOrClosed) {
  const ReleaseWaitCase& c = GetParam();
  game.scene = c.scene;
  headless::Script script;
  script.changes = c.keys;
  if (c.closeAtMs) script.closeAtMicros = *c.closeAtMs * kMs;
  headless::SetScript(script);
  const int presents = headless::PresentCount();
  // Called directly, because RunFrame would present the frame and spoil the count taken above.
  c.screen();
  EXPECT_GE(headless::NowMicros(), c.endsAtMs * kMs);
  // Together with the line above this gives a window of 10 ms on the script's clock: for 300 it is
  // 300,000 up to but not including 310,000 microseconds. The clear screen's 0 means that it must
  // be back long before Space comes up at 300 ms.
  EXPECT_LT(headless::NowMicros(), (c.endsAtMs + 10) * kMs);
  EXPECT_EQ(headless::PresentCount(), presents) << "nothing is presented while waiting";
  EXPECT_EQ(game.scene, c.sceneAfter);
  EXPECT_EQ(ProcessMessage() != 0, c.closeAtMs.has_value());
}

// In the two close cases the key is never let go, so only the close at 100 ms can end the wait.
// The next scene is set all the same; leaving the program is left to whoever sees ProcessMessage
// turn nonzero.
INSTANTIATE_TEST_SUITE_P(Cases, ReleaseWaitTable,
                         ::testing::Values(
                             // The title waits for every key, S too, once a level key has been pressed.
                             ReleaseWaitCase{"TitleWaitsForEveryKey",
                                             TitleScreen,
                                             kSceneTitle,
                                             {{.atMicros = 0, .keys = {KEY_INPUT_Z, KEY_INPUT_S}},
                                              {.atMicros = 50 * kMs, .keys = {KEY_INPUT_S}},
                                              {.atMicros = 300 * kMs, .keys = {}}},
                                             std::nullopt,
                                             300,
                                             kSceneDotCount},
                             ReleaseWaitCase{"TitleWaitEndsAtClose",
                                             TitleScreen,
                                             kSceneTitle,
                                             {{.atMicros = 0, .keys = {KEY_INPUT_Z}}},
                                             100,
                                             100,
                                             kSceneDotCount},
                             // The game-over screen waits for Space only: an arrow still held does not keep it.
                             ReleaseWaitCase{"GameOverWaitsForTheDecideKeyOnly",
                                             GameOverScreen,
                                             kSceneGameOver,
                                             {{.atMicros = 0, .keys = {KEY_INPUT_SPACE, KEY_INPUT_RIGHT}},
                                              {.atMicros = 300 * kMs, .keys = {KEY_INPUT_RIGHT}}},
                                             std::nullopt,
                                             300,
                                             kSceneTitle},
                             ReleaseWaitCase{"GameOverWaitEndsAtClose",
                                             GameOverScreen,
                                             kSceneGameOver,
                                             {{.atMicros = 0, .keys = {KEY_INPUT_SPACE}}},
                                             100,
                                             100,
                                             kSceneTitle},
                             // The clear screen does not wait at all.
                             ReleaseWaitCase{
                                 "ClearLeavesWhileSpaceIsHeld",
                                 ClearScreen,
                                 kSceneCleared,
                                 {{.atMicros = 0, .keys = {KEY_INPUT_SPACE}}, {.atMicros = 300 * kMs, .keys = {}}},
                                 std::nullopt,
                                 0,
                                 kSceneTitle}),
                         CaseName());

// The handles of the pictures and the sound, by name (State: GameState, const or not).
template <class State>
auto Handles(State& s) {
  // decltype makes these int pointers for a state that may be written and const ones otherwise, so
  // AfterAGame can fill the handles through the same list that Fields reads. They point into s
  // itself, which must outlive the list.
  std::vector<std::pair<std::string, decltype(&s.imgTitle)>> handles = {{"imgTitle", &s.imgTitle},
                                                                        {"imgCountBack", &s.imgCountBack},
                                                                        {"imgClear", &s.imgClear},
                                                                        {"imgGameOver", &s.imgGameOver},
                                                                        {"imgWall", &s.imgWall},
                                                                        {"imgKeyWall", &s.imgKeyWall},
                                                                        {"imgKeyWallOpen", &s.imgKeyWallOpen},
                                                                        {"imgKey", &s.imgKey},
                                                                        {"imgStar", &s.imgStar},
                                                                        {"imgDot", &s.imgDot},
                                                                        {"imgExplosion", &s.imgExplosion},
                                                                        {"imgEnemy", &s.imgEnemy},
                                                                        {"imgEnemyAlt", &s.imgEnemyAlt},
                                                                        {"sndExplosion", &s.sndExplosion}};
  // The array bounds are repeated here as numbers and must follow GameState if it changes. 14
  // single handles, 3 of imgMunch and 2 * 4 of imgPlayer make 25.
  for (int i = 0; i < 3; ++i) handles.push_back({"imgMunch[" + std::to_string(i) + "]", &s.imgMunch[i]});
  for (int frame = 0; frame < 2; ++frame) {
    for (int facing = 0; facing < 4; ++facing) {
      handles.push_back(
          {"imgPlayer[" + std::to_string(frame) + "][" + std::to_string(facing) + "]", &s.imgPlayer[frame][facing]});
    }
  }
  return handles;
}

// Every field of the game state by name, the grid, enemies, dots and handles included, so that a comparison
// names the field that differs.
std::vector<std::pair<std::string, double>> Fields(const GameState& s) {
  // One type for all fields lets a single vector comparison cover them; a double holds every
  // 32-bit int, char and float exactly. The list is kept by hand, so a field added to GameState
  // goes unchecked until it is added here.
  std::vector<std::pair<std::string, double>> fields = {{"scene", s.scene},
                                                        {"level", s.level},
                                                        {"countCursorY", s.countCursorY},
                                                        {"dotCount", s.dotCount},
                                                        {"altEnemyLook", s.altEnemyLook},
                                                        {"score", s.score},
                                                        {"playerX", s.playerX},
                                                        {"playerY", s.playerY},
                                                        {"playerRadius", s.playerRadius},
                                                        {"playerDir", s.playerDir},
                                                        {"dashBonus", s.dashBonus},
                                                        {"stepCount", s.stepCount},
                                                        {"animFrame", s.animFrame},
                                                        {"keyX", s.keyX},
                                                        {"keyY", s.keyY},
                                                        {"keyRadius", s.keyRadius},
                                                        {"keyTaken", s.keyTaken},
                                                        {"starX", s.starX},
                                                        {"starY", s.starY},
                                                        {"starRadius", s.starRadius},
                                                        {"starReached", s.starReached}};
  // The values are stored, not the pointers: two states lie at different addresses and would never
  // compare equal.
  for (const auto& [name, handle] : Handles(s)) fields.push_back({name, *handle});
  for (int r = 0; r < kGridRows; ++r) {
    for (int c = 0; c < kGridColumns; ++c) {
      fields.push_back({"grid[" + std::to_string(r) + "][" + std::to_string(c) + "]", s.grid[r][c]});
    }
  }
  for (int i = 0; i < kEnemyCount; ++i) {
    const std::string e = "enemies[" + std::to_string(i) + "].";
    const Enemy& enemy = s.enemies[i];
    fields.insert(fields.end(),
                  {{e + "x", enemy.x}, {e + "y", enemy.y}, {e + "radius", enemy.radius}, {e + "inPlay", enemy.inPlay}});
  }
  for (int i = 0; i < kMaxDots; ++i) {
    const std::string d = "dots[" + std::to_string(i) + "].";
    const Dot& dot = s.dots[i];
    fields.insert(fields.end(),
                  {{d + "active", dot.active}, {d + "x", dot.x}, {d + "y", dot.y}, {d + "radius", dot.radius}});
  }
  return fields;
}

// A game state as a game on level 2 may end: every field away from its start value, the key taken, the star
// reached and the enemies' other look chosen; the handles numbered apart.
GameState AfterAGame(int scene) {
  GameState s;
  s.scene = scene;
  s.level = 2;
  s.countCursorY = 150;
  s.dotCount = 30;
  s.altEnemyLook = 1;
  s.score = 1234;
  s.playerX = 200;
  s.playerY = 300;
  s.playerDir = kFacingRight;
  s.dashBonus = 16;
  s.stepCount = 3;
  s.animFrame = 1;
  s.keyX = 64;
  s.keyY = 96;
  s.keyRadius = 14.0f;
  s.keyTaken = 1;
  s.starX = 576;
  s.starY = 416;
  s.starRadius = 14.0f;
  // Only a cleared game has reached the star, so this field alone depends on which result screen
  // is tested.
  s.starReached = scene == kSceneCleared ? 1 : 0;
  for (int r = 0; r < kGridRows; ++r) {
    // Gives neighbouring cells different digits: row 0 begins 0, 1, 2 and row 1 begins 7, 8, 9. A
    // cleared, shifted or reloaded grid would therefore show in the comparison.
    for (int c = 0; c < kGridColumns; ++c) s.grid[r][c] = static_cast<char>('0' + (r * 7 + c) % 10);
  }
  for (int i = 0; i < kEnemyCount; ++i) s.enemies[i] = {.x = 100 + i, .y = 200 + i, .radius = 14.0f, .inPlay = i != 1};
  for (int i = 0; i < kMaxDots; ++i) s.dots[i] = {.active = i % 2, .x = 32 + i, .y = 48 + i, .radius = 4.0f};
  int handle = 100;
  // Gives the 25 handles the numbers 100 to 124, so that a lost or swapped one is noticed.
  for (const auto& field : Handles(s)) *field.second = handle++;
  return s;
}

class ResetAfterAGame : public GameTest, public ::testing::WithParamInterface<int> {};

// Space on a result screen starts the next game afresh in exactly the score, the player's place, the key,
// the star and the enemies' look; everything else carries over as the game left it.
TEST_P(ResetAfterAGame, SetsExactlyTheFieldsOfANewGame) {
  game = AfterAGame(GetParam());
  // Taken before the screen runs, then changed only in the fields a new game resets. Whatever else
  // the screen touches shows up as a difference.
  GameState expected = game;
  expected.scene = kSceneTitle;
  expected.score = 150;
  // The start cell is column 1, row 1: 1 * 32 in both directions.
  expected.playerX = 32;
  expected.playerY = 32;
  expected.keyTaken = 0;
  expected.starReached = 0;
  expected.altEnemyLook = 0;
  HoldFor({KEY_INPUT_SPACE}, 50 * kMs);
  RunFrame(GetParam() == kSceneCleared ? ClearScreen : GameOverScreen);
  EXPECT_EQ(Fields(game), Fields(expected));
}

INSTANTIATE_TEST_SUITE_P(ResultScreens, ResetAfterAGame, ::testing::Values(kSceneCleared, kSceneGameOver),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // The parameter is a bare scene number without a name field, so the
                           // test names are made here.
                           return std::string(info.param == kSceneCleared ? "Clear" : "GameOver");
                         });

// After a game, Space on the result screen leads back to the title, and the next game starts as the
// first did: the score, the player's place, the key and the star afresh, every dot in play, and the same
// texts on the screen.
TEST_F(GameTest, ASecondGameStartsAsTheFirstDid) {
  struct Start {
    int score, playerX, playerY, keyTaken, starReached, altEnemyLook, dotsInPlay;
    std::vector<uint32_t> texts;  // the score line and the coordinates
    // Compares member by member, the pixels in texts included. A field added to Start is compared
    // without further work.
    bool operator==(const Start&) const = default;
  };
  struct FirstPlayFrames : kit::Observer {
    // The first present in scene 1 closes the start animation; the second is the first frame of play.
    void OnPresent() override {
      cleared = cleared || game.scene == kSceneCleared;
      // Counts presents in a row within scene 1 and falls back to 0 in any other scene. The value
      // 2 is thus met once per game, and the second game is recorded like the first.
      playFrames = game.scene == 1 ? playFrames + 1 : 0;
      if (playFrames == 2) {
        int active = 0;
        for (int i = 0; i < DotsInPlay(); ++i) active += game.dots[i].active;
        std::vector<uint32_t> texts;
        for (int y = 0; y < kit::kScreenHeight; ++y) {
          // Keeps rows 0 to 39 and those from 420 down.
          if (y >= 40 && y < 420) continue;  // the maze and the actors between the texts
          for (int x = 0; x < kit::kScreenWidth; ++x) texts.push_back(PixelAt(x, y));
        }
        starts.push_back({game.score, game.playerX, game.playerY, game.keyTaken, game.starReached, game.altEnemyLook,
                          active, texts});
      }
    }
    int playFrames = 0;
    bool cleared = false;
    std::vector<Start> starts;
  } observer;
  // Ends the session already running, since WinMain goes through the whole program from its start.
  // The media folder, script and observer are set after this and before that call.
  DxLib_End();
  kit::SetMediaRoot(FixturePath("media"));
  headless::Script script;
  auto at = [](int64_t ms, std::vector<int> keys) { return headless::InputChange{ms * kMs, std::move(keys)}; };
  // Level 1 along its corridor to the star, back to the title, and level 1 again.
  script.changes = {at(0, {KEY_INPUT_Z}),        at(50, {}),   at(400, {KEY_INPUT_SPACE}),  at(450, {}),
                    at(2500, {KEY_INPUT_RIGHT}), at(5000, {}), at(5500, {KEY_INPUT_SPACE}), at(5550, {}),
                    at(6000, {KEY_INPUT_Z}),     at(6050, {}), at(6400, {KEY_INPUT_SPACE}), at(6450, {})};
  // Ends the main loop, and with it WinMain. The second Space at 6400 ms is followed by at least
  // 1700 ms of animation, so play begins after 8100 ms and the close must leave room for two
  // presents beyond that.
  script.closeAtMicros = 9000 * kMs;
  headless::SetScript(script);
  kit::SetObserver(&observer);
  ::testing::internal::CaptureStderr();  // the fixture media have no pictures
  EXPECT_EQ(WinMain(), 0);
  ::testing::internal::GetCapturedStderr();
  // An assertion that stops the test, because the lines below index both records.
  ASSERT_EQ(observer.starts.size(), 2u);
  EXPECT_TRUE(observer.cleared) << "the first game reached the star, its score grown, the key perhaps taken";
  // No arrow key is pressed in the dot-count choice, so the cursor's starting place, ten dots,
  // stands.
  EXPECT_EQ(observer.starts[0].dotsInPlay, 10);
  // Guards the comparison below: two pictures without any text would be equal as well.
  EXPECT_GT(std::count(observer.starts[0].texts.begin(), observer.starts[0].texts.end(), 0xFF0000u), 0);
  EXPECT_TRUE(observer.starts[1] == observer.starts[0]);
}

}  // namespace
}  // namespace zorb_test
