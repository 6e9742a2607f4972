// waits_test.cpp -- WaitTimer, WaitKey, the paced present and the inactive window, on the virtual clock;
// and SIGINT and SIGTERM, which close the window unless the player's shell ignores them.
#include <csignal>

#include "kit_fixture.h"

namespace {

using Waits = HeadlessKit;

TEST_F(Waits, WaitTimerTakesItsTime) {
  WaitTimer(1000);
  EXPECT_EQ(headless::NowMicros(), 1'000'000);
}

TEST_F(Waits, WaitTimerEndsWhenTheWindowCloses) {
  headless::Script script;
  script.closeAtMicros = 300'000;
  headless::SetScript(script);
  WaitTimer(1000);
  EXPECT_EQ(headless::NowMicros(), 300'000);
  EXPECT_EQ(ProcessMessage(), -1);
}

TEST_F(Waits, ScreenFlipPacesAtSixtyFramesASecond) {
  WaitTimer(5);
  ScreenFlip();  // the first frame goes out at once, and sets the beat
  EXPECT_EQ(headless::NowMicros(), 5'000);
  for (int i = 0; i < 60; ++i) ScreenFlip();
  EXPECT_EQ(headless::NowMicros(), 1'005'000);
  WaitTimer(20);
  ScreenFlip();  // a late frame takes the next beat: 1.005 + 2/60 s
  EXPECT_EQ(headless::NowMicros(), 1'038'333);
}

TEST_F(Waits, ScreenFlipNoLongerWaitsOnceTheWindowIsClosed) {
  headless::CloseWindow();
  for (int i = 0; i < 17; ++i) ScreenFlip();  // a whole start animation's worth of presents
  EXPECT_EQ(headless::NowMicros(), 0);
}

TEST_F(Waits, WaitKeyWaitsForReleaseThenForAPress) {
  headless::Script script;
  script.changes = {{0, {KEY_INPUT_ESCAPE}}, {100'000, {}}, {400'000, {KEY_INPUT_RETURN}}};
  headless::SetScript(script);
  EXPECT_EQ(WaitKey(), KEY_INPUT_RETURN);
  EXPECT_EQ(headless::NowMicros(), 400'000);
}

// The wait after Esc takes a tap as every wait does: a key pressed and let go between two of its reads,
// however short the press, ends it as a held key would.
TEST_F(Waits, WaitKeyTakesATapOfAnyLength) {
  for (const int64_t tap : {1'000, 30'000, 60'000}) {
    SCOPED_TRACE(tap);
    const int64_t start = headless::NowMicros();
    headless::Script script;
    script.changes = {{start, {KEY_INPUT_ESCAPE}},
                      {start + 50'000, {}},
                      {start + 400'000, {KEY_INPUT_X}},
                      {start + 400'000 + tap, {}}};
    script.closeAtMicros = start + 2'000'000;
    headless::SetScript(script);
    EXPECT_EQ(WaitKey(), KEY_INPUT_X);
    EXPECT_EQ(headless::NowMicros(), start + 400'000);
  }
}

TEST_F(Waits, WaitKeyReturnsAtOnceOnceTheWindowIsClosed) {
  headless::HoldKeys({KEY_INPUT_SPACE});
  headless::CloseWindow();
  EXPECT_EQ(WaitKey(), 0);
  EXPECT_EQ(headless::NowMicros(), 0);
}

TEST_F(Waits, NothingReturnsWhileTheWindowIsInactive) {
  ScreenFlip();
  headless::Script script;
  script.activeChanges = {{10'000, false}, {2'000'000, true}};
  headless::SetScript(script);
  WaitTimer(20);  // the window goes inactive in the middle of this wait
  EXPECT_EQ(headless::NowMicros(), 2'000'000);
  EXPECT_EQ(ProcessMessage(), 0);
}

TEST_F(Waits, ClosingAnInactiveWindowEndsTheWait) {
  ScreenFlip();
  headless::Script script;
  script.activeChanges = {{0, false}};
  script.closeAtMicros = 500'000;
  headless::SetScript(script);
  EXPECT_EQ(ProcessMessage(), -1);
  EXPECT_EQ(headless::NowMicros(), 500'000);
}

// A window opened without the focus (the player clicked elsewhere while it started, a page loaded in the
// background) shows its first frame, input read and all, rather than staying black; the game stands still
// from then on, until the focus comes.
TEST_F(Waits, TheFirstFrameIsShownWithoutTheFocusAndTheGameStandsStillAfterIt) {
  headless::Script script;
  script.activeChanges = {{0, false}, {3'000'000, true}};
  headless::SetScript(script);
  EXPECT_EQ(ProcessMessage(), 0);
  EXPECT_EQ(GetJoypadInputState(DX_INPUT_KEY_PAD1), 0);
  ScreenFlip();
  EXPECT_EQ(headless::PresentCount(), 1);
  EXPECT_EQ(headless::NowMicros(), 0);
  EXPECT_EQ(ProcessMessage(), 0);
  EXPECT_EQ(headless::NowMicros(), 3'000'000);
  ScreenFlip();
  EXPECT_EQ(headless::PresentCount(), 2);
}

// A signal the player's shell ignores (nohup) stays ignored while the game runs, and after; the other
// closes the window, and is given back as it was.
TEST(ClosingSignals, CloseTheWindowButAnIgnoredOneStaysIgnored) {
  std::signal(SIGTERM, SIG_IGN);
  headless::SetScript({});
  ASSERT_EQ(DxLib_Init(), 0);
  std::raise(SIGTERM);
  EXPECT_EQ(ProcessMessage(), 0);
  std::raise(SIGINT);
  EXPECT_EQ(ProcessMessage(), -1);
  DxLib_End();
  EXPECT_EQ(std::signal(SIGTERM, SIG_DFL), SIG_IGN);
  EXPECT_EQ(std::signal(SIGINT, SIG_DFL), SIG_DFL);
}

}  // namespace
