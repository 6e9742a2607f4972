// preview.cpp -- zorb-preview: every screen of the game drawn from a media folder by the game's own code
// (its picture loading, its screens, its placement and play frame) on the headless kit, written as PNG
// files to look at. A screen here can never differ from the game's: it is the game's.
//
//   zorb-preview MEDIA_FOLDER OUT_FOLDER
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "actors/actors.h"
#include "app/guarded_main.h"
#include "maze/maze.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/kit_for_tools.h"
#include "screens/screens.h"
#include "shell/game_state.h"
#include "shell/shell.h"
#include "stb_image_write.h"

namespace {

std::string outFolder;
bool allWritten = true;

// The back buffer as a PNG file in the output folder; after a file that could not be written (said
// once), nothing more is written.
void Save(const std::string& name) {
  if (!allWritten) return;
  const uint32_t* pixels = kit::BackBuffer();
  std::vector<uint8_t> rgb(static_cast<size_t>(kit::kScreenWidth) * kit::kScreenHeight * 3);
  for (size_t i = 0; i < static_cast<size_t>(kit::kScreenWidth) * kit::kScreenHeight; ++i) {
    rgb[3 * i] = static_cast<uint8_t>(pixels[i] >> 16);
    rgb[3 * i + 1] = static_cast<uint8_t>(pixels[i] >> 8);
    rgb[3 * i + 2] = static_cast<uint8_t>(pixels[i]);
  }
  std::vector<uint8_t> png;
  auto sink = [](void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(context);
    bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  };
  stbi_write_png_to_func(sink, &png, kit::kScreenWidth, kit::kScreenHeight, 3, rgb.data(), kit::kScreenWidth * 3);
  const std::string path = outFolder + "/" + name;
  if (files::WriteWhole(path, png.data(), png.size())) {
    std::printf("%s\n", path.c_str());
  } else {
    allWritten = false;
  }
}

// One pass of the main loop for this screen, as the game makes it.
void Frame(void (*screen)()) {
  ClearDrawScreen();
  screen();
  ScreenFlip();
}

// Saves chosen presents of the start animation: by their number, and the name to save them under.
class StartAnimation : public kit::Observer {
 public:
  void OnPresent() override {
    ++presents_;
    if (presents_ == 9) Save("start-middle.png");  // the hero halfway, at x 240
    if (presents_ == 18) Save("start-end.png");    // the frame after the last step, its trail complete
  }

 private:
  int presents_ = 0;
};

// Space on the dot-count screen for this level and count: the start animation, the level read, the dots
// and enemies placed, all by the game.
void StartLevel(int level, int dots) {
  game.scene = kSceneDotCount;
  game.level = level;
  game.countCursorY = dots * 5;
  headless::HoldKeys({KEY_INPUT_SPACE});
  Frame(DotCountScreen);
  headless::HoldKeys({});
}

// The hero pushed against walls from each side, and touches at the game's contact distances, drawn with
// the game's maze and pictures: a check of the sprites' outlines against the game's geometry.
void Geometry() {
  std::vector<std::string> rows(kGridRows, std::string(kGridColumns, '0'));
  for (int c = 0; c < kGridColumns; ++c) rows[0][c] = rows[kGridRows - 1][c] = '1';
  for (int r = 0; r < kGridRows; ++r) rows[r][0] = rows[r][kGridColumns - 1] = '1';
  for (int r = 2; r <= 6; ++r) rows[r][5] = '1';
  for (int r = 0; r < kGridRows; ++r) {
    for (int c = 0; c < kGridColumns; ++c) game.grid[r][c] = rows[r][c];
  }
  game.keyTaken = 0;
  ClearDrawScreen();
  DrawMaze();
  const int(&hero)[4] = game.imgPlayer[0];  // facing left, right, up, down
  DrawGraph(132, 96, hero[1], 1);           // against the wall column 5 from the left: square 138..158
  DrawGraph(188, 96, hero[0], 1);           // against it from the right: square 194..214
  DrawGraph(160, 28, hero[2], 1);           // against row 0 from below
  DrawGraph(160, 228, hero[3], 1);          // below the wall column, on floor
  // An enemy just touching the hero: centres (x + 10, y + 10) and (x + 14, y + 14) 24 px apart.
  DrawGraph(320, 96, hero[1], 1);
  DrawGraph(320 + 10 - 14 + 24, 96 + 10 - 14, game.imgEnemy, 1);
  DrawGraph(320, 192, hero[0], 1);
  DrawGraph(320 + 10 - 14 - 24, 192 + 10 - 14, game.imgEnemy, 1);
  // Dots at the eating distance (centres 14 px apart) ahead of the hero's mouth.
  DrawGraph(480, 96, hero[1], 1);
  DrawGraph(480 + 10 - 4 + 14, 96 + 10 - 4, game.imgDot, 1);
  DrawGraph(480, 192, hero[0], 1);
  DrawGraph(480 + 10 - 4 - 14, 192 + 10 - 4, game.imgDot, 1);
  DrawGraph(96, 320, hero[1], 1);
  DrawGraph(96 + 40, 320, game.imgExplosion, 1);
  ScreenFlip();
  Save("geometry.png");
}

int Run(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zorb-preview MEDIA_FOLDER OUT_FOLDER\n");
    return 2;
  }
  outFolder = argv[2];
  std::error_code error;
  std::filesystem::create_directories(outFolder, error);
  kit::SetMediaRoot(argv[1]);
  kit::SetRandomSeed(1);
  headless::SetScript({});
  if (DxLib_Init() == -1) return 2;
  SetTransColor(128, 0, 128);
  game = GameState{};
  LoadPictures();
  SetDrawScreen(DX_SCREEN_BACK);

  Frame(TitleScreen);
  Save("title.png");
  game.scene = kSceneDotCount;
  game.countCursorY = 150;
  Frame(DotCountScreen);
  Save("count.png");

  for (int level = 1; level <= 4; ++level) {
    StartAnimation animation;
    if (level == 1) kit::SetObserver(&animation);
    game.altEnemyLook = level == 2 ? 1 : 0;  // the enemies' other look, as A on the title gives it
    StartLevel(level, 30);
    kit::SetObserver(nullptr);
    Frame(PlayScreen);
    Save("play" + std::to_string(level) + ".png");
    game.keyTaken = 1;
    Frame(PlayScreen);
    Save("play" + std::to_string(level) + "-key.png");
    ResetAfterGame();
  }
  Geometry();

  game.score = 150;
  game.scene = kSceneGameOver;
  Frame(GameOverScreen);
  Save("over.png");
  game.score = 3150;
  game.scene = kSceneCleared;
  Frame(ClearScreen);
  Save("clear.png");
  DxLib_End();
  return allWritten ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) { return GuardedMain("zorb-preview", Run, argc, argv); }
