// faults_test.cpp -- what the world does to a running game: the window closed inside every wait ends the
// program promptly, and a controller unplugged during play counts as nothing held.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "actors/actors.h"
#include "game_fixture.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/kit_for_tools.h"
#include "screens/screens.h"

namespace zorb_test {
namespace {

constexpr int64_t kMs = 1000;

// Closes the window the first time the trigger holds: at a present (word -1) or at an answer of the input
// word (inside the waits that poll it). Keeps the scenes passed through.
class CloseWhen : public kit::Observer {
 public:
  explicit CloseWhen(std::function<bool(int word)> trigger) : trigger_(std::move(trigger)) {}
  void OnPresent() override { Test(-1); }
  void OnInputWord(int word) override { Test(word); }
  int64_t closedAt() const { return closedAt_; }
  const std::vector<int>& scenes() const { return scenes_; }

 private:
  void Test(int word) {
    if (scenes_.empty() || scenes_.back() != game.scene) scenes_.push_back(game.scene);
    if (closedAt_ < 0 && trigger_ && trigger_(word)) {
      closedAt_ = headless::NowMicros();
      headless::CloseWindow();
    }
  }
  std::function<bool(int)> trigger_;
  int64_t closedAt_ = -1;
  std::vector<int> scenes_;
};

headless::InputChange At(int64_t ms, std::vector<int> keys) { return {.atMicros = ms * kMs, .keys = std::move(keys)}; }

// Level 1 with 10 dots, started at 400 ms.
const std::vector<headless::InputChange> kStartLevel1 = {At(0, {KEY_INPUT_Z}), At(50, {}), At(400, {KEY_INPUT_SPACE}),
                                                         At(450, {})};
// Level 2, the open room, then down into the enemies with Space held from then on.
const std::vector<headless::InputChange> kDieWithSpaceHeld = {At(0, {KEY_INPUT_X}), At(50, {}),
                                                              At(400, {KEY_INPUT_SPACE}), At(450, {}),
                                                              At(2500, {KEY_INPUT_DOWN, KEY_INPUT_SPACE})};

// The frame under way when the window closes is still presented: the program ends within one frame.
constexpr int64_t kOneFrame = 16'667 + 1;

struct CloseCase {
  const char* name;
  std::vector<headless::InputChange> keys;
  std::function<bool(int word)> trigger;  // when to close; none: at closeAtMs
  int64_t closeAtMs;
  int64_t longestAfterClose;  // virtual time from the close to the end of the program
  int sceneReached;           // the wait belongs to this scene
};

class CloseInEveryWait : public GameTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseInEveryWait, EndsTheProgramPromptly) {
  DxLib_End();
  game = GameState{};
  kit::SetRandomSeed(5);
  kit::SetMediaRoot(FixturePath("media"));
  headless::Script script;
  script.changes = GetParam().keys;
  if (!GetParam().trigger) script.closeAtMicros = GetParam().closeAtMs * kMs;
  headless::SetScript(script);
  CloseWhen observer(GetParam().trigger);
  kit::SetObserver(&observer);
  ::testing::internal::CaptureStderr();  // the fixture media have no pictures
  EXPECT_EQ(WinMain(), 0);
  ::testing::internal::GetCapturedStderr();
  kit::SetObserver(nullptr);
  const int64_t closedAt = GetParam().trigger ? observer.closedAt() : GetParam().closeAtMs * kMs;
  ASSERT_GE(closedAt, 0) << "the wait was never reached";
  EXPECT_NE(std::find(observer.scenes().begin(), observer.scenes().end(), GetParam().sceneReached),
            observer.scenes().end());
  EXPECT_LE(headless::NowMicros() - closedAt, GetParam().longestAfterClose);
}

// Counts the answers of the input word that pass the test, so as to close well inside a wait.
std::function<bool(int)> AfterAnswers(int answers, std::function<bool(int)> test) {
  return [answers, test, seen = 0](int word) mutable { return word >= 0 && test(word) && ++seen > answers; };
}

INSTANTIATE_TEST_SUITE_P(
    Waits, CloseInEveryWait,
    ::testing::Values(
        // Z held for ever: the title waits for every key to be let go.
        CloseCase{"TitleWaitForRelease",
                  {At(100, {KEY_INPUT_Z})},
                  AfterAnswers(50, [](int word) { return word == PAD_INPUT_1; }),
                  0,
                  kOneFrame,
                  kSceneTitle},
        // The 17 steps of the start animation run out without their waits: at most 17 frames.
        CloseCase{"StartAnimation", kStartLevel1,
                  [](int) { return game.scene == kSceneDotCount && headless::NowMicros() > 700 * kMs; }, 0,
                  17 * kOneFrame, kSceneDotCount},
        // The explosion's present comes just before its second-long pause.
        CloseCase{"ExplosionPause", kDieWithSpaceHeld,
                  [](int word) { return word < 0 && game.scene == kSceneGameOver; }, 0, kOneFrame, kSceneGameOver},
        // Space held as the game-over screen comes up: it waits for Space to be let go.
        CloseCase{"GameOverWaitForRelease", kDieWithSpaceHeld,
                  AfterAnswers(50, [](int word) { return game.scene == kSceneGameOver && (word & PAD_INPUT_10); }), 0,
                  kOneFrame, kSceneGameOver},
        // After Esc, WaitKey waits for every key to be let go; S stays held.
        CloseCase{"WaitKeyAfterEscape",
                  {At(100, {KEY_INPUT_ESCAPE}), At(200, {KEY_INPUT_S})},
                  nullptr,
                  1000,
                  0,
                  kSceneTitle}),
    CaseName());

TEST_F(GameTest, ControllerUnpluggedDuringPlayCountsAsNothingHeld) {
  SetGrid(Walled('0'));
  game.scene = 1;
  headless::Script script;
  script.controllerAttached = true;
  script.changes = {{.atMicros = 0, .keys = {}, .padButtons = 0, .padAxisX = 32767}};  // the stick pushed right
  headless::SetScript(script);
  for (int frame = 0; frame < 5; ++frame) RunFrame(PlayScreen);
  EXPECT_EQ(game.playerX, 32 + 5 * 4);

  script.controllerUnreadable = true;  // unplugged with the stick still pushed
  headless::SetScript(script);
  for (int frame = 0; frame < 5; ++frame) RunFrame(PlayScreen);
  EXPECT_EQ(game.playerX, 32 + 5 * 4);
  EXPECT_EQ(GetJoypadInputState(DX_INPUT_KEY_PAD1), 0);
  EXPECT_EQ(CheckHitKeyAll(DX_CHECKINPUT_ALL), 0) << "nor does it keep WaitKey waiting";
}

}  // namespace
}  // namespace zorb_test
