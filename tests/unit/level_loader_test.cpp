// level_loader_test.cpp -- level files read into the grid: every defect becomes walls, and the key and star
// fields change only for "3" and "4" cells.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "maze/maze.h"
#include "platform/kit.h"

namespace zorb_test {
namespace {

// Loads a fixture level; the file must open.
void Load(const std::string& name) {
  const int handle = FileRead_open(FixturePath("levels/" + name).c_str(), 0);
  ASSERT_NE(handle, 0) << name;
  EXPECT_EQ(LoadLevel(handle), 0);
  EXPECT_EQ(FileRead_close(handle), -1) << "the loader closes the file itself";
}

std::vector<std::string> GridRows() {
  std::vector<std::string> rows;
  for (const auto& row : game.grid) rows.emplace_back(row, kGridColumns);
  return rows;
}

// The given rows, then walls down to row 14.
std::vector<std::string> ThenWalls(std::vector<std::string> rows) {
  rows.resize(kGridRows, std::string(kGridColumns, '1'));
  return rows;
}

const std::vector<std::string> kFullLevel = {
    "11111111111111111111", "10000000002000000041", "10111111112111111101", "10000000000000000001",
    "10111101111111011101", "10000100000000010001", "11110101111111010111", "10000100000300010001",
    "10111111110111111101", "10000000000000000001", "10111011111111101101", "10001000000000001001",
    "11101011111111101011", "10000000005000000001", "11111111111111111111",
};

// Where the loader leaves the key or star fields alone, they keep these values.
constexpr int kUntouched = -7;

struct Position {
  int x = kUntouched;
  int y = kUntouched;
  float radius = kUntouched;
  bool operator==(const Position&) const = default;
};
void PrintTo(const Position& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ", r " << p.radius << ")"; }

struct LoadCase {
  const char* name;
  const char* file;
  std::vector<std::string> rows;
  Position key;
  Position star;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoaderTable : public GameTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoaderTable, FillsEveryCellAndTheKeyAndStar) {
  const LoadCase& c = GetParam();
  SetGrid({}, '7');  // a previous level: every cell must be written again
  game.keyX = game.keyY = game.starX = game.starY = kUntouched;
  game.keyRadius = game.starRadius = kUntouched;
  Load(c.file);
  EXPECT_EQ(GridRows(), c.rows);
  EXPECT_EQ((Position{game.keyX, game.keyY, game.keyRadius}), c.key);
  EXPECT_EQ((Position{game.starX, game.starY, game.starRadius}), c.star);
}

const Position kUnset{};

INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderTable,
    ::testing::Values(
        LoadCase{"FifteenLinesOfTwentyDigits", "full.txt", kFullLevel, {352, 224, 14}, {576, 32, 14}},
        LoadCase{"NoFinalCrLf", "full_no_final_crlf.txt", kFullLevel, {352, 224, 14}, {576, 32, 14}},
        // The lone LFs are bytes of one long line, and so walls.
        LoadCase{"LfOnlyIsOneLine", "lf_only.txt", ThenWalls({"00001000010000100001"}), kUnset, kUnset},
        LoadCase{
            "ShortLinesOtherBytesAndMissingRows",
            "short_lines.txt",
            ThenWalls({"00031111111111111111", "01915171111111111111", "11111111111111111111", "01256789012567890125"}),
            {96, 0, 14},
            kUnset},
        LoadCase{"ByteOrderMarkIsThreeWalls", "bom.txt", ThenWalls({"11100000000000000000"}), kUnset, kUnset},
        LoadCase{"SixteenthLineAndByte21OnNeverCount",
                 "sixteen_long_lines.txt",
                 std::vector<std::string>(kGridRows, "00000000000000000004"),
                 kUnset,
                 {608, 448, 14}},
        LoadCase{"EmptyFileIsAllWalls", "empty.txt", ThenWalls({}), kUnset, kUnset},
        LoadCase{"LastKeyInReadingOrderWins",
                 "two_keys.txt",
                 ThenWalls({"30000000000000000003", "00400000000000000000"}),
                 {608, 0, 14},
                 {64, 32, 14}},
        LoadCase{"EmptyLineIsAWallRow", "full_then_empty_line.txt",
                 ThenWalls({"00000000000000000000", "11111111111111111111", "55555555555555555555"}), kUnset, kUnset},
        // The longest line there is, its last byte a 5: the CR LF after it ends an empty line, a row of walls.
        LoadCase{"LineOf1022BytesThenCrLf", "line_of_1022_bytes.txt",
                 ThenWalls({"00000000000000000000", "11111111111111111111", "55555555555555555555"}), kUnset, kUnset}),
    CaseName());

TEST_F(GameTest, LevelWithoutKeyOrStarKeepsTheLastLevels) {
  Load("two_keys.txt");
  Load("no_key_no_star.txt");
  EXPECT_EQ(game.grid[0][0], '0');
  EXPECT_EQ((Position{game.keyX, game.keyY, game.keyRadius}), (Position{608, 0, 14}));
  EXPECT_EQ((Position{game.starX, game.starY, game.starRadius}), (Position{64, 32, 14}));
}

TEST_F(GameTest, FirstLevelWithoutKeyLeavesTheStartValues) {
  Load("no_key_no_star.txt");
  EXPECT_EQ((Position{game.keyX, game.keyY, game.keyRadius}), (Position{0, 0, 0}));
  EXPECT_EQ((Position{game.starX, game.starY, game.starRadius}), (Position{0, 0, 0}));
}

}  // namespace
}  // namespace zorb_test
