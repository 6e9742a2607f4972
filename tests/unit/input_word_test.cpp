// input_word_test.cpp -- the input word, CheckHitKey and CheckHitKeyAll from held keys and controller 1.
#include <vector>

#include "kit_fixture.h"
#include "platform/backend.h"

namespace {

struct WordCase {
  const char* name;
  std::vector<int> keys;
  int word;
};

class InputWord : public HeadlessKit, public ::testing::WithParamInterface<WordCase> {};

TEST_P(InputWord, HeldKeysSetTheirBits) {
  headless::HoldKeys(GetParam().keys);
  EXPECT_EQ(GetJoypadInputState(DX_INPUT_KEY_PAD1), GetParam().word);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, InputWord,
    ::testing::Values(
        WordCase{"Nothing", {}, 0}, WordCase{"DownArrow", {KEY_INPUT_DOWN}, PAD_INPUT_DOWN},
        WordCase{"Keypad2", {KEY_INPUT_NUMPAD2}, PAD_INPUT_DOWN},
        WordCase{"BothDownSourcesSetTheBitOnce", {KEY_INPUT_DOWN, KEY_INPUT_NUMPAD2}, PAD_INPUT_DOWN},
        WordCase{"Keypad4And6And8",
                 {KEY_INPUT_NUMPAD4, KEY_INPUT_NUMPAD6, KEY_INPUT_NUMPAD8},
                 PAD_INPUT_LEFT | PAD_INPUT_RIGHT | PAD_INPUT_UP},
        WordCase{"LeftAndRightBothSet", {KEY_INPUT_LEFT, KEY_INPUT_RIGHT}, PAD_INPUT_LEFT | PAD_INPUT_RIGHT},
        WordCase{"UpArrow", {KEY_INPUT_UP}, PAD_INPUT_UP},
        WordCase{"LevelKeys",
                 {KEY_INPUT_Z, KEY_INPUT_X, KEY_INPUT_C, KEY_INPUT_Q},
                 PAD_INPUT_1 | PAD_INPUT_2 | PAD_INPUT_3 | PAD_INPUT_7},
        WordCase{"ASDW",
                 {KEY_INPUT_A, KEY_INPUT_S, KEY_INPUT_D, KEY_INPUT_W},
                 PAD_INPUT_4 | PAD_INPUT_5 | PAD_INPUT_6 | PAD_INPUT_8},
        WordCase{"EscapeIsTheQuitBit", {KEY_INPUT_ESCAPE}, PAD_INPUT_9},
        WordCase{"SpaceIsTheDecideBit", {KEY_INPUT_SPACE}, PAD_INPUT_10},
        WordCase{"KeysThatSetNothing",
                 {KEY_INPUT_RETURN, KEY_INPUT_1, KEY_INPUT_0, KEY_INPUT_E, KEY_INPUT_NUMPAD5, KEY_INPUT_LSHIFT},
                 0}),
    [](const ::testing::TestParamInfo<WordCase>& info) { return std::string(info.param.name); });

using InputKeys = HeadlessKit;

TEST_F(InputKeys, EscapeAlsoAnswersCheckHitKey) {
  headless::HoldKeys({KEY_INPUT_ESCAPE});
  EXPECT_EQ(CheckHitKey(KEY_INPUT_ESCAPE), 1);
  headless::HoldKeys({KEY_INPUT_SPACE});
  EXPECT_EQ(CheckHitKey(KEY_INPUT_ESCAPE), 0);
}

TEST_F(InputKeys, HitKeyAllGivesTheLowestCodeAndIgnoresLockKeys) {
  headless::HoldKeys({KEY_INPUT_SPACE, KEY_INPUT_RETURN});
  EXPECT_EQ(CheckHitKeyAll(DX_CHECKINPUT_ALL), KEY_INPUT_RETURN);
  headless::HoldKeys({KEY_INPUT_CAPSLOCK, KEY_INPUT_KANA, KEY_INPUT_KANJI});
  EXPECT_EQ(CheckHitKeyAll(DX_CHECKINPUT_ALL), 0);
}

TEST_F(InputKeys, TwoReadsInOneMillisecondSeeTheSameState) {
  headless::HoldKeys({KEY_INPUT_Z});
  EXPECT_EQ(GetJoypadInputState(DX_INPUT_KEY_PAD1), PAD_INPUT_1);
  // Let go without the clock moving: the stored state still answers, as it does for a screen that reads
  // the word, draws, and reads it again in the same millisecond.
  headless::Script script;
  script.changes = {{0, {KEY_INPUT_Z}}, {headless::NowMicros(), {}}};
  headless::SetScript(script);
  ClearDrawScreen();
  EXPECT_EQ(GetJoypadInputState(DX_INPUT_KEY_PAD1), PAD_INPUT_1);
  EXPECT_EQ(headless::NowMicros(), 0);
}

TEST_F(InputKeys, BackToBackPollsMoveTheClockOneMillisecondPerFreshRead) {
  headless::Script script;
  script.changes = {{0, {KEY_INPUT_Z}}, {5'000, {}}};
  headless::SetScript(script);
  int reads = 0;
  while (GetJoypadInputState(DX_INPUT_KEY_PAD1) != 0 && reads < 100) ++reads;
  EXPECT_EQ(headless::NowMicros(), 5'000);
  EXPECT_LT(reads, 100);
}

// A key pressed and let go between two reads (here during a wait in which the game reads nothing) is held
// from the next read to the end of that frame, as the main loop reads it (its Esc test, then the screen's
// input word); how short the tap was does not matter.
TEST_F(InputKeys, ATapBetweenTwoReadsCountsForTheNextFrame) {
  for (const int64_t tapMicros : {1'000, 40'000}) {
    SCOPED_TRACE(tapMicros);
    const int64_t start = headless::NowMicros();
    headless::Script script;
    script.changes = {{start + 10'000, {KEY_INPUT_Z}}, {start + 10'000 + tapMicros, {}}};
    headless::SetScript(script);
    WaitTimer(100);
    EXPECT_EQ(CheckHitKey(KEY_INPUT_ESCAPE), 0);
    ClearDrawScreen();
    EXPECT_EQ(GetJoypadInputState(DX_INPUT_KEY_PAD1), PAD_INPUT_1);
    ScreenFlip();
    EXPECT_EQ(GetJoypadInputState(DX_INPUT_KEY_PAD1), 0);
  }
}

// A loop that polls the input word until a key is let go sees a tap let go at its next poll.
TEST_F(InputKeys, ATapEndsAtThePollAfterIt) {
  headless::Script script;
  script.changes = {{10'000, {KEY_INPUT_SPACE}}, {10'500, {}}};
  headless::SetScript(script);
  WaitTimer(20);
  EXPECT_EQ(GetJoypadInputState(DX_INPUT_KEY_PAD1), PAD_INPUT_10);
  EXPECT_EQ(GetJoypadInputState(DX_INPUT_KEY_PAD1), 0);
  EXPECT_EQ(headless::NowMicros(), 21'000);
}

// A tap of the fullscreen key switches, and stays out of the game's input as a held F11 does.
TEST_F(InputKeys, ATappedScreenKeyIsTheKitsAlone) {
  headless::Script script;
  script.changes = {{10'000, {KEY_INPUT_F11}}, {11'000, {}}};
  headless::SetScript(script);
  WaitTimer(100);
  EXPECT_TRUE(backend::Fullscreen());
  EXPECT_EQ(CheckHitKeyAll(DX_CHECKINPUT_ALL), 0);
}

// What was typed while the window had no focus is not played when it comes back.
TEST_F(InputKeys, ATapWhileTheWindowIsInactiveIsForgotten) {
  ScreenFlip();  // the game stands still while inactive from its first frame on
  headless::Script script;
  script.activeChanges = {{10'000, false}, {500'000, true}};
  script.changes = {{100'000, {KEY_INPUT_Z}}, {200'000, {}}};
  headless::SetScript(script);
  WaitTimer(50);
  EXPECT_EQ(headless::NowMicros(), 500'000);
  EXPECT_EQ(GetJoypadInputState(DX_INPUT_KEY_PAD1), 0);
}

class Controller : public HeadlessKit {
 protected:
  void Attach(int axisX, int axisY, uint32_t buttons) {
    headless::Script script;
    script.controllerAttached = true;
    script.changes = {{0, {}, buttons, axisX, axisY}};
    headless::SetScript(script);
    ProcessMessage();
  }
};

struct ButtonCase {
  const char* name;
  int button;  // 1 to 24
  int word;
};

class Buttons : public Controller, public ::testing::WithParamInterface<ButtonCase> {};

// Button n sets bit 0x10 << (n - 1); none of them is a key, so Esc's test stays 0, and any of them keeps a
// wait for a key press waiting.
TEST_P(Buttons, SetTheirBitButNoKey) {
  Attach(0, 0, 1u << (GetParam().button - 1));
  EXPECT_EQ(GetJoypadInputState(DX_INPUT_KEY_PAD1), GetParam().word);
  EXPECT_EQ(CheckHitKey(KEY_INPUT_ESCAPE), 0);
  EXPECT_EQ(CheckHitKeyAll(DX_CHECKINPUT_ALL), -1);
  EXPECT_EQ(CheckHitKeyAll(DX_CHECKINPUT_KEY), 0);
}

INSTANTIATE_TEST_SUITE_P(Numbers, Buttons,
                         ::testing::Values(ButtonCase{"First", 1, PAD_INPUT_1},
                                           ButtonCase{"NineIsTheQuitBit", 9, PAD_INPUT_9},
                                           ButtonCase{"TenIsTheDecideBit", 10, PAD_INPUT_10},
                                           ButtonCase{"Highest", 24, 0x10 << 23}),
                         [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

struct StickCase {
  int x, y, word;
};

class Stick : public Controller, public ::testing::WithParamInterface<StickCase> {};

TEST_P(Stick, DeadZoneIsAQuarterOfTheTravel) {
  Attach(GetParam().x, GetParam().y, 0);
  EXPECT_EQ(GetJoypadInputState(DX_INPUT_KEY_PAD1), GetParam().word);
}

INSTANTIATE_TEST_SUITE_P(Axes, Stick,
                         ::testing::Values(StickCase{0, 0, 0}, StickCase{8000, -8000, 0},
                                           StickCase{9000, 0, PAD_INPUT_RIGHT}, StickCase{-9000, 0, PAD_INPUT_LEFT},
                                           StickCase{0, -32768, PAD_INPUT_UP}, StickCase{0, 32767, PAD_INPUT_DOWN},
                                           StickCase{-20000, 20000, PAD_INPUT_LEFT | PAD_INPUT_DOWN}));

struct LayoutCase {
  const char* name;
  uint32_t buttons;  // backend::StandardButton bits
  int leftTrigger, rightTrigger, axisX;
  int word;
};

class StandardLayout : public HeadlessKit, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(StandardLayout, KnownControllersAreReadByTheirLayout) {
  const LayoutCase& c = GetParam();
  headless::Script script;
  script.controllerAttached = script.controllerStandard = true;
  script.changes = {{0, {}, c.buttons, c.axisX, 0, c.leftTrigger, c.rightTrigger}};
  headless::SetScript(script);
  ProcessMessage();
  EXPECT_EQ(GetJoypadInputState(DX_INPUT_KEY_PAD1), c.word);
  EXPECT_EQ(CheckHitKeyAll(DX_CHECKINPUT_ALL), c.buttons || c.word ? -1 : 0);
}

constexpr uint32_t Bit(backend::StandardButton button) { return 1u << button; }

INSTANTIATE_TEST_SUITE_P(
    Controls, StandardLayout,
    ::testing::Values(LayoutCase{"StartIsLevelOne", Bit(backend::kPadStart), 0, 0, 0, PAD_INPUT_1},
                      LayoutCase{"ShouldersAreLevelsTwoAndThree",
                                 Bit(backend::kPadLeftShoulder) | Bit(backend::kPadRightShoulder), 0, 0, 0,
                                 PAD_INPUT_2 | PAD_INPUT_3},
                      LayoutCase{"LeftTriggerIsLevelFour", 0, 32767, 0, 0, PAD_INPUT_7},
                      LayoutCase{"RightTriggerIsTheUnusedFifth", 0, 0, 20000, 0, PAD_INPUT_5},
                      LayoutCase{"TriggersWithinAQuarterSetNothing", 0, 8000, 8000, 0, 0},
                      LayoutCase{"YIsTheOtherLook", Bit(backend::kPadY), 0, 0, 0, PAD_INPUT_4},
                      LayoutCase{"BDashesXReturnsToTheStart", Bit(backend::kPadB) | Bit(backend::kPadX), 0, 0, 0,
                                 PAD_INPUT_6 | PAD_INPUT_8},
                      LayoutCase{"BackQuitsADecides", Bit(backend::kPadBack) | Bit(backend::kPadA), 0, 0, 0,
                                 PAD_INPUT_9 | PAD_INPUT_10},
                      LayoutCase{"DpadIsTheDirections",
                                 Bit(backend::kPadDpadUp) | Bit(backend::kPadDpadDown) | Bit(backend::kPadDpadLeft) |
                                     Bit(backend::kPadDpadRight),
                                 0, 0, 0, PAD_INPUT_UP | PAD_INPUT_DOWN | PAD_INPUT_LEFT | PAD_INPUT_RIGHT},
                      LayoutCase{"LeftStickWithTheQuarterDeadZone", 0, 0, 0, -9000, PAD_INPUT_LEFT},
                      LayoutCase{"GuideAndStickClicksSetNoBitButAreHeld",
                                 Bit(backend::kPadGuide) | Bit(backend::kPadLeftStick) | Bit(backend::kPadRightStick),
                                 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

}  // namespace
