// main_loop.cpp -- the game's entry: start-up with the loading of every picture and the sound, the
// main loop that dispatches on the scene, and the shutdown.
#include "actors/actors.h"
#include "platform/kit.h"
#include "screens/screens.h"
#include "shell/game_state.h"
#include "shell/media_files.h"
#include "shell/shell.h"

void LoadPictures() {
  for (int facing = kFacingLeft; facing <= kFacingDown; ++facing) {
    for (int frame = 0; frame < 2; ++frame) {
      game.imgPlayer[frame][facing - 1] = LoadGraph(kPlayerPictures[frame][facing - 1], 0);
    }
  }
  game.imgDot = LoadGraph(kDotPicture, 0);
  game.imgKeyWall = LoadGraph(kKeyWallPicture, 0);
  game.imgKey = LoadGraph(kKeyPicture, 0);
  game.imgKeyWallOpen = LoadGraph(kKeyWallOpenPicture, 0);
  game.imgStar = LoadGraph(kStarPicture, 0);
  for (int step = 0; step < 3; ++step) game.imgMunch[step] = LoadGraph(kMunchPictures[step], 0);
  game.imgEnemy = LoadGraph(kEnemyPicture, 0);
  game.imgTitle = LoadGraph(kTitlePicture, 0);
  game.imgExplosion = LoadGraph(kExplosionPicture, 0);
  game.imgWall = LoadGraph(kWallPicture, 0);
  game.imgClear = LoadGraph(kClearPicture, 0);
  game.imgGameOver = LoadGraph(kGameOverPicture, 0);
  game.imgCountBack = LoadGraph(kCountBackPicture, 0);
  game.imgEnemyAlt = LoadGraph(kEnemyAltPicture, 0);
}

namespace {

void DrawScene() {
  switch (game.scene) {
    case kSceneTitle:
      TitleScreen();
      break;
    case 1:
    case 2:
    case 3:
    case 4:
      PlayScreen();
      break;
    case kSceneDotCount:
      DotCountScreen();
      break;
    case kSceneGameOver:
      GameOverScreen();
      break;
    case kSceneCleared:
      ClearScreen();
      break;
    default:
      break;  // the game never sets another scene; the frame stays empty
  }
}

}  // namespace

int WinMain() {
  SetWindowIconID(102);
  SetMainWindowText("ゾルブゲーム");
  ChangeWindowMode(1);
  if (DxLib_Init() == -1) return -1;
  SetTransColor(128, 0, 128);
  LoadPictures();
  game.sndExplosion = LoadSoundMem(kExplosionSound, 3, -1);
  game.playerRadius = 10.0f;
  game.playerX = 32;
  game.playerY = 32;
  game.scene = kSceneTitle;
  SetDrawScreen(DX_SCREEN_BACK);

  if (ProcessMessage() == 0) {
    while (CheckHitKey(KEY_INPUT_ESCAPE) == 0 && game.scene != kSceneQuit) {
      ClearDrawScreen();
      DrawScene();
      ScreenFlip();
      if (ProcessMessage() != 0) break;
    }
  }

  WaitKey();
  DxLib_End();
  return 0;
}
