// player_level_test.cpp -- a level the player gives in place of the game's own: every level file the game
// opens reads it, and the title says its name in the title's glyphs.
#include <gtest/gtest.h>

#include <string>

#include "game_fixture.h"
#include "platform/atlas/built_in_atlas.h"
#include "platform/kit.h"
#include "platform/kit_for_tools.h"
#include "platform/level_cells.h"
#include "screens/screens.h"

namespace zorb_test {
namespace {

std::string Cells(char fill) {
  std::string cells(level_cells::kCells, fill);
  cells[21] = '4';
  return cells;
}

class PlayersLevel : public GameTest {
 protected:
  void TearDown() override {
    kit::SetPlayerLevel("", "");
    GameTest::TearDown();
  }
};

// The first line of a file as FileRead_gets gives it, or "(none)" when it does not open.
std::string FirstLine(const char* path) {
  ::testing::internal::CaptureStderr();  // what cannot be opened is said
  const int handle = FileRead_open(path, 0);
  ::testing::internal::GetCapturedStderr();
  if (handle == 0) return "(none)";
  char line[1024];
  FileRead_gets(line, sizeof line, handle);
  FileRead_close(handle);
  return line;
}

TEST_F(PlayersLevel, EveryLevelFileOfTheGameReadsItAndNothingElse) {
  const std::string playersRow(level_cells::kColumns, '7');
  kit::SetPlayerLevel(Cells('7'), "mine.txt");
  for (const char* path : {"media\\map1.txt", "media\\map2.txt", "media\\map3.txt", "media\\map4.txt"}) {
    EXPECT_EQ(FirstLine(path), playersRow) << path;
  }
  for (const char* path : {"media\\map5.txt", "media\\map1.txtx", "map1.txt", "media\\taitoru.bmp"}) {
    EXPECT_NE(FirstLine(path), playersRow) << path;
  }
  kit::SetPlayerLevel("no level", "x");
  EXPECT_NE(FirstLine("media\\map1.txt"), playersRow) << "cells that are no level bring back the game's own";
  EXPECT_STREQ(GetPlayerLevelName(), "");
}

struct NameCase {
  const char* name;
  std::string given;
  std::string shown;
};

class TitleName : public PlayersLevel, public ::testing::WithParamInterface<NameCase> {};

TEST_P(TitleName, SaysTheLevelInTheTitlesFreeSpace) {
  kit::SetPlayerLevel(Cells('0'), GetParam().given);
  EXPECT_EQ(GetPlayerLevelName(), GetParam().shown);
  RunFrame(TitleScreen);
  const std::vector<uint32_t> frame = CopyOfBackBuffer();
  EXPECT_TRUE(ShowsText(frame, 40, 326, 25, "レベル: " + GetParam().shown, 480, 356));
  // The labels stay as they were.
  EXPECT_TRUE(ShowsText(frame, 250, 290, 25, "レベル1(Zキー)", 640, 326));
}

INSTANTIATE_TEST_SUITE_P(
    Names, TitleName,
    ::testing::Values(NameCase{"FileName", "my_maze.txt", "my_maze.txt"},
                      NameCase{"KanaAsWritten", "めいろ ステージ1.txt", "めいろ ステージ1.txt"},
                      NameCase{"CharactersTheAtlasLacksOneMarkEach", "迷宮\t地図1.txt", "迷????1.txt"},
                      NameCase{"BytesThatAreNoUtf8OneMarkEach",
                               "a\xff\xe3\x81"
                               "b.txt",
                               "a??b.txt"},
                      NameCase{"LongNameCut", "a_very_long_name_for_a_level.txt", "a_very_long_name_for_..."},
                      NameCase{"Empty", "", "?"},
                      NameCase{"TodaysMaze", "今日の迷路 2027-01-15 ★★★★★", "今日の迷路 2027-01-15 ★★★★★"},
                      NameCase{"MazeBySeed", "迷路 #48213 ★★", "迷路 #48213 ★★"},
                      NameCase{"LongMazeNameCutByCharacters", "迷路迷路迷路迷路迷路迷路迷路迷路迷路迷路迷路迷路迷路",
                               "迷路迷路迷路迷路迷路迷路迷路迷路迷路迷路迷..."}),
    CaseName());

// A maze's name is drawn with glyphs the programs hold, on every platform: none of its characters is a box.
TEST(MazeNameGlyphs, EveryCharacterOfAMazesNameIsInTheBuiltInAtlas) {
  for (char32_t c : std::u32string(U"今日の迷路 2027-01-15 ★ #48213")) {
    backend::Glyph glyph;
    EXPECT_TRUE(atlas::BuiltInGlyph(c, 25, glyph)) << "U+" << std::hex << static_cast<unsigned>(c);
  }
}

TEST_F(GameTest, WithoutAPlayersLevelTheTitleSaysNothingMore) {
  RunFrame(TitleScreen);
  EXPECT_EQ(RedPixels(0, 326, 250, 356), 0);
}

}  // namespace
}  // namespace zorb_test
