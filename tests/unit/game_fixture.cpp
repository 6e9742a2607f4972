// game_fixture.cpp -- the headless kit, mazes, keys, frames and pixels for the game's tests.
#include "game_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "bmp_file.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/kit_for_tools.h"

namespace zorb_test {

// Puts the global game state and the headless kit into a known state for each test, then drives
// them and judges the outcome by pixels. SetUp goes through Restart, which ends the kit, resets
// the state, script, seed and media folder, and starts it again. Tests then write cells into
// game.grid, time keys by the virtual clock, draw whole frames and look for pure red in the back
// buffer. Pictures stay on disk, listed in solidPictureFiles, until TearDown has ended the kit.
std::string FixturePath(const std::string& relative) { return std::string(ZORB_FIXTURES) + "/" + relative; }

void SetGrid(const std::vector<std::string>& rows, char fill) {
  for (int r = 0; r < kGridRows; ++r) {
    for (int c = 0; c < kGridColumns; ++c) {
      // The whole grid is overwritten on each call, and rows or characters beyond its size are
      // ignored.
      const bool given = r < static_cast<int>(rows.size()) && c < static_cast<int>(rows[r].size());
      game.grid[r][c] = given ? rows[r][c] : fill;
    }
  }
}

std::vector<std::string> Walled(char fill) {
  std::vector<std::string> rows(kGridRows, "1" + std::string(kGridColumns - 2, fill) + "1");
  rows.front() = rows.back() = std::string(kGridColumns, '1');
  return rows;
}

void HoldFor(const std::vector<int>& keys, int64_t micros) {
  headless::Script script;
  // The clock is read once, so the release falls exactly micros after the press: from 1000 with
  // micros 500, at 1500.
  const int64_t now = headless::NowMicros();
  script.changes.push_back({.atMicros = now, .keys = keys});
  script.changes.push_back({.atMicros = now + micros, .keys = {}});
  headless::SetScript(script);
}

void Hold(const std::vector<int>& keys) { headless::HoldKeys(keys); }

void RunFrame(void (*screen)()) {
  ClearDrawScreen();
  screen();
  ScreenFlip();
}

// Turns two corners into a corner and a size: (10, 20) to (30, 25) counts an area 20 wide and 5
// high.
int RedPixels(int x0, int y0, int x1, int y1) { return CountColor(x0, y0, x1 - x0, y1 - y0, 0xFF0000); }

std::vector<uint32_t> CopyOfBackBuffer() {
  const uint32_t* pixels = kit::BackBuffer();
  return std::vector<uint32_t>(pixels, pixels + kit::kScreenWidth * kit::kScreenHeight);
}

bool ShowsText(const std::vector<uint32_t>& frame, int x, int y, int fontSize, const std::string& text, int x1,
               int y1) {
  // The text is drawn anew as the pattern to compare with, so frame must be a copy taken earlier,
  // not a pointer into the back buffer.
  ClearDrawScreen();
  SetFontSize(fontSize);
  DrawFormatString(x, y, GetColor(255, 0, 0), "%s", text.c_str());
  int redInText = 0;
  for (int py = y; py < y1; ++py) {
    for (int px = x; px < x1; ++px) {
      const bool expected = PixelAt(px, py) == 0xFF0000;
      const bool shown = frame[py * kit::kScreenWidth + px] == 0xFF0000;
      if (expected != shown) return false;
      redInText += expected ? 1 : 0;
    }
  }
  // Two areas without red would match, so at least one expected red pixel is required.
  return redInText > 0;
}

namespace {

// The kit reads a picture's pixels from its file when the picture is first drawn: the pictures of a test
// go once the test has ended.
std::vector<std::string> solidPictureFiles;

}  // namespace

int SolidPicture(uint32_t rgb, int w, int h) {
  const std::string path =
      (std::filesystem::temp_directory_path() /
       ("zorb_test_picture_" + std::to_string(::getpid()) + "_" + std::to_string(solidPictureFiles.size()) + ".bmp"))
          .string();
  WriteBmp(path, w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, rgb));
  // Listed before loading, so TearDown deletes the file even if LoadGraph fails. The list's length
  // also numbers the next file.
  solidPictureFiles.push_back(path);
  return LoadGraph(path.c_str(), 0);
}

int FakeSound() {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("zorb_test_sound_" + std::to_string(::getpid()) + ".mp3")).string();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fputs("not decoded by the headless kit", file);
  std::fclose(file);
  const int handle = LoadSoundMem(path.c_str(), 3, -1);
  std::filesystem::remove(path);
  return handle;
}

void GameTest::SetUp() { Restart(seed_); }

void GameTest::TearDown() {
  // An observer set by a test must not outlive it.
  kit::SetObserver(nullptr);
  DxLib_End();
  for (const std::string& path : solidPictureFiles) std::filesystem::remove(path);
  solidPictureFiles.clear();
  kit::SetMediaRoot("");  // the next test looks for its own
}

void GameTest::Restart(uint64_t seed) {
  DxLib_End();
  game = GameState{};
  headless::SetScript({});
  kit::SetRandomSeed(seed);
  kit::SetMediaRoot(FixturePath("media"));
  // On failure this leaves Restart only; a test that called it midway goes on running.
  ASSERT_EQ(DxLib_Init(), 0);
  SetTransColor(128, 0, 128);
  SetDrawScreen(DX_SCREEN_BACK);
}

}  // namespace zorb_test
