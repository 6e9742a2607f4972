// maze_gen_test.cpp -- the maze generator: the same mazes on every platform (a table of hashes), every
// maze one that zorb-level passes with nothing to say, the difficulty doing what it says, the generator's
// own rules of a fit maze against the checker's, its retries, and the words and dates that ask for a maze.
#include "maze_gen/maze_gen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "level_check/level_check.h"
#include "maze_gen/maze_figures.h"
#include "maze_gen/maze_names.h"
#include "platform/level_cells.h"

namespace zorb_test {
namespace {

// FNV-1a, 64 bits: what maze_hashes.txt holds of each maze's cells.
uint64_t Hash(const std::string& cells) {
  // Each byte is XORed in before the multiply; the other order would be plain FNV-1 and match no
  // row of the table. The cast to unsigned char keeps bytes above 0x7F from being sign-extended
  // where char is signed, which would make the hash depend on the platform.
  uint64_t hash = 0xCBF29CE484222325ULL;
  for (char c : cells) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
  return hash;
}

// Builds with the generator's current version. A failure is recorded but does not stop the caller,
// which then goes on with whatever string Generate left, so look for this failure first when later
// checks fail too.
std::string Maze(uint64_t seed, int difficulty) {
  std::string cells, why;
  EXPECT_TRUE(maze_gen::Generate(seed, difficulty, maze_gen::kVersion, cells, why)) << why;
  return cells;
}

// A row is a word and the hash of its maze. Day 0 and new seed 0 are passed for the two things a
// word may leave open, so a row should spell out its date or seed.
TEST(MazeHashes, EveryPlatformMakesTheMazesOfTheTable) {
  std::ifstream table(FixturePath("maze_hashes.txt"));
  ASSERT_TRUE(table) << FixturePath("maze_hashes.txt");
  int rows = 0;
  for (std::string line; std::getline(table, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string word, hash;
    fields >> word >> hash;
    maze_gen::NamedMaze maze;
    std::string why;
    ASSERT_TRUE(maze_gen::MakeNamedMaze(word, 0, 0, maze, why)) << word << ": " << why;
    // Sixteen hex digits and the terminator need 17 bytes. The format pads with zeros and writes
    // lower case, and the comparison is of text, so the table's hashes must be written the same
    // way.
    char made[20];
    std::snprintf(made, sizeof made, "%016llx", static_cast<unsigned long long>(Hash(maze.cells)));
    EXPECT_EQ(made, hash) << word << " is another maze than it was: a change that changes mazes is a new version";
    ++rows;
  }
  // Without a lower bound, an emptied or cut table would pass, since the loop would simply compare
  // fewer rows.
  EXPECT_GE(rows, 30);
}

// Seeds spread over the whole range, a few hundred of each difficulty: zorb_bench's MazeFigures checks
// 10,000 of each.
class EveryMaze : public ::testing::TestWithParam<int> {};

// The distinct count at the end means something because the seeds themselves differ: two equal
// mazes shrink the set below 400.
TEST_P(EveryMaze, PassesTheCheckerWithNothingToSayAndNoneIsAnother) {
  constexpr int kSeeds = 400;
  std::set<std::string> distinct;
  for (int i = 0; i < kSeeds; ++i) {
    // The step of 2503 takes i = 399 to 998697, still below 1000000, so the remainder never wraps
    // and no seed comes twice.
    const uint32_t seed = static_cast<uint32_t>(i) * 2503u % (maze_gen::kLargestSeed + 1);
    const std::string cells = Maze(seed, GetParam());
    const level_check::Report report = level_check::CheckLevel(level_cells::LevelFileBytes(cells));
    // The message is built when the assertion fails, so findings[0] is not read while the list is
    // empty. It starts with the word that makes the same maze again, ready to be tried by hand.
    ASSERT_TRUE(report.findings.empty()) << "maze:" << seed << ":" << GetParam() << ": " << report.findings[0].text;
    distinct.insert(cells);
  }
  EXPECT_EQ(distinct.size(), static_cast<size_t>(kSeeds));
}

// Range leaves out its end, hence the + 1 that brings in the hardest difficulty.
INSTANTIATE_TEST_SUITE_P(Difficulties, EveryMaze, ::testing::Range(maze_gen::kEasiest, maze_gen::kHardest + 1));

// Compares averages over the same 300 seeds at each difficulty, because a single maze may well go
// against the trend.
TEST(MazeDifficulty, GoesFromOpenAndShortToTightAndLong) {
  struct Means {
    double loops = 0, route = 0, walls = 0, rooms = 0;
  };
  constexpr int kSeeds = 300;
  std::vector<Means> means;
  for (int difficulty = maze_gen::kEasiest; difficulty <= maze_gen::kHardest; ++difficulty) {
    Means m;
    for (int seed = 0; seed < kSeeds; ++seed) {
      const maze_gen::Figures figures = maze_gen::Measure(Maze(static_cast<uint64_t>(seed), difficulty));
      // Each maze adds its share of the mean, so no division is needed after the loop. The divisor
      // has to be a double: with integers, 5 loops / 300 would add 0.
      m.loops += figures.loops / double{kSeeds};
      m.route += (figures.startToKey + figures.keyToStar) / double{kSeeds};
      m.walls += figures.wallCells / double{kSeeds};
      // Counts the mazes whose largest open square is exactly 3 wide, so the mean is the share of
      // mazes with a room, from 0 to 1.
      m.rooms += (figures.largestOpenSquare == 3 ? 1 : 0) / double{kSeeds};
    }
    means.push_back(m);
  }
  // Starts at 1 so that there is an easier difficulty to compare with. Index 0 holds difficulty 1,
  // which is why the trace shows d + 1.
  for (size_t d = 1; d < means.size(); ++d) {
    SCOPED_TRACE("difficulty " + std::to_string(d + 1));
    EXPECT_LT(means[d].loops, means[d - 1].loops);
    EXPECT_GT(means[d].route, means[d - 1].route);
    EXPECT_GT(means[d].walls, means[d - 1].walls);
    // Rooms may tie where the other figures may not: once the share has reached 0 it cannot fall
    // further.
    EXPECT_LE(means[d].rooms, means[d - 1].rooms);
  }
  EXPECT_GT(means.front().rooms, 0.9) << "the easiest mazes have rooms";
  // An exact comparison of doubles is sound here: a sum of zeros is exactly 0, and one room in 300
  // mazes is enough to fail.
  EXPECT_EQ(means.back().rooms, 0) << "the hardest have none";
  EXPECT_GT(means.back().route, 2 * means.front().route) << "the hardest route is more than twice the easiest";
}

// A fit maze (maze:48213:3), and what a change to it breaks: the generator's rule, and what zorb-level says
// of it ("" where only the generator minds: the checker lets such a level be played).
const std::vector<std::string> kFitMaze = {
    "11111111111111111111", "15501003001000100001", "11101010101011101101", "10000000000010001101",
    "10100011101010101101", "10100000000010001101", "10111110111011111101", "10000000001000001101",
    "10111010101111101101", "10000010100010001101", "10101110101010101101", "10101000101000100001",
    "10111010101012101101", "10000000100014100001", "11111111111111111111",
};

// Column and row count from 0 and include the border, so {13, 12} is the key wall of the fit maze
// and {13, 13} its star.
struct Change {
  int column, row;
  char cell;
};

// The problem must equal ProblemOf's answer to the letter, while the finding need only occur
// somewhere in the checker's text.
struct RuleCase {
  const char* name;
  std::vector<Change> changes;
  const char* problem;
  const char* finding;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RuleCase. Failures then show the case's name instead of its bytes.
void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.name; }

class MazeRules : public ::testing::TestWithParam<RuleCase> {};

// Joins the rows into one row-major string, then applies the changes in order, a later one winning
// over an earlier one on the same cell. {13, 12, '0'} lands on 12 * 20 + 13 = 253. Nothing checks
// the range, so a change must lie inside the maze.
std::string Changed(const std::vector<Change>& changes) {
  std::string cells;
  for (const std::string& row : kFitMaze) cells += row;
  for (const Change& change : changes)
    cells[static_cast<size_t>(change.row * level_cells::kColumns + change.column)] = change.cell;
  return cells;
}

// Every floor cell (0) of a part of the maze becomes passable floor that gets no dots (6).
std::vector<Change> NoFloor(int column0, int row0, int column1, int row1) {
  // Both corners are included. Using 6 rather than a wall keeps the paths open, so the floor count
  // breaks and not the reachability rules. NoFloor(1, 1, 18, 9) leaves the floor of rows 10 to 13,
  // which is 8 + 13 + 7 + 14 = 42 cells, under the 60 required.
  std::vector<Change> changes;
  for (int row = row0; row <= row1; ++row) {
    for (int column = column0; column <= column1; ++column) {
      if (kFitMaze[static_cast<size_t>(row)][static_cast<size_t>(column)] == '0') changes.push_back({column, row, '6'});
    }
  }
  return changes;
}

// The control for the cases below: if the unchanged maze already broke a rule, a case could pass
// for a reason other than its change.
TEST(MazeRules, TheFitMazeKeepsThemAllAndTheCheckerHasNothingToSay) {
  EXPECT_EQ(maze_gen::ProblemOf(Changed({})), "");
  EXPECT_TRUE(level_check::CheckLevel(level_cells::LevelFileBytes(Changed({}))).findings.empty());
}

TEST_P(MazeRules, EachChangeBreaksTheRuleItIsAbout) {
  const std::string cells = Changed(GetParam().changes);
  EXPECT_EQ(maze_gen::ProblemOf(cells), GetParam().problem);
  const level_check::Report report = level_check::CheckLevel(level_cells::LevelFileBytes(cells));
  std::string findings;
  for (const level_check::Finding& finding : report.findings) findings += finding.text + "\n";
  // An empty finding demands complete silence from the checker. Otherwise other findings may stand
  // beside the expected one, since one change can upset several things.
  if (*GetParam().finding == '\0') {
    EXPECT_EQ(findings, "");
  } else {
    EXPECT_NE(findings.find(GetParam().finding), std::string::npos) << findings;
  }
}

// Each change is meant to reach its own rule without tripping another first. The cases that move
// the key clear {7, 1} before placing it, or the answer would be "not one key". FloorShutAway
// walls two cells to cut off the single cell {1, 3}. Hall opens six cells that join columns 1 to 5
// of rows 3 to 7 into a 5 x 5 square.
INSTANTIATE_TEST_SUITE_P(
    Changes, MazeRules,
    ::testing::Values(
        RuleCase{"BorderOpened", {{0, 5, '0'}}, "a border cell is not a wall", "border cells that are not walls"},
        RuleCase{"StartWalled", {{1, 1, '1'}}, "the start is not passable", "no passable start cell"},
        RuleCase{"TwoKeys", {{1, 3, '3'}}, "not one key", "several key cells"},
        RuleCase{"NoStar", {{13, 13, '0'}}, "not one star", "no star cell"},
        RuleCase{"NoKeyWall", {{13, 12, '0'}}, "no key wall", ""},
        RuleCase{"StarBesideTheKeyWall",
                 {{14, 13, '0'}},
                 "the star can be reached without the key",
                 "the star can be reached without the key"},
        RuleCase{"KeyWalledIn",
                 {{6, 1, '1'}, {8, 1, '1'}, {7, 2, '1'}},
                 "the key cannot be reached with the key walls closed",
                 "the key cannot be reached"},
        RuleCase{"FloorShutAway",
                 {{2, 3, '1'}, {1, 4, '1'}},
                 "a floor cell cannot be reached",
                 "floor cells lie where the player cannot go"},
        RuleCase{"FewFloorCells", NoFloor(1, 1, 18, 9), "fewer than 60 floor cells", ""},
        RuleCase{"QuarterWithoutFloor", NoFloor(1, 8, 9, 13), "a quarter without floor", ""},
        RuleCase{"Hall",
                 {{2, 4, '0'}, {2, 5, '0'}, {2, 6, '0'}, {3, 6, '0'}, {4, 6, '0'}, {5, 6, '0'}},
                 "an open square larger than 3 x 3",
                 ""},
        RuleCase{"KeyBesideTheStar", {{7, 1, '0'}, {13, 11, '3'}}, "the key and the star too near each other", ""},
        RuleCase{"KeyBesideTheStart", {{7, 1, '0'}, {3, 1, '3'}}, "the key too near the start", ""}),
    CaseName());

// Loops, blind ends and the largest open square of small mazes drawn in the top-left corner.
struct FiguresCase {
  const char* name;
  std::vector<std::string> rows;  // from row 1, column 1; the rest is wall
  int loops, deadEnds, largestOpenSquare;
};

void PrintTo(const FiguresCase& c, std::ostream* out) { *out << c.name; }

class MazeFigures : public ::testing::TestWithParam<FiguresCase> {};

// The drawing is laid on a maze of solid wall, shifted by one row and one column so that the
// border stays closed. Rows may differ in length, as in RingWithATail. There is no start, key or
// star, so these three figures must not depend on them.
TEST_P(MazeFigures, CountsTheRingsAChasedHeroCanRunAround) {
  std::string cells(level_cells::kCells, '1');
  for (size_t r = 0; r < GetParam().rows.size(); ++r) {
    for (size_t c = 0; c < GetParam().rows[r].size(); ++c)
      cells[(r + 1) * level_cells::kColumns + c + 1] = GetParam().rows[r][c];
  }
  const maze_gen::Figures figures = maze_gen::Measure(cells);
  EXPECT_EQ(figures.loops, GetParam().loops);
  EXPECT_EQ(figures.deadEnds, GetParam().deadEnds);
  EXPECT_EQ(figures.largestOpenSquare, GetParam().largestOpenSquare);
}

// The key wall (2) counts as passable, or the first case with one would have fewer than 3 rings.
// An open room adds no loop. In ACorridorApartFromARing, 11 cells have 10 links: links - cells + 1
// would give 0, so the separate parts must be counted: 10 - 11 + 2 = 1.
INSTANTIATE_TEST_SUITE_P(
    Mazes, MazeFigures,
    ::testing::Values(FiguresCase{"Corridor", {"00000"}, 0, 2, 1}, FiguresCase{"Ring", {"000", "010", "000"}, 1, 0, 1},
                      FiguresCase{"RingWithATail", {"0000", "010", "000"}, 1, 1, 1},
                      FiguresCase{"ThreeRingsOneThroughAKeyWall", {"0002000", "0101010", "0000000"}, 3, 0, 1},
                      FiguresCase{"RoomIsNoLoop", {"000", "000", "000"}, 0, 0, 3},
                      FiguresCase{"RoomInARing", {"00000", "00010", "00010", "01110", "00000"}, 1, 0, 3},
                      FiguresCase{"ACorridorApartFromARing", {"000", "111", "000", "010", "000"}, 1, 2, 1}),
    CaseName());

// Refuses attempts 0 and 1 and accepts attempt 2, twice over, so that the two runs can be compared
// attempt by attempt.
TEST(MazeRetries, ARefusedAttemptIsMadeAgainFromTheNextDrawTheSameWayEveryTime) {
  std::vector<std::string> runs[2];
  for (std::vector<std::string>& offered : runs) {
    std::string cells, why;
    ASSERT_TRUE(maze_gen::GenerateAccepting(
        48213, 3, 1,
        [&](const std::string& made, int attempt) {
          // Attempts are numbered from 0, so before the push the number equals how many mazes have
          // been offered so far.
          EXPECT_EQ(attempt, static_cast<int>(offered.size()));
          offered.push_back(made);
          return attempt == 2;
        },
        cells, why));
    // Has to be an ASSERT, because the lines below index offered up to 2.
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_EQ(cells, offered[2]) << "the accepted attempt is the one returned";
    EXPECT_NE(offered[0], offered[1]);
    EXPECT_NE(offered[1], offered[2]);
  }
  EXPECT_EQ(runs[0][0], Maze(48213, 3)) << "the first attempt is the maze when it is accepted";
  EXPECT_EQ(runs[0], runs[1]) << "the retries are the same every time";
}

// On failure the caller's string is left as it was and the reason is set. The accept function is
// asked exactly kAttempts times, so a seed that never fits still comes to an end.
TEST(MazeRetries, WhenNoAttemptIsAcceptedThereIsNoMaze) {
  int asked = 0;
  std::string cells = "untouched", why;
  EXPECT_FALSE(maze_gen::GenerateAccepting(
      7, 5, 1,
      [&](const std::string&, int) {
        ++asked;
        return false;
      },
      cells, why));
  EXPECT_EQ(asked, maze_gen::kAttempts);
  EXPECT_EQ(cells, "untouched");
  EXPECT_EQ(why, "no fit maze came of this seed");
}

// The words that ask for a maze, with today 2027-01-15 (a Friday) and 77 the new seed.
struct WordCase {
  const char* name;
  std::string word;
  std::string mazeName;  // or, when the word asks for no maze, the reason
  std::string again;     // the word that asks for the same maze again; "" for none
  int difficulty;
};

void PrintTo(const WordCase& c, std::ostream* out) { *out << c.word; }

class MazeWords : public ::testing::TestWithParam<WordCase> {};

TEST_P(MazeWords, NameTheMazeOrSayWhyThereIsNone) {
  maze_gen::NamedMaze maze;
  std::string why;
  maze_gen::Date today;
  ASSERT_TRUE(maze_gen::ParseDate("2027-01-15", today, why));
  const bool made = maze_gen::MakeNamedMaze(GetParam().word, maze_gen::DayNumber(today), 77, maze, why);
  // An empty again marks a word that must be refused; mazeName then holds the expected reason
  // instead of a name.
  ASSERT_EQ(made, !GetParam().again.empty()) << why;
  if (!made) {
    EXPECT_EQ(why, GetParam().mazeName);
    return;
  }
  EXPECT_EQ(maze.name, GetParam().mazeName);
  EXPECT_EQ(maze.word, GetParam().again);
  EXPECT_EQ(maze.difficulty, GetParam().difficulty);
  maze_gen::NamedMaze again;
  // The returned word is tried with day 0 and new seed 0, so it must carry its own date or seed.
  // "daily" comes back as "daily:2027-01-15"; had it stayed "daily", this would ask for the maze
  // of 1970-01-01.
  ASSERT_TRUE(maze_gen::MakeNamedMaze(maze.word, 0, 0, again, why)) << why;
  EXPECT_EQ(again.cells, maze.cells) << "the word said again asks for the same maze";
}

// These three must stay above kWordCases, which copies them: objects in one source file are
// initialized in the order they are defined.
const std::string kNoDate = "no such date: a date is YYYY-MM-DD, from 1970-01-01 to 9999-12-31";
const std::string kNoSeed = "a maze's seed is a whole number from 0 to 999999";
const std::string kNoDifficulty = "a maze's difficulty is 1 to 5";

// The difficulty of a daily maze follows the weekday: 1 on Monday up to 5 on Friday, then 3 on
// Saturday and Sunday. A seed without a difficulty gets 3. The word handed back is the shortest
// full form, without leading zeros and without version 1.
const WordCase kWordCases[] = {
    WordCase{"Today", "daily", "今日の迷路 2027-01-15 ★★★★★", "daily:2027-01-15", 5},
    WordCase{"Monday", "daily:2027-01-11", "今日の迷路 2027-01-11 ★", "daily:2027-01-11", 1},
    WordCase{"Thursday", "daily:2027-01-14", "今日の迷路 2027-01-14 ★★★★", "daily:2027-01-14", 4},
    WordCase{"Saturday", "daily:2027-01-16", "今日の迷路 2027-01-16 ★★★", "daily:2027-01-16", 3},
    WordCase{"Sunday", "daily:2027-01-17", "今日の迷路 2027-01-17 ★★★", "daily:2027-01-17", 3},
    WordCase{"LeapDay", "daily:2028-02-29", "今日の迷路 2028-02-29 ★★", "daily:2028-02-29", 2},
    WordCase{"FirstDay", "daily:1970-01-01", "今日の迷路 1970-01-01 ★★★★", "daily:1970-01-01", 4},
    WordCase{"LastDay", "daily:9999-12-31", "今日の迷路 9999-12-31 ★★★★★", "daily:9999-12-31", 5},
    WordCase{"NoLeapDay", "daily:2027-02-29", kNoDate, "", 0},
    WordCase{"NoLeapCentury", "daily:2100-02-29", kNoDate, "", 0},
    WordCase{"Month13", "daily:2027-13-01", kNoDate, "", 0},
    WordCase{"Day32", "daily:2027-01-32", kNoDate, "", 0},
    WordCase{"ShortDate", "daily:2027-1-15", kNoDate, "", 0},
    WordCase{"SlashDate", "daily:2027/01/15", kNoDate, "", 0},
    WordCase{"DateAndMore", "daily:2027-01-15x", kNoDate, "", 0},
    WordCase{"Before1970", "daily:1969-12-31", kNoDate, "", 0},
    WordCase{"NoDateAfterColon", "daily:", kNoDate, "", 0},
    WordCase{"NewSeed", "maze", "迷路 #77 ★★★", "maze:77:3", 3},
    WordCase{"Seed", "maze:48213", "迷路 #48213 ★★★", "maze:48213:3", 3},
    WordCase{"SeedAndDifficulty", "maze:48213:2", "迷路 #48213 ★★", "maze:48213:2", 2},
    WordCase{"VersionOne", "maze:48213:2:1", "迷路 #48213 ★★", "maze:48213:2", 2},
    WordCase{"LeadingZeros", "maze:000005:5", "迷路 #5 ★★★★★", "maze:5:5", 5},
    WordCase{"LargestSeed", "maze:999999:1", "迷路 #999999 ★", "maze:999999:1", 1},
    WordCase{"SeedTooLarge", "maze:1000000", kNoSeed, "", 0},
    WordCase{"SeedNotANumber", "maze:abc", kNoSeed, "", 0},
    WordCase{"NegativeSeed", "maze:-1", kNoSeed, "", 0},
    WordCase{"SpacedSeed", "maze: 5", kNoSeed, "", 0},
    WordCase{"NoSeedAfterColon", "maze:", kNoSeed, "", 0},
    WordCase{"DifficultyZero", "maze:5:0", kNoDifficulty, "", 0},
    WordCase{"DifficultySix", "maze:5:6", kNoDifficulty, "", 0},
    WordCase{"DifficultyMissing", "maze:5:", kNoDifficulty, "", 0},
    WordCase{"NewerVersion", "maze:5:3:2",
             "mazes of version 2 are not made by this zorb (it makes version 1; a newer zorb made this one)", "", 0},
    WordCase{"VersionZero", "maze:5:3:0", "mazes of version 0 are not made by this zorb (it makes version 1)", "", 0},
    WordCase{"TooManyParts", "maze:5:3:1:1",
             "a maze is maze:SEED, maze:SEED:DIFFICULTY or maze:SEED:DIFFICULTY:VERSION", "", 0},
    WordCase{"OtherWord", "mazes:5", "not a maze: daily, daily:DATE, maze or maze:SEED[:DIFFICULTY[:VERSION]]", "", 0},
};

INSTANTIATE_TEST_SUITE_P(Words, MazeWords, ::testing::ValuesIn(kWordCases), CaseName());

// Takes each day number to a date, to text, back to a date and back to a number. Stopping at the
// first failure matters in a loop of nearly three million days.
TEST(MazeDates, EveryDayFrom1970To9999ReadsBackAsItself) {
  maze_gen::Date first, last;
  std::string why;
  ASSERT_TRUE(maze_gen::ParseDate("1970-01-01", first, why));
  ASSERT_TRUE(maze_gen::ParseDate("9999-12-31", last, why));
  EXPECT_EQ(maze_gen::DayNumber(first), 0);
  EXPECT_EQ(maze_gen::DayNumber(last), maze_gen::kLastDay);
  maze_gen::Date before = first;
  for (int64_t day = 1; day <= maze_gen::kLastDay; ++day) {
    const maze_gen::Date date = maze_gen::DateOfDay(day);
    maze_gen::Date read;
    ASSERT_TRUE(maze_gen::ParseDate(maze_gen::DateText(date), read, why)) << day << ": " << why;
    ASSERT_EQ(maze_gen::DayNumber(read), day) << maze_gen::DateText(date);
    // The day after the one before: the next day of the month, or the first of the next month or year.
    const bool next = (date.year == before.year && date.month == before.month && date.day == before.day + 1) ||
                      (date.day == 1 && ((date.year == before.year && date.month == before.month + 1) ||
                                         (date.year == before.year + 1 && date.month == 1 && before.month == 12)));
    // The round trip alone would also accept a calendar whose dates are shuffled but consistent;
    // this ties each date to the one before, as 2027-12-31 to 2028-01-01.
    ASSERT_TRUE(next) << maze_gen::DateText(before) << " then " << maze_gen::DateText(date);
    before = date;
  }
}

// A daily seed lies above the largest seed a maze word accepts, so no maze:SEED word can ask for
// the seed of that day.
TEST(MazeDates, ADaysMazeIsNoPlayersSeedsMaze) {
  maze_gen::Date date;
  std::string why;
  ASSERT_TRUE(maze_gen::ParseDate("2027-01-13", date, why));
  EXPECT_GT(maze_gen::DailySeed(date), maze_gen::kLargestSeed);
  maze_gen::NamedMaze daily, next;
  ASSERT_TRUE(maze_gen::MakeNamedMaze("daily:2027-01-13", 0, 0, daily, why)) << why;
  ASSERT_TRUE(maze_gen::MakeNamedMaze("daily:2027-01-20", 0, 0, next, why)) << why;
  EXPECT_NE(daily.cells, next.cells) << "a week later, at the same difficulty, another maze";
  // Both dates are Wednesdays, hence difficulty 3. The limit on seeds belongs to the words:
  // Generate itself takes the larger daily seed.
  EXPECT_EQ(daily.cells, Maze(maze_gen::DailySeed(date), 3));
}

}  // namespace
}  // namespace zorb_test
