// main_loop_test.cpp -- the order of the main loop: the tests at the top of each pass, the presented
// frames, the title as the first of them, and the wait for a key that follows Esc but not a closed window.
#include "game_fixture.h"
#include "kit_fixture.h"

namespace {

// Counts presents and, on one chosen present, asks the game to quit as a screen would.
class QuitOnPresent : public kit::Observer {
 public:
  explicit QuitOnPresent(int present) : quitAt_(present) {}
  void OnPresent() override {
    if (++presents_ == quitAt_) game.scene = kSceneQuit;
  }
  void OnEscapeTest() override { ++passes_; }
  int presents() const { return presents_; }
  int passes() const { return passes_; }

 private:
  int quitAt_;
  int presents_ = 0;
  int passes_ = 0;
};

class MainLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    game = GameState{};
    kit::SetRandomSeed(1);
    kit::SetMediaRoot(ZORB_SOURCE_DIR "/media");
    kit::SetObserver(&observer_);
  }
  void TearDown() override {
    kit::SetObserver(nullptr);
    headless::SetScript({});
    kit::SetMediaRoot("");
  }
  QuitOnPresent observer_{-1};
};

TEST_F(MainLoop, EscapeEndsTheLoopAndThenWaitsForAFreshKeyPress) {
  headless::Script script;
  script.changes = {{100'000, {KEY_INPUT_ESCAPE}}, {300'000, {}}, {700'000, {KEY_INPUT_RETURN}}};
  headless::SetScript(script);
  EXPECT_EQ(WinMain(), 0);
  EXPECT_EQ(headless::NowMicros(), 700'000);
  // The first frame goes out at once, the next ones at 1/60 s: the seventh is presented at 100 ms, so the
  // eighth pass sees Esc at its top.
  EXPECT_EQ(observer_.presents(), 7);
  EXPECT_EQ(observer_.passes(), 8);
}

TEST_F(MainLoop, ClosingTheWindowEndsWithoutWaitingForAKey) {
  headless::Script script;
  script.changes = {{0, {KEY_INPUT_S}}};  // a key held throughout would keep WaitKey waiting
  script.closeAtMicros = 100'000;
  headless::SetScript(script);
  EXPECT_EQ(WinMain(), 0);
  EXPECT_EQ(headless::NowMicros(), 100'000);
  EXPECT_EQ(observer_.presents(), 7);
}

TEST_F(MainLoop, QuitSceneStillPresentsItsFrameThenWaitsForAKey) {
  observer_ = QuitOnPresent(3);
  headless::Script script;
  script.changes = {{500'000, {KEY_INPUT_RETURN}}};
  headless::SetScript(script);
  EXPECT_EQ(WinMain(), 0);
  EXPECT_EQ(observer_.presents(), 3);
  EXPECT_EQ(observer_.passes(), 4);  // the fourth pass stops at its scene test, before drawing
  // WaitKey reads the keys once a millisecond, from the third frame's 33.3 ms on.
  EXPECT_GE(headless::NowMicros(), 500'000);
  EXPECT_LT(headless::NowMicros(), 501'000);
}

TEST_F(MainLoop, WindowClosedBeforeTheFirstPassDrawsNothing) {
  headless::Script script;
  script.closeAtMicros = 0;
  headless::SetScript(script);
  EXPECT_EQ(WinMain(), 0);
  EXPECT_EQ(observer_.presents(), 0);
}

TEST_F(MainLoop, KitThatCannotStartEndsWithMinusOne) {
  headless::FailNextOpen();
  EXPECT_EQ(WinMain(), -1);
  EXPECT_EQ(observer_.presents(), 0);
}

// The first frame the player sees is the title: its picture, and its labels over it.
TEST_F(MainLoop, FirstFrameIsTheTitle) {
  struct FirstFrame : QuitOnPresent {
    FirstFrame() : QuitOnPresent(-1) {}
    void OnPresent() override {
      if (frame.empty()) frame = zorb_test::CopyOfBackBuffer();
    }
    std::vector<uint32_t> frame;
  } first;
  kit::SetObserver(&first);
  headless::Script script;
  script.closeAtMicros = 1;  // after the first frame, which goes out at once
  headless::SetScript(script);
  EXPECT_EQ(WinMain(), 0);
  ASSERT_FALSE(first.frame.empty());

  // The title picture drawn on its own, to compare with.
  ASSERT_EQ(DxLib_Init(), 0);
  SetDrawScreen(DX_SCREEN_BACK);
  ClearDrawScreen();
  DrawGraph(0, 0, LoadGraph("media\\taitoru.bmp", 0), 1);
  int differing = 0;
  for (int y = 0; y < 285; ++y) {  // above the labels
    for (int x = 0; x < kit::kScreenWidth; ++x) differing += first.frame[y * kit::kScreenWidth + x] != PixelAt(x, y);
  }
  EXPECT_EQ(differing, 0);
  EXPECT_TRUE(zorb_test::ShowsText(first.frame, 250, 290, 25, "レベル1(Zキー)", 640, 330));
  DxLib_End();
}

}  // namespace
