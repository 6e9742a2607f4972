// maze_gen_bench.cpp -- the maze generator: what a maze costs at each difficulty (the budget is 5 ms), and
// the figures of 10,000 mazes of each difficulty (seeds 0 to 9999), every one of them checked by
// zorb-level's checker. A maze the checker has anything to say of fails the run.
//
//   build-bench/bench/zorb_bench --benchmark_filter=Maze
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "level_check/level_check.h"
#include "maze_gen/maze_figures.h"
#include "maze_gen/maze_gen.h"
#include "platform/level_cells.h"

namespace {

void BM_GenerateMaze(benchmark::State& state) {
  const int difficulty = static_cast<int>(state.range(0));
  uint64_t seed = 0;
  for (auto _ : state) {
    std::string cells, why;
    if (!maze_gen::Generate(seed++ % (maze_gen::kLargestSeed + 1), difficulty, maze_gen::kVersion, cells, why)) {
      state.SkipWithError(why.c_str());
      return;
    }
    benchmark::DoNotOptimize(cells.data());
  }
}
BENCHMARK(BM_GenerateMaze)->DenseRange(maze_gen::kEasiest, maze_gen::kHardest)->Unit(benchmark::kMicrosecond);

// Counters, each a mean over the mazes unless said: loops; the route's steps start -> key and key -> star;
// the share of walls (of 300 cells); blind ends; the share of mazes with a 3 x 3 room; the fewest loops
// and the longest route of any; how many of the mazes are different; how many attempts were made again;
// and how many mazes the checker had anything to say of (must be 0).
void BM_TenThousandMazes(benchmark::State& state) {
  constexpr int kMazes = 10'000;
  const int difficulty = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::set<std::string> distinct;
    double loops = 0, toKey = 0, toStar = 0, walls = 0, deadEnds = 0, rooms = 0;
    int fewestLoops = 1 << 30, longestRoute = 0, retries = 0, found = 0;
    for (int seed = 0; seed < kMazes; ++seed) {
      std::string cells, why;
      int attempts = 0;
      const bool made = maze_gen::GenerateAccepting(
          static_cast<uint64_t>(seed), difficulty, maze_gen::kVersion,
          [&](const std::string& maze, int attempt) {
            attempts = attempt;
            return maze_gen::ProblemOf(maze).empty();
          },
          cells, why);
      if (!made) {
        state.SkipWithError(("maze:" + std::to_string(seed) + ": " + why).c_str());
        return;
      }
      retries += attempts;
      const level_check::Report report = level_check::CheckLevel(level_cells::LevelFileBytes(cells));
      if (!report.findings.empty()) {
        if (found++ == 0) {
          std::fprintf(stderr, "maze:%d:%d: %s\n", seed, difficulty, report.findings[0].text.c_str());
        }
      }
      const maze_gen::Figures figures = maze_gen::Measure(cells);
      loops += figures.loops;
      toKey += figures.startToKey;
      toStar += figures.keyToStar;
      walls += figures.wallCells;
      deadEnds += figures.deadEnds;
      rooms += figures.largestOpenSquare == 3 ? 1 : 0;
      fewestLoops = std::min(fewestLoops, figures.loops);
      longestRoute = std::max(longestRoute, figures.startToKey + figures.keyToStar);
      distinct.insert(cells);
    }
    state.counters["loops"] = loops / kMazes;
    state.counters["fewest_loops"] = fewestLoops;
    state.counters["to_key"] = toKey / kMazes;
    state.counters["to_star"] = toStar / kMazes;
    state.counters["longest_route"] = longestRoute;
    state.counters["wall_share"] = walls / kMazes / level_cells::kCells;
    state.counters["dead_ends"] = deadEnds / kMazes;
    state.counters["with_room"] = rooms / kMazes;
    state.counters["distinct"] = static_cast<double>(distinct.size());
    state.counters["retries"] = retries;
    state.counters["checker_found"] = found;
    if (found > 0) state.SkipWithError("the checker had something to say of a maze (above)");
  }
}
BENCHMARK(BM_TenThousandMazes)
    ->DenseRange(maze_gen::kEasiest, maze_gen::kHardest)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
