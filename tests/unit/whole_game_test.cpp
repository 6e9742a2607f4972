// whole_game_test.cpp -- whole games through WinMain with a seed and a script of keys: one to the star, one
// to a death, and the result screens' scores.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "game_fixture.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/kit_for_tools.h"

namespace zorb_test {
namespace {

constexpr int64_t kMs = 1000;

// Keeps the scenes that the main loop passed through, and the score and last frame of each result screen.
class SceneRecorder : public kit::Observer {
 public:
  void OnEscapeTest() override {
    if (scenes.empty() || scenes.back() != game.scene) scenes.push_back(game.scene);
  }
  void OnPresent() override {
    if (game.scene == kSceneCleared || game.scene == kSceneGameOver) {
      scoreShown[game.scene] = game.score;
      lastFrame[game.scene] = CopyOfBackBuffer();
    }
  }
  std::vector<int> scenes;
  std::map<int, int> scoreShown;
  std::map<int, std::vector<uint32_t>> lastFrame;
};

// Every key change lands on a frame boundary (a multiple of 1/60 s): a screen reads the keys there.
headless::InputChange At(int64_t ms, std::vector<int> keys) { return {.atMicros = ms * kMs, .keys = std::move(keys)}; }

TEST_F(GameTest, TwoGamesToTheStarAndToADeath) {
  DxLib_End();
  game = GameState{};
  kit::SetRandomSeed(7);
  kit::SetMediaRoot(FixturePath("media"));
  headless::Script script;
  script.changes = {
      // Level 1, one step down to 20 dots, start, and walk the corridor to the star.
      At(0, {KEY_INPUT_Z}), At(50, {}), At(100, {KEY_INPUT_DOWN}), At(150, {}), At(400, {KEY_INPUT_SPACE}), At(450, {}),
      At(500, {KEY_INPUT_RIGHT}), At(5000, {}),
      // Back to the title from the clear screen.
      At(5500, {KEY_INPUT_SPACE}), At(5550, {}),
      // Level 2, the arrow down once more from where it was left (30 dots), and walk down into the enemies.
      At(6000, {KEY_INPUT_X}), At(6050, {}), At(6200, {KEY_INPUT_DOWN}), At(6250, {}), At(6500, {KEY_INPUT_SPACE}),
      At(6550, {}), At(6600, {KEY_INPUT_DOWN}), At(20000, {}),
      // Back to the title from the game-over screen.
      At(20500, {KEY_INPUT_SPACE}), At(20600, {})};
  script.closeAtMicros = 21000 * kMs;
  headless::SetScript(script);
  SceneRecorder recorder;
  kit::SetObserver(&recorder);

  ::testing::internal::CaptureStderr();  // the fixture media folder has no pictures and no sound
  EXPECT_EQ(WinMain(), 0);
  ::testing::internal::GetCapturedStderr();
  kit::SetObserver(nullptr);

  EXPECT_EQ(recorder.scenes, (std::vector<int>{kSceneTitle, kSceneDotCount, 1, kSceneCleared, kSceneTitle,
                                               kSceneDotCount, 2, kSceneGameOver, kSceneTitle}));
  // Every dot lies on the path walked: 150 and 50 for each.
  EXPECT_EQ(recorder.scoreShown[kSceneCleared], 150 + 20 * 50);
  EXPECT_EQ(recorder.scoreShown[kSceneGameOver], 150 + 30 * 50);
  EXPECT_EQ(game.score, 150);
  EXPECT_EQ(game.countCursorY, 150);
  EXPECT_EQ(game.dotCount, 30);
  EXPECT_EQ(game.playerDir, kFacingDown);

  Restart(seed_);
  EXPECT_TRUE(ShowsText(recorder.lastFrame[kSceneCleared], 330, 416, 35, "1150点", 640, 470));
  EXPECT_TRUE(ShowsText(recorder.lastFrame[kSceneGameOver], 330, 416, 35, "1650点", 640, 470));
}

TEST_F(GameTest, EscapeEndsTheGameAfterAKeyPress) {
  DxLib_End();
  game = GameState{};
  kit::SetMediaRoot(FixturePath("media"));
  headless::Script script;
  script.changes = {At(100, {KEY_INPUT_ESCAPE}), At(200, {}), At(300, {KEY_INPUT_RETURN})};
  headless::SetScript(script);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(WinMain(), 0);
  ::testing::internal::GetCapturedStderr();
  EXPECT_GE(headless::NowMicros(), 300 * kMs);
  EXPECT_LT(headless::NowMicros(), 310 * kMs);
}

}  // namespace
}  // namespace zorb_test
