// maze_gen.h -- mazes made from a seed: 15 rows of 20 cells in the level format, the same on every platform
// and for ever.
//
// A maze is asked for by its seed, its difficulty and the generator's version. The version is part of what
// a maze is: a later generator keeps making every earlier version's mazes as they were, so that a seed
// shared in a link, a recording or a chat means the same maze for good, and it refuses a version it does
// not know (a newer program's maze) instead of making another maze under its name.
//
// Everything is integer arithmetic on the generator's own random numbers (PCG32, see maze_gen.cpp), never
// the standard library's distributions or shuffles, whose results differ between standard libraries.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace maze_gen {

// The newest version this program makes, and the oldest it still makes.
constexpr int kVersion = 1;
constexpr int kOldestVersion = 1;

// 1 open and short (many loops, a few small rooms, the key and the star near) to 5 tight and long (narrow
// corridors, few loops, the key and the star far apart).
constexpr int kEasiest = 1;
constexpr int kHardest = 5;

// Seeds a player types and shares: 0 to 999999.
constexpr uint32_t kLargestSeed = 999'999;

// The maze's 300 cells (level_cells::AreLevelCells), or false with why in a player's words: a difficulty out
// of 1-5 or a version this program does not make. A maze that breaks the generator's own rules of a fit
// maze (maze_figures.h: ProblemOf) is never returned: the generator tries again from the next draw, the
// same way every time. A day's maze has a seed above kLargestSeed (maze_names.h), where no player's seed
// reaches.
bool Generate(uint64_t seed, int difficulty, int version, std::string& cells, std::string& why);

// The same, with the test of a fit maze given: a seam for the tests of the retries. accept(cells, attempt)
// is asked of each attempt in turn, from 0; false when none of the attempts is accepted.
bool GenerateAccepting(uint64_t seed, int difficulty, int version,
                       const std::function<bool(const std::string&, int)>& accept, std::string& cells,
                       std::string& why);

// How many attempts a maze gets before the generator gives up. Of 10,000 seeds of each difficulty none
// needs more than 6; at difficulty 5 one maze in eight takes a second (too few loops the first time).
constexpr int kAttempts = 64;

}  // namespace maze_gen
