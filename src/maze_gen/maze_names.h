// maze_names.h -- today's maze and a maze by its seed, as players ask for them and the title names them.
//
// The words, the same on a command line (zorb --level WORD) and in the page:
//   daily               today's maze: the UTC date's, the same for everyone on that day
//   daily:2027-01-15    the maze of that date
//   maze                a new maze: a seed of its own, said so that it can be played again and shared
//   maze:48213          the maze of seed 48213 at difficulty 3
//   maze:48213:2        ... at difficulty 2
//   maze:48213:2:1      ... of the generator's version 1
// A word without a version means version 1, for good: what a word or a link meant once, it always means.
// A maze of a newer version is said with its version. A date's maze is of the version that was the
// newest on that date (DailyVersion), so that a day's maze stays the one its players played.
//
// Today's difficulty follows the week: Monday 1, rising to Friday 5; Saturday and Sunday 3.
#pragma once

#include <cstdint>
#include <string>

namespace maze_gen {

struct Date {
  int year = 1970;
  int month = 1;
  int day = 1;
};

// A date written YYYY-MM-DD, from 1970-01-01 to 9999-12-31; false, with why, for anything else.
bool ParseDate(const std::string& text, Date& date, std::string& why);
std::string DateText(const Date& date);
// Days since 1970-01-01, and back (0 to 2932896).
int64_t DayNumber(const Date& date);
Date DateOfDay(int64_t day);
constexpr int64_t kLastDay = 2'932'896;  // 9999-12-31

int DailyDifficulty(const Date& date);
int DailyVersion(const Date& date);
// The seed of a date's maze: above every player's seed, so that no maze:SEED is a day's maze.
uint64_t DailySeed(const Date& date);

struct NamedMaze {
  std::string cells;  // 300 cells
  std::string name;   // what the title calls it: "今日の迷路 2027-01-15 ★★★", "迷路 #48213 ★★"
  std::string word;   // the word that asks for this maze again: "daily:2027-01-15", "maze:48213:2"
  std::string date;   // a day's maze: its date, else ""
  uint32_t seed = 0;  // a maze by seed: its seed
  int difficulty = 0;
  int version = 0;
};

// True for the words above: "daily", "maze", or either followed by ':'.
bool IsMazeWord(const std::string& text);

// What the words "daily" and "maze" alone take: today's UTC date as a day number (DayNumber), from the
// system's clock, and a new seed, from the system's random device.
int64_t TodayUtc();
uint32_t NewSeed();

// The maze a word asks for; today is the UTC date's day number (DayNumber), newSeed the seed that "maze"
// alone takes. False, with why in a player's words (a bad date, a seed out of range, a difficulty out of
// 1-5, a version this program does not make).
bool MakeNamedMaze(const std::string& word, int64_t today, uint32_t newSeed, NamedMaze& maze, std::string& why);

}  // namespace maze_gen
