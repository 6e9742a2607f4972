// screen_keys_test.cpp -- F11 and Alt+Enter switch fullscreen and stay out of the game's input: the
// input word, CheckHitKey, CheckHitKeyAll and both waits of WaitKey.
#include <vector>

#include "kit_fixture.h"
#include "platform/backend.h"

namespace {

class ScreenKeys : public HeadlessKit {
 protected:
  // Holds exactly these keys from the next millisecond on, and reads the state as the game would.
  int Hold(const std::vector<int>& keys) {
    WaitTimer(1);
    headless::HoldKeys(keys);
    WaitTimer(1);
    return CheckHitKeyAll(DX_CHECKINPUT_ALL);
  }
};

TEST_F(ScreenKeys, F11SwitchesOnEachPressAndIsNoKeyOfTheGame) {
  EXPECT_EQ(Hold({KEY_INPUT_F11}), 0);
  EXPECT_TRUE(backend::Fullscreen());
  EXPECT_EQ(CheckHitKey(KEY_INPUT_F11), 0);
  EXPECT_EQ(GetJoypadInputState(DX_INPUT_KEY_PAD1), 0);
  Hold({KEY_INPUT_F11, KEY_INPUT_Z});  // still held: no second switch
  EXPECT_TRUE(backend::Fullscreen());
  EXPECT_EQ(GetJoypadInputState(DX_INPUT_KEY_PAD1), PAD_INPUT_1);
  Hold({});
  Hold({KEY_INPUT_F11});
  EXPECT_FALSE(backend::Fullscreen());
}

TEST_F(ScreenKeys, AltEnterIsTheKitsButALoneAltOrEnterStaysAKey) {
  EXPECT_EQ(Hold({KEY_INPUT_LALT}), KEY_INPUT_LALT);
  EXPECT_FALSE(backend::Fullscreen());
  EXPECT_EQ(Hold({KEY_INPUT_LALT, KEY_INPUT_RETURN}), 0);
  EXPECT_TRUE(backend::Fullscreen());
  EXPECT_EQ(Hold({KEY_INPUT_LALT}), 0) << "the Alt of Alt+Enter stays the kit's until let go";
  EXPECT_EQ(Hold({KEY_INPUT_RALT, KEY_INPUT_LALT, KEY_INPUT_NUMPADENTER}), 0);
  EXPECT_FALSE(backend::Fullscreen()) << "keypad Enter with the other Alt switches back";
  EXPECT_EQ(Hold({}), 0);
  EXPECT_EQ(Hold({KEY_INPUT_RETURN}), KEY_INPUT_RETURN);
  EXPECT_EQ(Hold({KEY_INPUT_RETURN, KEY_INPUT_LALT}), KEY_INPUT_RETURN) << "Enter first, then Alt: no switch";
  EXPECT_FALSE(backend::Fullscreen());
}

TEST_F(ScreenKeys, NeitherEndsNorProlongsWaitKey) {
  headless::Script script;
  // Alt+Enter held over the start: while Alt is alone it is a key, so the wait for everything to be let
  // go begins only at the switch. F11 in the wait for a press counts for nothing.
  script.changes = {{0, {KEY_INPUT_LALT}}, {50'000, {KEY_INPUT_LALT, KEY_INPUT_RETURN}},
                    {150'000, {}},         {300'000, {KEY_INPUT_F11}},
                    {500'000, {}},         {600'000, {KEY_INPUT_X}}};
  headless::SetScript(script);
  EXPECT_EQ(WaitKey(), KEY_INPUT_X);
  EXPECT_EQ(headless::NowMicros(), 600'000);
}

// Alt+Tab: Alt goes down in the game's window and is let go in another, so its release never arrives. Back
// in the game, Enter alone is the game's key and switches nothing.
TEST_F(ScreenKeys, AnAltLetGoInAnotherWindowEndsTheCombination) {
  headless::Script script;
  script.changes = {{0, {}}, {100'000, {KEY_INPUT_LALT}}, {300'000, {}}, {600'000, {KEY_INPUT_RETURN}}};
  script.activeChanges = {{200'000, false}, {400'000, true}};
  headless::SetScript(script);
  WaitTimer(150);
  EXPECT_EQ(CheckHitKeyAll(DX_CHECKINPUT_ALL), KEY_INPUT_LALT);
  WaitTimer(350);
  EXPECT_GE(headless::NowMicros(), 500'000);
  EXPECT_EQ(CheckHitKeyAll(DX_CHECKINPUT_ALL), 0);
  WaitTimer(150);
  EXPECT_EQ(CheckHitKeyAll(DX_CHECKINPUT_ALL), KEY_INPUT_RETURN);
  EXPECT_FALSE(backend::Fullscreen());
}

// So Alt+Enter in the wait for a press ends it at the Alt, before the Enter could make it the kit's.
TEST_F(ScreenKeys, ALoneAltStillEndsWaitKey) {
  headless::Script script;
  script.changes = {{0, {}}, {100'000, {KEY_INPUT_RALT}}};
  headless::SetScript(script);
  EXPECT_EQ(WaitKey(), KEY_INPUT_RALT);
  EXPECT_EQ(headless::NowMicros(), 100'000);
}

}  // namespace
