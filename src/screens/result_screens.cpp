// result_screens.cpp -- the clear and game-over screens: the picture and the score, then back to the
// title with the end-of-game reset, or quit.
#include "platform/kit.h"
#include "screens/release_wait.h"
#include "screens/screens.h"
#include "shell/game_state.h"

namespace {

void ResultScreen(int picture, bool waitForDecideRelease) {
  DrawGraph(0, 0, picture, 1);
  SetFontSize(35);
  DrawFormatString(330, 416, GetColor(255, 0, 0), "%d点", game.score);
  const int padState = GetJoypadInputState(DX_INPUT_KEY_PAD1);
  if (padState & PAD_INPUT_9) game.scene = kSceneQuit;
  // Decide wins over quit in the same frame: the reset sets the title.
  if (padState & PAD_INPUT_10) {
    if (waitForDecideRelease) WaitForRelease(PAD_INPUT_10);
    ResetAfterGame();
  }
}

}  // namespace

void ClearScreen() { ResultScreen(game.imgClear, false); }

// After a death the title follows only once the decide key has been let go.
void GameOverScreen() { ResultScreen(game.imgGameOver, true); }
