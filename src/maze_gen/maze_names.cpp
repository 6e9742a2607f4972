// maze_names.cpp -- dates and their mazes, the words that ask for a maze, and the mazes' names.
#include "maze_gen/maze_names.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "maze_gen/maze_gen.h"

namespace maze_gen {
namespace {

// Turns a player's word into a finished maze with its title and a word that asks for it again, and
// does the calendar arithmetic behind daily mazes. MakeNamedMaze splits the word at its first
// colon and hands the remainder to MakeDaily or MakeBySeed, which settle seed, difficulty and
// version before calling Generate. A daily maze derives all three from its date, through the day
// number. Nothing here is kept between calls: the current day and a fresh seed come in as
// arguments, so the same inputs lead to the same Generate call.
constexpr int kDefaultDifficulty = 3;
constexpr int kFirstYear = 1970;
constexpr int kLastYear = 9999;

// The version that was the newest from each day on (days since 1970-01-01), in order.
struct VersionFrom {
  int64_t day;
  int version;
};
// DailyVersion takes the last entry that has begun, so days must ascend; changing an existing
// entry would change the mazes of dates already played.
constexpr VersionFrom kDailyVersions[] = {{0, 1}};

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month must be 1 to 12, since it indexes the table; ParseDate tests the month before calling
// this.
int DaysInMonth(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// A whole number of at most `digits` digits; false for anything else ("", a sign, a space, more digits).
bool ReadNumber(const std::string& text, size_t digits, uint32_t& value) {
  // The length limit also prevents overflow: nine digits fit in 32 bits, and the callers ask for
  // six at most. A refusal here leaves value untouched, whereas a bad character further on leaves
  // it partly overwritten.
  if (text.empty() || text.size() > digits) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  return true;
}

std::string Stars(int difficulty) {
  std::string stars;
  for (int i = 0; i < difficulty; ++i) stars += "★";
  return stars;
}

std::string WithVersion(std::string word, int version) {
  return version == 1 ? word : word + ":" + std::to_string(version);
}

// dateText: a date, or nothing for today's.
bool MakeDaily(const std::string* dateText, int64_t today, NamedMaze& maze, std::string& why) {
  Date date;
  if (!dateText) {
    // Checked before converting, because DateText and ParseDate work with four-digit years from
    // 1970.
    if (today < 0 || today > kLastDay) {
      why = "the system's clock gives no date from 1970 to 9999";
      return false;
    }
    date = DateOfDay(today);
  } else if (!ParseDate(*dateText, date, why)) {
    return false;
  }
  maze.date = DateText(date);
  maze.difficulty = DailyDifficulty(date);
  maze.version = DailyVersion(date);
  maze.name = "今日の迷路 " + maze.date + " " + Stars(maze.difficulty);
  // The word needs no version, as DailyVersion finds it again from the date.
  maze.word = "daily:" + maze.date;
  return Generate(DailySeed(date), maze.difficulty, maze.version, maze.cells, why);
}

// Keeps empty parts: "48213::1" gives "48213", "" and "1", and "" gives one empty part. ReadNumber
// then refuses them, so "maze:" is an error while "maze" gets a new seed.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  for (size_t from = 0;;) {
    const size_t colon = text.find(':', from);
    parts.push_back(text.substr(from, colon == std::string::npos ? std::string::npos : colon - from));
    if (colon == std::string::npos) return parts;
    from = colon + 1;
  }
}

// rest: "SEED[:DIFFICULTY[:VERSION]]", or nothing for a new seed.
bool MakeBySeed(const std::string* rest, uint32_t newSeed, NamedMaze& maze, std::string& why) {
  const std::vector<std::string> parts = rest ? Split(*rest) : std::vector<std::string>{};
  // These values stand for whatever parts the word leaves out; the remainder brings any newSeed
  // into the range that a typed seed must keep.
  uint32_t seed = newSeed % (kLargestSeed + 1), difficulty = kDefaultDifficulty, version = 1;
  if (parts.size() > 3) {
    why = "a maze is maze:SEED, maze:SEED:DIFFICULTY or maze:SEED:DIFFICULTY:VERSION";
    return false;
  }
  if (!parts.empty() && (!ReadNumber(parts[0], 6, seed) || seed > kLargestSeed)) {
    why = "a maze's seed is a whole number from 0 to 999999";
    return false;
  }
  if (parts.size() > 1 && (!ReadNumber(parts[1], 1, difficulty) || difficulty < kEasiest || difficulty > kHardest)) {
    why = "a maze's difficulty is 1 to 5";
    return false;
  }
  // Only the form is checked here; whether the version can be made is left to Generate, whose
  // refusal is passed on.
  if (parts.size() > 2 && !ReadNumber(parts[2], 4, version)) {
    why = "a maze's version is a whole number";
    return false;
  }
  maze.seed = seed;
  maze.difficulty = static_cast<int>(difficulty);
  maze.version = static_cast<int>(version);
  maze.name = "迷路 #" + std::to_string(seed) + " " + Stars(maze.difficulty);
  // Built from the numbers, not the typed text, so "maze:007" yields "maze:7:3": leading zeros go
  // and the default difficulty is spelled out.
  maze.word = WithVersion("maze:" + std::to_string(seed) + ":" + std::to_string(difficulty), maze.version);
  return Generate(seed, maze.difficulty, maze.version, maze.cells, why);
}

}  // namespace

bool ParseDate(const std::string& text, Date& date, std::string& why) {
  uint32_t year = 0, month = 0, day = 0;
  // The length test comes first so that the fixed positions exist; ReadNumber then refuses signs
  // and spaces inside the fields.
  const bool written = text.size() == 10 && text[4] == '-' && text[7] == '-' &&
                       ReadNumber(text.substr(0, 4), 4, year) && ReadNumber(text.substr(5, 2), 2, month) &&
                       ReadNumber(text.substr(8, 2), 2, day);
  if (!written || year < kFirstYear || year > kLastYear || month < 1 || month > 12 || day < 1 ||
      static_cast<int>(day) > DaysInMonth(static_cast<int>(year), static_cast<int>(month))) {
    why = "no such date: a date is YYYY-MM-DD, from 1970-01-01 to 9999-12-31";
    return false;
  }
  date = {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
  return true;
}

std::string DateText(const Date& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

// Howard Hinnant's days_from_civil and civil_from_days, for years from 1970 (no negative eras).
int64_t DayNumber(const Date& date) {
  // Years are counted from March, which puts the leap day last: January and February belong to the
  // year before. For 1970-01-01 that gives year 1969, era 4, yearOfEra 369, dayOfYear 306 and
  // dayOfEra 135080; 4 * 146097 + 135080 - 719468 is 0.
  const int year = date.year - (date.month <= 2 ? 1 : 0);
  const int era = year / 400;
  const int yearOfEra = year - era * 400;
  const int dayOfYear = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return static_cast<int64_t>(era) * 146097 + dayOfEra - 719468;
}

Date DateOfDay(int64_t day) {
  const int64_t z = day + 719468;
  const int64_t era = z / 146097;
  const int64_t dayOfEra = z - era * 146097;
  // The corrections take out leap days before dividing by 365. On an era's last day, 146096, they
  // give 146096 - 100 + 4 - 1 = 145999, hence year 399; without the final term it would be 400.
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t shifted = (5 * dayOfYear + 2) / 153;
  Date date;
  date.day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
  // shifted counts months from March as 0, so 10 and 11 are January and February, which the next
  // line moves into the following calendar year.
  date.month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
  date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

int DailyDifficulty(const Date& date) {
  // Adding 3 makes Monday 0: day 0 gives 3, a Thursday, and so difficulty 4.
  const int64_t fromMonday = (DayNumber(date) + 3) % 7;  // 1970-01-01 was a Thursday
  return fromMonday < 5 ? static_cast<int>(fromMonday) + 1 : 3;
}

int DailyVersion(const Date& date) {
  int version = kDailyVersions[0].version;
  for (const VersionFrom& from : kDailyVersions) {
    if (DayNumber(date) >= from.day) version = from.version;
  }
  return version;
}

// A player's seed is held in 32 bits, so it cannot reach 2^32, where the daily seeds start with
// day 0.
uint64_t DailySeed(const Date& date) { return (1ULL << 32) + static_cast<uint64_t>(DayNumber(date)); }

int64_t TodayUtc() {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  // Rounds down before 1970 too: -1 second gives day -1, where plain division would give 0 and
  // pass for a valid day.
  return seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
}

uint32_t NewSeed() { return std::random_device{}() % (kLargestSeed + 1); }

// Looks only at the start of the word: "daily:xyz" passes here and is refused, with a reason, by
// MakeNamedMaze.
bool IsMazeWord(const std::string& text) {
  return text == "daily" || text == "maze" || text.rfind("daily:", 0) == 0 || text.rfind("maze:", 0) == 0;
}

bool MakeNamedMaze(const std::string& word, int64_t today, uint32_t newSeed, NamedMaze& maze, std::string& why) {
  // Clears what an earlier call left. After a failure the maze may still be partly filled, so only
  // a true result makes it usable.
  maze = NamedMaze{};
  const size_t colon = word.find(':');
  const std::string kind = word.substr(0, colon);
  const std::string rest = colon == std::string::npos ? "" : word.substr(colon + 1);
  // A null pointer means no colon was given, which differs from an empty remainder: "daily" is
  // today's maze, "daily:" a bad date.
  const std::string* given = colon == std::string::npos ? nullptr : &rest;
  if (kind == "daily") return MakeDaily(given, today, maze, why);
  if (kind == "maze") return MakeBySeed(given, newSeed, maze, why);
  why = "not a maze: daily, daily:DATE, maze or maze:SEED[:DIFFICULTY[:VERSION]]";
  return false;
}

}  // namespace maze_gen
