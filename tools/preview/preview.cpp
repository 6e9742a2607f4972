// preview.cpp -- zorb-preview: composes each screen of the game from the media folder with the kit's
// own drawing and text, exactly as the screens draw them, and writes the frames as PNG files to look at.
//
//   zorb-preview MEDIA_FOLDER OUT_FOLDER
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_for_tools.h"
#include "stb_image_write.h"

namespace {

struct Pictures {
  int player[2][4];  // [frame][facing - 1]: left, right, up, down
  int dot, keyWall, key, keyWallOpen, star, munch[3], enemy, title, explosion, wall, clear, over, countBack, enemyAlt;
};

Pictures Load() {
  Pictures p{};
  p.player[0][0] = LoadGraph("media\\I-5-1.bmp");
  p.player[1][0] = LoadGraph("media\\I-5-1-0.bmp");
  p.player[0][1] = LoadGraph("media\\I-5-2.bmp");
  p.player[1][1] = LoadGraph("media\\I-5-2-0.bmp");
  p.player[0][2] = LoadGraph("media\\I-5-3.bmp");
  p.player[1][2] = LoadGraph("media\\I-5-4-0.bmp");
  p.player[0][3] = LoadGraph("media\\I-5-4.bmp");
  p.player[1][3] = LoadGraph("media\\I-5-3-0.bmp");
  p.dot = LoadGraph("media\\tama.bmp");
  p.keyWall = LoadGraph("media\\kagikabe.bmp");
  p.key = LoadGraph("media\\key.bmp");
  p.keyWallOpen = LoadGraph("media\\kesu.bmp");
  p.star = LoadGraph("media\\hosi.bmp");
  p.munch[0] = LoadGraph("media\\zorb1.bmp");
  p.munch[1] = LoadGraph("media\\zorb2.bmp");
  p.munch[2] = LoadGraph("media\\zorb3.bmp");
  p.enemy = LoadGraph("media\\I-1-1hidari.bmp");
  p.title = LoadGraph("media\\taitoru.bmp");
  p.explosion = LoadGraph("media\\dokann.bmp");
  p.wall = LoadGraph("media\\renga.bmp");
  p.clear = LoadGraph("media\\clear.bmp");
  p.over = LoadGraph("media\\over.bmp");
  p.countBack = LoadGraph("media\\haikei.bmp");
  p.enemyAlt = LoadGraph("media\\tekikun.bmp");
  return p;
}

void Save(const std::string& path) {
  const uint32_t* pixels = kit::BackBuffer();
  std::vector<uint8_t> rgb(static_cast<size_t>(kit::kScreenWidth) * kit::kScreenHeight * 3);
  for (size_t i = 0; i < static_cast<size_t>(kit::kScreenWidth) * kit::kScreenHeight; ++i) {
    rgb[3 * i] = static_cast<uint8_t>(pixels[i] >> 16);
    rgb[3 * i + 1] = static_cast<uint8_t>(pixels[i] >> 8);
    rgb[3 * i + 2] = static_cast<uint8_t>(pixels[i]);
  }
  stbi_write_png(path.c_str(), kit::kScreenWidth, kit::kScreenHeight, 3, rgb.data(), kit::kScreenWidth * 3);
  std::printf("%s\n", path.c_str());
}

const unsigned kRed = 0xFF0000;

std::vector<std::string> ReadLevel(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> rows;
  size_t start = 0;
  while (rows.size() < 15 && start <= bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    rows.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  rows.resize(15);
  for (std::string& row : rows) row.resize(20, '1');
  return rows;
}

void DrawLevel(const Pictures& p, const std::vector<std::string>& rows, bool keyTaken) {
  for (int r = 0; r < 15; ++r) {
    for (int c = 0; c < 20; ++c) {
      char cell = rows[r][c];
      int handle = cell == '1'   ? p.wall
                   : cell == '2' ? (keyTaken ? p.keyWallOpen : p.keyWall)
                   : cell == '3' ? (keyTaken ? -1 : p.key)
                   : cell == '4' ? p.star
                                 : -1;
      if (handle >= 0) DrawGraph(32 * c, 32 * r, handle, 1);
    }
  }
}

void PlayTexts(int score, int x, int y) {
  SetFontSize(18);
  DrawFormatString(300, 10, kRed, "現在%d点", score);
  DrawFormatString(50, 430, kRed, "縦 座標%d", y);
  DrawFormatString(50, 451, kRed, "横 座標%d", x);
}

// Dots on every fourth floor spot, in the game's offsets within a cell.
void DrawSomeDots(const Pictures& p, const std::vector<std::string>& rows) {
  int n = 0;
  for (int cy = 32; cy <= 448; cy += 16) {
    for (int cx = 32; cx <= 608; cx += 16) {
      if (rows[cy / 32][cx / 32] == '0' && (n++ % 5) == 0) DrawGraph(cx, cy, p.dot, 1);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zorb-preview MEDIA_FOLDER OUT_FOLDER\n");
    return 2;
  }
  const std::string media = argv[1];
  const std::string out = argv[2];
  std::filesystem::create_directories(out);
  kit::SetMediaRoot(media);
  kit::SetRandomSeed(1);
  if (DxLib_Init() == -1) return 1;
  SetTransColor(128, 0, 128);
  const Pictures p = Load();
  SetDrawScreen(DX_SCREEN_BACK);

  ClearDrawScreen();
  DrawGraph(0, 0, p.title, 1);
  SetFontSize(25);
  DrawFormatString(250, 290, kRed, "レベル1(Zキー)");
  DrawFormatString(250, 370, kRed, "レベル2(Xキー)");
  DrawFormatString(250, 440, kRed, "レベル3(Cキー)");
  Save(out + "/title.png");

  ClearDrawScreen();
  SetFontSize(18);
  DrawGraph(120, 20, p.countBack, 1);
  for (int n = 10; n <= 60; n += 10) DrawFormatString(100, 5 * n, kRed, "%d", n);
  DrawFormatString(80, 150, kRed, "→");
  DrawFormatString(80, 450, kRed, "スペースで決定");
  Save(out + "/count.png");

  ClearDrawScreen();
  int step = 0;
  for (int x = 0; x < 510; x += 30, ++step) {
    DrawGraph(x, 300, p.munch[step % 2], 1);
    if (x == 240) Save(out + "/start-middle.png");
    DrawGraph(x, 300, p.munch[2], 1);
  }
  Save(out + "/start-end.png");

  for (int level = 1; level <= 4; ++level) {
    const std::vector<std::string> rows = ReadLevel(media + "/map" + std::to_string(level) + ".txt");
    ClearDrawScreen();
    DrawLevel(p, rows, false);
    DrawGraph(416, 320, p.enemy, 1);
    DrawGraph(480, 96, p.enemy, 1);
    DrawGraph(96, 384, level == 2 ? p.enemyAlt : p.enemy, 1);
    DrawSomeDots(p, rows);
    PlayTexts(1450, 32, 32);
    DrawGraph(32, 32, p.player[0][1], 1);
    Save(out + "/play" + std::to_string(level) + ".png");
    ClearDrawScreen();
    DrawLevel(p, rows, true);
    PlayTexts(2150, 32, 32);
    DrawGraph(32, 32, p.player[1][3], 1);
    Save(out + "/play" + std::to_string(level) + "-key.png");
  }

  // The hero pushed against walls from each side, and touches at the game's contact distances.
  ClearDrawScreen();
  {
    std::vector<std::string> rows(15, std::string(20, '0'));
    for (int c = 0; c < 20; ++c) rows[0][c] = rows[14][c] = '1';
    for (int r = 0; r < 15; ++r) rows[r][0] = rows[r][19] = '1';
    for (int r = 2; r <= 6; ++r) rows[r][5] = '1';
    rows[4][4] = rows[4][6] = '0';
    DrawLevel(p, rows, false);
    // Left of the wall column 5 (x 160): the largest x the wall square allows is 128 + 8 = 132 + 4 - 4.
    DrawGraph(132, 96, p.player[0][1], 1);   // pushing right: square 138..158
    DrawGraph(188, 96, p.player[0][0], 1);   // pushing left: square 194..214
    DrawGraph(160, 28, p.player[0][2], 1);   // pushing up against row 0 (y < 32)
    DrawGraph(160, 228, p.player[0][3], 1);  // pushing down onto the wall (5, 7)? no: row 7 is floor
    // Enemy touching the hero: centres (x+10, y+10) and (x+14, y+14) 24 px apart.
    DrawGraph(320, 96, p.player[0][1], 1);
    DrawGraph(320 + 10 - 14 + 24, 96 + 10 - 14, p.enemy, 1);  // just touching on the right
    DrawGraph(320, 192, p.player[0][0], 1);
    DrawGraph(320 + 10 - 14 - 24, 192 + 10 - 14, p.enemy, 1);  // just touching on the left
    // Dots at the eating distance (centres 14 px apart) ahead of the hero's mouth.
    DrawGraph(480, 96, p.player[0][1], 1);
    DrawGraph(480 + 10 - 4 + 14, 96 + 10 - 4, p.dot, 1);
    DrawGraph(480, 192, p.player[0][0], 1);
    DrawGraph(480 + 10 - 4 - 14, 192 + 10 - 4, p.dot, 1);
    DrawGraph(96, 320, p.player[0][1], 1);
    DrawGraph(96 + 40, 320, p.explosion, 1);
  }
  Save(out + "/geometry.png");

  for (int which = 0; which < 2; ++which) {
    ClearDrawScreen();
    DrawGraph(0, 0, which ? p.clear : p.over, 1);
    SetFontSize(35);
    DrawFormatString(330, 416, kRed, "%d点", which ? 3150 : 150);
    Save(out + (which ? "/clear.png" : "/over.png"));
  }
  DxLib_End();
  return 0;
}
