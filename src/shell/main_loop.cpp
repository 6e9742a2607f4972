// main_loop.cpp -- the game's entry: start-up with the loading of every picture and the sound, the
// main loop that dispatches on the scene, and the shutdown.
#include "actors/actors.h"
#include "platform/kit.h"
#include "screens/screens.h"
#include "shell/game_state.h"
#include "shell/shell.h"

void LoadPictures() {
  game.imgPlayer[0][kFacingLeft - 1] = LoadGraph("media\\I-5-1.bmp", 0);
  game.imgPlayer[1][kFacingLeft - 1] = LoadGraph("media\\I-5-1-0.bmp", 0);
  game.imgPlayer[0][kFacingRight - 1] = LoadGraph("media\\I-5-2.bmp", 0);
  game.imgPlayer[1][kFacingRight - 1] = LoadGraph("media\\I-5-2-0.bmp", 0);
  // The up and down facings take their second frame from each other's file name.
  game.imgPlayer[0][kFacingUp - 1] = LoadGraph("media\\I-5-3.bmp", 0);
  game.imgPlayer[1][kFacingUp - 1] = LoadGraph("media\\I-5-4-0.bmp", 0);
  game.imgPlayer[0][kFacingDown - 1] = LoadGraph("media\\I-5-4.bmp", 0);
  game.imgPlayer[1][kFacingDown - 1] = LoadGraph("media\\I-5-3-0.bmp", 0);
  game.imgDot = LoadGraph("media\\tama.bmp", 0);
  game.imgKeyWall = LoadGraph("media\\kagikabe.bmp", 0);
  game.imgKey = LoadGraph("media\\key.bmp", 0);
  game.imgKeyWallOpen = LoadGraph("media\\kesu.bmp", 0);
  game.imgStar = LoadGraph("media\\hosi.bmp", 0);
  game.imgMunch[0] = LoadGraph("media\\zorb1.bmp", 0);
  game.imgMunch[1] = LoadGraph("media\\zorb2.bmp", 0);
  game.imgMunch[2] = LoadGraph("media\\zorb3.bmp", 0);
  game.imgEnemy = LoadGraph("media\\I-1-1hidari.bmp", 0);
  game.imgTitle = LoadGraph("media\\taitoru.bmp", 0);
  game.imgExplosion = LoadGraph("media\\dokann.bmp", 0);
  game.imgWall = LoadGraph("media\\renga.bmp", 0);
  game.imgClear = LoadGraph("media\\clear.bmp", 0);
  game.imgGameOver = LoadGraph("media\\over.bmp", 0);
  game.imgCountBack = LoadGraph("media\\haikei.bmp", 0);
  game.imgEnemyAlt = LoadGraph("media\\tekikun.bmp", 0);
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
  game.sndExplosion = LoadSoundMem("media\\bakuhatu.mp3", 3, -1);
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
