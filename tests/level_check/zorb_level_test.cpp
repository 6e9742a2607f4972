// zorb_level_test.cpp -- zorb-level run on small level files, one for each thing it must find, and on
// the levels the game ships.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "level_rows.h"

namespace {

namespace fs = std::filesystem;
using level_rows::Base;
using level_rows::Fill;
using level_rows::FirstRows;
using level_rows::Join;
using level_rows::Replace;
using level_rows::Rows;
using level_rows::With;

struct CheckerRun {
  int status = -1;
  std::string output;  // stdout and stderr
};

CheckerRun RunChecker(const std::vector<std::string>& files) {
  std::string command = ZORB_LEVEL_BIN;
  for (const std::string& f : files) command += " '" + f + "'";
  command += " 2>&1";
  CheckerRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char chunk[4096];
  size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0) run.output.append(chunk, got);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A folder of this test process's own, since ctest runs the cases side by side; gone when the process ends.
const fs::path& TempFolder() {
  static const struct Folder {
    fs::path path = fs::temp_directory_path() / ("zorb_level_test_" + std::to_string(getpid()));
    Folder() { fs::create_directories(path); }
    ~Folder() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } folder;
  return folder.path;
}

std::string WriteTemp(const std::string& name, const std::string& bytes) {
  const fs::path path = TempFolder() / name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

struct CheckCase {
  const char* name;
  std::string bytes;
  int status;
  std::vector<std::string> expected;  // lines the output must hold
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class ZorbLevel : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ZorbLevel, FindsWhatTheLevelDoes) {
  const CheckCase& c = GetParam();
  const CheckerRun run = RunChecker({WriteTemp(std::string(c.name) + ".txt", c.bytes)});
  EXPECT_EQ(run.status, c.status) << run.output;
  for (const std::string& line : c.expected) {
    EXPECT_NE(run.output.find("\n" + line + "\n"), std::string::npos) << "missing: " << line << "\n" << run.output;
  }
  if (c.status == 0) {
    EXPECT_EQ(run.output.find("error:"), std::string::npos) << run.output;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Findings, ZorbLevel,
    ::testing::Values(
        CheckCase{"Playable", Join(Base()), 0, {"15000000000000000241", "key 32 384", "star 576 32"}},
        CheckCase{"StartCellBlocked",
                  Join(With(Base(), 1, 1, '1')),
                  1,
                  {"error: no passable start cell at (1, 1): the player cannot move"}},
        CheckCase{"StarWalledIn",
                  Join(With(Fill(Base(), 17, 1, 17, 2, '1'), 18, 2, '1')),
                  1,
                  {"error: the star cannot be reached by the player"}},
        CheckCase{"KeyWalledIn",
                  Join(Fill(Fill(Base(), 2, 11, 2, 13, '1'), 1, 11, 1, 11, '1')),
                  1,
                  {"error: the star cannot be reached: the key walls before it stay closed",
                   "error: the key cannot be reached by the player with the key walls closed"}},
        CheckCase{"NoStar",
                  Join(With(Base(), 18, 1, '0')),
                  1,
                  {"star none", "error: no star cell (4): the level cannot be cleared"}},
        CheckCase{"NoKeyBeforeKeyWalls",
                  Join(With(Base(), 1, 12, '0')),
                  1,
                  {"key none", "error: the star cannot be reached by the player",
                   "warning: key walls (2) but no key (3): they never open"}},
        CheckCase{"NoFloorForDots",
                  Join(Replace(Base(), '0', '6')),
                  1,
                  {"error: no floor cell (0) in rows 1-14, columns 1-19 for the dots"}},
        CheckCase{"NoRoomForTheBottomRightEnemy",
                  Join(Fill(Base(), 10, 7, 18, 13, '1')),
                  1,
                  {"error: no room for enemy 0 in its start region (the bottom-right quarter)"}},
        CheckCase{"BorderCellOpen",
                  Join(With(Base(), 0, 5, '0')),
                  0,
                  {"warning: border cells that are not walls: (column 0, row 5)"}},
        CheckCase{"LineEndsInLfAlone",
                  Join(Base(), "\n"),
                  1,
                  {"warning: line 1 does not end in CR LF: the game takes a lone LF or CR for a wall cell and reads "
                   "on in the same row",
                   "11111111111111111111"}},
        CheckCase{
            "ByteThatIsNoDigit",
            Join(With(Base(), 4, 3, 'x')),
            0,
            {"warning: line 4 byte 5 is 0x78, not a digit 0-9: the game makes it a wall", "10001000000000000001"}},
        CheckCase{"Empty", "", 1, {"error: the file is empty: the game makes every cell a wall"}},
        // The loader keeps a Shift_JIS lead byte with the byte after it, here the CR of the line end: the next
        // line runs into this row, and the level loses one (stored levels rely on the loader as it is).
        CheckCase{"LeadByteBeforeTheLineEnd",
                  Join(With(Base(), 19, 3, '\x82')),
                  0,
                  {"warning: line 4 ends in a Shift_JIS lead byte (0x82), which the game reads together with the CR "
                   "after it: it takes line 5 into the same row, and the file gives 14 rows"}},
        CheckCase{
            "ShortLineAndMissingRows",
            Join(FirstRows(Base(), 13)) + "1000\r\n",
            0,
            {"warning: line 14 has fewer than 20 cells: the game fills the row with walls",
             "warning: the file has 14 lines, not 15: the game makes the missing rows walls", "10001111111111111111"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZorbLevelStatus, AnUnreadableFileGivesTwoAndTheOthersAreStillChecked) {
  const std::string good = WriteTemp("Good.txt", Join(Base()));
  const CheckerRun run = RunChecker({good, "/nonexistent/map9.txt"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("zorb-level: /nonexistent/map9.txt: no such file"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("star 576 32"), std::string::npos);
}

TEST(ZorbLevelStatus, OneUnplayableFileAmongPlayableOnesGivesOne) {
  const CheckerRun run =
      RunChecker({WriteTemp("Good.txt", Join(Base())), WriteTemp("Bad.txt", Join(With(Base(), 1, 1, '1')))});
  EXPECT_EQ(run.status, 1) << run.output;
}

// The rows of a report, without the line that names what was checked.
std::string RowsOf(const std::string& output) { return output.substr(output.find('\n') + 1); }

// A level's code, given alone or in a link, is checked as the level the game reads from its file: here a
// file of LF line ends, which the game reads as one long row and which its code holds as the game reads it.
TEST(ZorbLevelCodes, ACodeIsCheckedAsTheLevelItHolds) {
  const std::string file = WriteTemp("LfLineEnds.txt", Join(Base(), "\n"));
  const CheckerRun asFile = RunChecker({file});
  const CheckerRun link = RunChecker({"--link", file});
  ASSERT_EQ(link.status, 0) << link.output;
  const std::string code = link.output.substr(0, link.output.find('\n'));
  for (const std::string& given : {code, "https://zorbgame.example/play/#level=" + code}) {
    const CheckerRun asCode = RunChecker({given});
    EXPECT_EQ(asCode.status, 1) << asCode.output;
    EXPECT_EQ(asCode.output.rfind(given + "\n", 0), 0u) << asCode.output;
    // The same rows and findings, but for the file's line ends: the code holds no bytes but the cells.
    EXPECT_EQ(RowsOf(asCode.output), RowsOf(asFile.output).substr(0, RowsOf(asFile.output).find("warning: line 1")));
  }
}

TEST(ZorbLevelCodes, ABadCodeGivesTwoWithItsReason) {
  const CheckerRun run = RunChecker({"1gBTXpaj-Du-xisFYA8oAlF-njt5OmZv8ASnnMob5zUT1GIsJwNOsYx", "#watch=abcdef"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("no such file, nor a level's code (the code is not whole"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("the link: the link is to watch a game (#watch=), not to a level"), std::string::npos)
      << run.output;
}

class ShippedLevel : public ::testing::TestWithParam<int> {};

// The game's own levels: playable, and without anything a level maker would be warned of.
TEST_P(ShippedLevel, IsPlayableWithoutWarnings) {
  const std::string path = std::string(ZORB_SOURCE_DIR) + "/media/map" + std::to_string(GetParam()) + ".txt";
  const CheckerRun run = RunChecker({path});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("warning:"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("\nkey "), std::string::npos);
  EXPECT_EQ(run.output.find("key none"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Media, ShippedLevel, ::testing::Values(1, 2, 3, 4));

}  // namespace
