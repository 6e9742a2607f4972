// screens_art.cpp -- the title, clear, game-over and dot-count pictures, composed from the sprites and
// the lettering. The game writes red texts over them; the places are kept dark:
//   title: level labels at x 250, y 290 / 370 / 440, 25 px high;
//   results: the score at (330, 416), 35 px high;
//   dot count (picture at (120, 20)): counts and arrow left of x 120, the prompt at y 450 below it.
#include "screens_art.h"

#include "lettering.h"
#include "palette.h"
#include "sprites.h"

namespace mediagen {
namespace {

using namespace palette;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

void TileRow(Image& dest, const Image& tile, int x, int y, int count) {
  for (int i = 0; i < count; ++i) Blit(dest, tile, x + i * tile.width, y);
}

void TileColumn(Image& dest, const Image& tile, int x, int y, int count) {
  for (int i = 0; i < count; ++i) Blit(dest, tile, x, y + i * tile.height);
}

// A one-pixel rectangle outline.
void Frame(Image& dest, int x, int y, int w, int h, Rgb c) {
  FillRect(dest, x, y, w, 1, c);
  FillRect(dest, x, y + h - 1, w, 1, c);
  FillRect(dest, x, y, 1, h, c);
  FillRect(dest, x + w - 1, y, 1, h, c);
}

// A night sky of bricks on three sides: the top row and the outer columns.
Image BrickFramedNight() {
  Image image(kWidth, kHeight, kNight);
  const Image brick = BrickWall();
  TileRow(image, brick, 0, 0, kWidth / 32);
  TileColumn(image, brick, 0, 32, 14);
  TileColumn(image, brick, kWidth - 32, 32, 14);
  return image;
}

// A few twinkles in fixed places, each a small plus.
void Twinkles(Image& dest, const int (*spots)[2], int count, Rgb c) {
  for (int i = 0; i < count; ++i) {
    const int x = spots[i][0];
    const int y = spots[i][1];
    dest.Set(x, y, kWhite);
    dest.Set(x - 1, y, c);
    dest.Set(x + 1, y, c);
    dest.Set(x, y - 1, c);
    dest.Set(x, y + 1, c);
  }
}

// The panel behind the score of the result screens: the word "スコア" on its left, and a dark box that
// the game's "%d点" at (330, 416) fills.
void ScorePanel(Image& dest) {
  FillRect(dest, 170, 402, 330, 62, kNight);
  Frame(dest, 170, 402, 330, 62, kBrickLight);
  Frame(dest, 172, 404, 326, 58, kMortar);
  LetterStyle style{3, 1, kCyanLight, kCyan, kInk, 2, kTeal, 2};
  DrawLetters(dest, 190, 415, U"スコア", style);
}

}  // namespace

Image TitlePicture() {
  Image image = BrickFramedNight();
  static const int stars[][2] = {{60, 60},   {580, 48},  {120, 150}, {520, 150}, {70, 300},
                                 {560, 290}, {110, 430}, {540, 440}, {330, 40}};
  Twinkles(image, stars, 9, kMist);

  LetterStyle name{7, 2, kYellowLight, kYellow, kInk, 4, kRust, 5};
  const std::u32string title = U"ゾルブゲーム";
  DrawLetters(image, (kWidth - LetterWidth(title, 7)) / 2, 44, title, name);

  // A corridor of the maze: the hero chomps along a row of dots with the enemies behind it.
  const Image brick = BrickWall();
  TileRow(image, brick, 32, 150, 18);
  FillRect(image, 32, 182, 576, 64, kBlack);
  TileRow(image, brick, 32, 246, 18);
  const Image dot = Dot();
  for (int x = 330; x < 590; x += 32) BlitScaled(image, dot, x, 206, 2);
  BlitScaled(image, Hero(Facing::kRight, true), 250, 182, 2);
  BlitScaled(image, Enemy(), 150, 182, 2);
  BlitScaled(image, Enemy(), 60, 182, 2);

  // Left and right of the level labels: the key and the star that each level hides.
  BlitScaled(image, Key(), 70, 340, 3);
  BlitScaled(image, Star(), 474, 330, 3);
  // A dot before each label (the labels start at x 250).
  for (int y : {290, 370, 440}) BlitScaled(image, dot, 222, y + 5, 2);
  return image;
}

Image ClearPicture() {
  Image image = BrickFramedNight();
  static const int sparks[][2] = {{80, 190}, {560, 200}, {140, 330}, {500, 340}, {100, 60},
                                  {540, 60}, {250, 170}, {400, 180}, {330, 380}};
  Twinkles(image, sparks, 9, kYellow);
  LetterStyle word{9, 3, kYellowLight, kYellow, kInk, 4, kRust, 5};
  const std::u32string text = U"クリア!";
  DrawLetters(image, (kWidth - LetterWidth(text, 9)) / 2, 50, text, word);

  BlitScaled(image, Star(), 256, 200, 4);
  BlitScaled(image, Hero(Facing::kRight, false), 120, 250, 3);
  const Image star = Star();
  BlitScaled(image, star, 460, 240, 2);
  BlitScaled(image, star, 520, 310, 1);
  BlitScaled(image, star, 90, 200, 1);
  ScorePanel(image);
  return image;
}

Image GameOverPicture() {
  Image image(kWidth, kHeight, kNight);
  const Image brick = BrickWall();
  TileRow(image, brick, 0, 0, kWidth / 32);
  TileColumn(image, brick, 0, 32, 14);
  TileColumn(image, brick, kWidth - 32, 32, 14);
  LetterStyle word{6, 2, kPink, kCrimson, kInk, 4, kWine, 5};
  const std::u32string text = U"ゲームオーバー";
  DrawLetters(image, (kWidth - LetterWidth(text, 6)) / 2, 56, text, word);

  BlitScaled(image, Explosion(), 256, 190, 4);
  BlitScaled(image, Enemy(), 120, 230, 2);
  BlitScaled(image, MirrorX(Enemy()), 456, 230, 2);
  BlitScaled(image, Enemy(), 300, 330, 1);
  ScorePanel(image);
  return image;
}

Image CountBackground() {
  const int w = 500;
  const int h = 420;
  Image image(w, h, kNight);
  // For each count n, n dots level with the game's "n" at y = 5n on the screen (the picture's y = 5n - 20).
  const Image dot = Dot();
  for (int n = 10; n <= 60; n += 10) {
    for (int k = 0; k < n; ++k) Blit(image, dot, 10 + 8 * k, 5 * n - 20 + 5);
  }
  LetterStyle word{3, 1, kYellowLight, kYellow, kInk, 2, kRust, 3};
  DrawLetters(image, 340, 40, U"ドット", word);

  // The bottom: a strip of maze with the hero about to eat.
  const Image brick = BrickWall();
  TileRow(image, brick, 2, 318, 16);
  FillRect(image, 2, 350, w - 4, 32, kBlack);
  TileRow(image, brick, 2, 382, 16);
  Blit(image, Hero(Facing::kRight, true), 60, 350);
  for (int x = 110; x < 300; x += 16) Blit(image, dot, x, 362);
  Blit(image, Enemy(), 380, 350);
  Frame(image, 0, 0, w, h, kBrickLight);
  Frame(image, 1, 1, w - 2, h - 2, kMortar);
  return image;
}

}  // namespace mediagen
