// frame_bench.cpp -- what a frame costs: the game's own work and compositing of a play frame, beside
// the floor of one plain fill of the back buffer; the blit, the text and the line reader alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "actors/actors.h"
#include "maze/maze.h"
#include "platform/common/kit_common.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/kit_for_tools.h"
#include "shell/game_state.h"
#include "shell/shell.h"

namespace {

// Opens the headless kit on the shipped media and sets up a game on level 3 with 60 dots, as the
// dot-count screen would, without its start animation.
class Session {
 public:
  Session() {
    kit::SetMediaRoot(ZORB_SOURCE_DIR "/media");
    kit::SetRandomSeed(1);
    headless::SetScript({});
    DxLib_Init();
    game = GameState{};
    SetTransColor(128, 0, 128);
    LoadPictures();
    game.level = 3;
    game.scene = 3;
    if (int handle = FileRead_open("media\\map3.txt", 0)) LoadLevel(handle);
    game.dotCount = 60;
    PlaceDots();
    PlaceEnemies();
    start_ = game;
  }
  ~Session() { DxLib_End(); }
  // Back to the same state, so that every iteration draws the same frame.
  void Rewind() { std::memcpy(static_cast<void*>(&game), &start_, sizeof game); }

 private:
  GameState start_;
};

// A play frame drawn whole, as when the screen changes: the game's work, its calls, and every row drawn.
void BM_PlayFrame(benchmark::State& state) {
  Session session;
  for (auto _ : state) {
    session.Rewind();
    kit::WritableBackBuffer();  // what the buffer holds counts as unknown: every row is drawn again
    ClearDrawScreen();
    PlayScreen();
    benchmark::DoNotOptimize(kit::BackBuffer()[0]);
  }
}
BENCHMARK(BM_PlayFrame);

// Play as it goes on, a frame after another (the enemies moving, the hero standing): only the rows that
// change are drawn. A second of play, then again from the start.
void BM_PlayFrameAfterFrame(benchmark::State& state) {
  Session session;
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 60 == 0) session.Rewind();
    ClearDrawScreen();
    PlayScreen();
    benchmark::DoNotOptimize(kit::BackBuffer()[0]);
  }
}
BENCHMARK(BM_PlayFrameAfterFrame);

void BM_PlainFill(benchmark::State& state) {
  std::vector<uint32_t> pixels(kit::kScreenWidth * kit::kScreenHeight);
  uint32_t color = 0;
  for (auto _ : state) {
    std::fill(pixels.begin(), pixels.end(), ++color);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_PlainFill);

void BM_BlitWall(benchmark::State& state) {
  Session session;
  for (auto _ : state) {
    DrawGraph(320, 224, game.imgWall, 1);
    benchmark::DoNotOptimize(kit::BackBuffer()[0]);
  }
}
BENCHMARK(BM_BlitWall);

void BM_BlitSprite(benchmark::State& state) {
  Session session;
  for (auto _ : state) {
    DrawGraph(320, 224, game.imgEnemy, 1);
    benchmark::DoNotOptimize(kit::BackBuffer()[0]);
  }
}
BENCHMARK(BM_BlitSprite);

void BM_ScoreText(benchmark::State& state) {
  Session session;
  SetFontSize(18);
  int score = 150;
  for (auto _ : state) {
    DrawFormatString(300, 10, GetColor(255, 0, 0), "現在%d点", score += 50);
    benchmark::DoNotOptimize(kit::BackBuffer()[0]);
  }
}
BENCHMARK(BM_ScoreText);

void BM_ReadLevel(benchmark::State& state) {
  Session session;
  char line[1024];
  for (auto _ : state) {
    int handle = FileRead_open("media\\map3.txt", 0);
    while (!FileRead_eof(handle)) FileRead_gets(line, 1023, handle);
    FileRead_close(handle);
  }
}
BENCHMARK(BM_ReadLevel);

// The first frame waits for the title picture: loaded, then read and converted when first drawn.
void BM_LoadAndDrawTitlePicture(benchmark::State& state) {
  Session session;
  for (auto _ : state) {
    DrawGraph(0, 0, LoadGraph("media\\taitoru.bmp"), 0);
    benchmark::DoNotOptimize(kit::BackBuffer()[0]);
  }
}
BENCHMARK(BM_LoadAndDrawTitlePicture);

}  // namespace

BENCHMARK_MAIN();
