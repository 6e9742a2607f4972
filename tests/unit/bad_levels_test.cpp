// bad_levels_test.cpp -- level files that people get wrong: each starts a game that runs without a crash
// or a hang, says on stderr what a player or level author needs to know, and keeps the player out of walls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "actors/actors.h"
#include "game_fixture.h"
#include "maze/maze.h"
#include "platform/kit.h"
#include "platform/kit_for_tools.h"
#include "screens/screens.h"
#include "square_cells.h"

namespace zorb_test {
namespace {

constexpr int kFramesPlayed = 240;

std::string CrLfLines(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\r\n";
  return text;
}

// A maze of walls around floor, with the star in the bottom-right corner.
std::vector<std::string> PlayableRows() {
  std::vector<std::string> rows = Walled('0');
  rows[13][18] = '4';
  return rows;
}

std::string AllBytes() {
  std::string bytes;
  for (int round = 0; round < 64; ++round) {
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>((b * 7 + round) & 0xFF);
  }
  return bytes;
}

// Only the start cell is floor: the player can shuffle inside it and nowhere else.
std::vector<std::string> WalledInStart() {
  std::vector<std::string> rows(kGridRows, std::string(kGridColumns, '1'));
  rows[1][1] = '0';
  return rows;
}

// The bytes of the current process's reads so far.
long long BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return 0;
}

class BadLevels : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    folder_ = std::filesystem::temp_directory_path() / ("zorb_bad_levels_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    DxLib_End();
    kit::SetMediaRoot(folder_.string());
    ASSERT_EQ(DxLib_Init(), 0);
    SetTransColor(128, 0, 128);
  }
  void TearDown() override {
    GameTest::TearDown();
    std::filesystem::remove_all(folder_);
  }

  void WriteLevel(int level, const std::string& bytes) {
    std::ofstream(folder_ / ("map" + std::to_string(level) + ".txt"), std::ios::binary) << bytes;
  }

  // The dot-count screen's Space with the arrow at 60 dots: the level is read and the game placed.
  std::string StartLevel(int level) {
    game.level = level;
    game.countCursorY = 300;
    Hold({KEY_INPUT_SPACE});
    ::testing::internal::CaptureStderr();
    RunFrame(DotCountScreen);
    return ::testing::internal::GetCapturedStderr();
  }

  // Plays frames with the arrows and the dash held in turn, checking after each that the player stands
  // clear of walls (or has not left a walled-in start).
  void PlayAndCheck() {
    const std::vector<std::vector<int>> keys = {{KEY_INPUT_RIGHT, KEY_INPUT_D},
                                                {KEY_INPUT_DOWN},
                                                {KEY_INPUT_LEFT},
                                                {KEY_INPUT_UP, KEY_INPUT_RIGHT},
                                                {KEY_INPUT_W}};
    for (int frame = 0; frame < kFramesPlayed && game.scene >= 1 && game.scene <= 4; ++frame) {
      Hold(keys[(frame / 12) % keys.size()]);
      RunFrame(PlayScreen);
      const bool atStart = game.playerX == 32 && game.playerY == 32;
      ASSERT_TRUE(atStart || !PlayerOnBlockingCell(game.playerX, game.playerY))
          << "frame " << frame << ": the player at (" << game.playerX << ", " << game.playerY << ")";
    }
  }

  std::filesystem::path folder_;
};

struct BadLevel {
  const char* name;
  std::string bytes;
  std::vector<std::string> said;  // every line that must be on stderr, each once
};

class BadLevelTable : public BadLevels, public ::testing::WithParamInterface<BadLevel> {};

TEST_P(BadLevelTable, StartsAGameAndSaysWhatIsWrong) {
  WriteLevel(1, GetParam().bytes);
  const std::string said = StartLevel(1);
  ASSERT_EQ(game.scene, 1);
  for (const std::string& line : GetParam().said) {
    const std::string whole = "zorb: " + line + "\n";
    const size_t at = said.find(whole);
    EXPECT_NE(at, std::string::npos) << line << "\nnot in:\n" << said;
    EXPECT_EQ(said.find(whole, at + whole.size()), std::string::npos) << line << " said twice";
  }
  if (GetParam().said.empty()) {
    EXPECT_EQ(said, "");
  }
  for (const auto& row : game.grid) {
    for (char cell : row) ASSERT_TRUE(cell >= '0' && cell <= '9') << static_cast<int>(cell);
  }
}

// Every byte value makes a maze of odd walls and passages: the player, moving about, never enters a wall.
TEST_F(BadLevels, PlayOnAMazeOfEveryByteKeepsThePlayerOutOfWalls) {
  WriteLevel(1, AllBytes());
  StartLevel(1);
  PlayAndCheck();
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadLevelTable,
    ::testing::Values(
        BadLevel{"Playable", CrLfLines(PlayableRows()), {}},
        BadLevel{"Empty", "", {"media\\map1.txt is empty: every cell is a wall"}},
        // Every byte value, LF and CR and Shift_JIS lead bytes among them.
        BadLevel{"Binary",
                 AllBytes(),
                 {"media\\map1.txt has lines that end in LF alone, read as one line; save it with CR LF"}},
        BadLevel{"LfLineEnds",
                 [] {
                   std::string text;
                   for (const std::string& row : PlayableRows()) text += row + "\n";
                   return text;
                 }(),
                 {"media\\map1.txt has lines that end in LF alone, read as one line; save it with CR LF",
                  "level 1 has no floor for dots; they are left out",
                  "level 1 has no free start spot for 3 of the 3 enemies; they are left out",
                  "level 1 has a wall at the start (column 1, row 1); the player cannot move"}},
        BadLevel{"ByteOrderMark",
                 "\xEF\xBB\xBF" + CrLfLines(PlayableRows()),
                 {"media\\map1.txt starts with a byte-order mark, read as three wall cells; save it without one"}},
        BadLevel{"NoFloor", CrLfLines(Walled('5')), {"level 1 has no floor for dots; they are left out"}},
        BadLevel{"WallsAllRoundTheStart",
                 CrLfLines(WalledInStart()),
                 {"level 1 has no free start spot for 3 of the 3 enemies; they are left out"}}),
    CaseName());

// An empty level file is named as empty, in one line: no dots, no enemies and no way out follow from that.
TEST_F(BadLevels, AnEmptyFileIsSaidAsEmptyAndNothingElse) {
  WriteLevel(1, "");
  EXPECT_EQ(StartLevel(1), "zorb: media\\map1.txt is empty: every cell is a wall\n");
  WriteLevel(1, "\r\n");  // one empty line is no empty file: the game says what it means
  EXPECT_NE(StartLevel(1).find("level 1 has no floor for dots"), std::string::npos);
}

TEST_F(BadLevels, WalledInStartLetsThePlayerEatOnlyWhatLiesInItsCell) {
  WriteLevel(1, CrLfLines(WalledInStart()));
  StartLevel(1);
  for (int i = 0; i < game.dotCount; ++i) EXPECT_EQ(game.dots[i].x / 32 * 100 + game.dots[i].y / 32, 101);
  PlayAndCheck();
  EXPECT_GE(game.playerX, 28);
  EXPECT_LE(game.playerX, 36);
  EXPECT_GE(game.playerY, 28);
  EXPECT_LE(game.playerY, 36);
  EXPECT_EQ(game.score, 150 + 50 * 60) << "every dot lies within the player's reach";
  EXPECT_EQ(game.scene, 1) << "no enemy, no star: the game goes on until Esc";
}

TEST_F(BadLevels, MissingFileAfterAnotherLevelKeepsThatMaze) {
  WriteLevel(1, CrLfLines(PlayableRows()));
  StartLevel(1);
  game.scene = kSceneDotCount;
  const std::string said = StartLevel(2);
  EXPECT_EQ(said, "zorb: cannot open " + kit::MapPath("media\\map2.txt") +
                      ": no such file\nzorb: level 2 is played on the maze already loaded\n");
  EXPECT_EQ(game.scene, 2);
  EXPECT_EQ(std::string(game.grid[13], kGridColumns), "10000000000000000041");
  PlayAndCheck();
}

// A 2 MB level: the loader reads its 15 lines and not the rest (well under 1 MB of it), however the file is
// cut into lines.
struct LongFile {
  const char* name;
  std::string head;  // then filled up to 50 MB with repeat
  std::string repeat;
  std::vector<std::string> rows;
};

class LongLevels : public BadLevels, public ::testing::WithParamInterface<LongFile> {};

TEST_P(LongLevels, AreReadOnlyAsFarAsTheGridGoes) {
  constexpr size_t kFileBytes = 2u << 20;
  {
    std::ofstream file(folder_ / "map1.txt", std::ios::binary);
    file << GetParam().head;
    std::string block;
    while (block.size() < (64u << 10)) block += GetParam().repeat;
    for (size_t written = GetParam().head.size(); written < kFileBytes; written += block.size()) file << block;
  }
  const long long before = BytesRead();
  const int handle = FileRead_open("media\\map1.txt", 0);
  ASSERT_NE(handle, 0);
  LoadLevel(handle);
  EXPECT_LT(BytesRead() - before, 1 << 20);
  std::vector<std::string> rows;
  for (const auto& row : game.grid) rows.emplace_back(row, kGridColumns);
  EXPECT_EQ(rows, GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LongLevels,
    ::testing::Values(LongFile{"CrLfLinesThenJunk", CrLfLines(PlayableRows()), "junk\x81\r\n\xff\n", PlayableRows()},
                      // 1022-byte lines of floor, fifteen of them, then more of the same.
                      LongFile{"NoLineEnds", "", "0",
                               std::vector<std::string>(kGridRows, std::string(kGridColumns, '0'))}),
    CaseName());

}  // namespace
}  // namespace zorb_test
