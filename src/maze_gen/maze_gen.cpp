// maze_gen.cpp -- the maze generator, version 1: a braided grid maze with a few small rooms at the easy
// end, the star in a blind pocket behind a key wall, the key somewhere along a route whose length the
// difficulty sets.
//
// The maze is a grid of 9 x 7 junctions ("nodes") at the odd rows and (nearly) the odd columns, with a
// wall cell between two neighbours that a passage may open. The 18 inner columns hold 9 node columns
// and 8 walls between them, one of which (chosen by the seed, or the right border) is two cells thick.
//   1. A spanning tree of passages by the growing-tree method: each step grows either the newest branch
//      (long winding corridors) or a random one (many short branches), as often as the difficulty and
//      the seed say.
//   2. The star goes to a blind end of the tree, chosen by its distance from the start; its one passage
//      becomes a key wall, and nothing else ever opens into it.
//   3. Rooms: a 2 x 2 block of nodes opened into one 3 x 3 hall, apart from each other.
//   4. Loops: blind ends opened into a neighbour (braiding), then a few walls more.
//   5. The key goes to a node by the length of the route start -> key -> star, at least some steps from
//      the star.
// Whatever the seed, the result is then checked by ProblemOf (maze_figures.h) and made again from the
// next draw if it fails.
//
// Random numbers: PCG32 (M. E. O'Neill, pcg32_srandom_r and pcg32_random_r: 64-bit LCG state, XSH RR
// output), its initial state the seed through SplitMix64's finaliser, its stream the version, difficulty
// and attempt. A number below n is drawn by rejection, as the game's GetRand draws.
//
// A change to anything here that changes a maze is a new version: keep this one's steps as they are and
// add the new version's beside them (Generate chooses by version).
#include "maze_gen/maze_gen.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "maze_gen/maze_figures.h"
#include "platform/level_cells.h"

namespace maze_gen {
namespace {

class Random {
 public:
  Random(uint64_t seed, uint64_t stream) {
    increment_ = (stream << 1u) | 1u;
    Next();
    state_ += Mix(seed);
    Next();
  }
  uint32_t Next() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }
  // 0 to n - 1, each as likely (n >= 1).
  int Below(int n) {
    const auto range = static_cast<uint32_t>(n);
    const uint32_t threshold = (0u - range) % range;
    for (;;) {
      const uint32_t r = Next();
      if (r >= threshold) return static_cast<int>(r % range);
    }
  }
  bool Percent(int percent) { return Below(100) < percent; }
  template <typename T>
  void Shuffle(std::vector<T>& items) {
    for (size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[Below(static_cast<int>(i))]);
  }

 private:
  static uint64_t Mix(uint64_t z) {
    z += 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  uint64_t state_ = 0;
  uint64_t increment_ = 0;
};

// What the difficulty sets (version 1).
struct Knobs {
  int rooms;             // 3 x 3 rooms
  int newestPercent;     // how often the tree grows its newest branch (the seed moves it by up to 15 either way)
  int braidPercent;      // how many blind ends are opened into a loop
  int extraLoops;        // walls opened besides
  int starRankPercent;   // which blind end holds the star, by its distance from the start: 0 nearest, 100 farthest
  int routeRankPercent;  // which node holds the key, by the route start -> key -> star: 0 shortest, 100 longest
};
constexpr Knobs kKnobs[] = {
    {4, 30, 95, 8, 30, 10}, {3, 45, 80, 5, 45, 30},  {2, 60, 65, 3, 60, 50},
    {1, 75, 50, 2, 80, 70}, {0, 90, 40, 2, 100, 95},
};

// The star's blind end lies at least this many steps from the start, along the tree.
constexpr int kStarFromStart = 12;

constexpr int kNodeColumns = 9;
constexpr int kNodeRows = 7;
constexpr int kNodes = kNodeColumns * kNodeRows;

enum Way { kLeft, kRight, kUp, kDown };

class Layout {
 public:
  // The wall after node column thickAfter is two cells thick; after the last (8), the right border is.
  explicit Layout(int thickAfter) : thickAfter_(thickAfter) {}

  static int NodeAt(int i, int j) { return j * kNodeColumns + i; }
  // The node beyond a way, or -1 at the edge.
  static int Beyond(int node, Way way) {
    const int i = node % kNodeColumns, j = node / kNodeColumns;
    switch (way) {
      case kLeft:
        return i > 0 ? node - 1 : -1;
      case kRight:
        return i + 1 < kNodeColumns ? node + 1 : -1;
      case kUp:
        return j > 0 ? node - kNodeColumns : -1;
      case kDown:
        return j + 1 < kNodeRows ? node + kNodeColumns : -1;
    }
    return -1;
  }

  bool IsOpen(int node, Way way) const {
    const int i = node % kNodeColumns, j = node / kNodeColumns;
    switch (way) {
      case kLeft:
        return i > 0 && across_[j][i - 1];
      case kRight:
        return i + 1 < kNodeColumns && across_[j][i];
      case kUp:
        return j > 0 && down_[j - 1][i];
      case kDown:
        return j + 1 < kNodeRows && down_[j][i];
    }
    return false;
  }
  void Open(int node, Way way) {
    const int i = node % kNodeColumns, j = node / kNodeColumns;
    if (way == kLeft) across_[j][i - 1] = true;
    if (way == kRight) across_[j][i] = true;
    if (way == kUp) down_[j - 1][i] = true;
    if (way == kDown) down_[j][i] = true;
  }
  int Degree(int node) const {
    int degree = 0;
    for (Way way : {kLeft, kRight, kUp, kDown}) degree += IsOpen(node, way) ? 1 : 0;
    return degree;
  }
  int thickAfter() const { return thickAfter_; }

  // The cell column of a node column: one further right beyond the thick wall.
  int CellColumn(int i) const { return 1 + 2 * i + (i > thickAfter_ ? 1 : 0); }
  int CellOf(int node) const {
    return (1 + 2 * (node / kNodeColumns)) * level_cells::kColumns + CellColumn(node % kNodeColumns);
  }
  // The cells of the passage between a node and the next one that way (right or down).
  std::vector<int> PassageCells(int node, Way way) const {
    const int from = CellOf(node);
    if (way == kDown) return {from + level_cells::kColumns};
    std::vector<int> passage;
    const int i = node % kNodeColumns;
    for (int column = CellColumn(i) + 1; column < CellColumn(i + 1); ++column)
      passage.push_back(from - CellColumn(i) + column);
    return passage;
  }

  // The cells: node and opened passage cells floor, the rest wall.
  std::string Cells() const {
    std::string cells(level_cells::kCells, '1');
    for (int node = 0; node < kNodes; ++node) {
      cells[CellOf(node)] = '0';
      for (Way way : {kRight, kDown}) {
        if (!IsOpen(node, way)) continue;
        for (int cell : PassageCells(node, way)) cells[cell] = '0';
      }
    }
    return cells;
  }

 private:
  int thickAfter_;
  std::array<std::array<bool, kNodeColumns - 1>, kNodeRows> across_{};
  std::array<std::array<bool, kNodeColumns>, kNodeRows - 1> down_{};
};

constexpr Way kWays[] = {kLeft, kRight, kUp, kDown};
constexpr Way Opposite(Way way) { return way == kLeft ? kRight : way == kRight ? kLeft : way == kUp ? kDown : kUp; }

// The item at a rank given in percent of a list sorted from least to most, moved by the seed a little.
template <typename T>
const T& AtRank(const std::vector<T>& sorted, int percent, Random& random) {
  const int last = static_cast<int>(sorted.size()) - 1;
  const int spread = last / 10;
  int rank = last * percent / 100 + random.Below(2 * spread + 1) - spread;
  rank = rank < 0 ? 0 : rank > last ? last : rank;
  return sorted[static_cast<size_t>(rank)];
}

// Sorts by (value, index): the same order on every standard library, ties included.
struct Ranked {
  int value;
  int index;
  bool operator<(const Ranked& other) const { return value != other.value ? value < other.value : index < other.index; }
};

void GrowTree(Layout& layout, const Knobs& knobs, Random& random) {
  int newest = knobs.newestPercent + random.Below(31) - 15;
  std::vector<bool> inTree(kNodes, false);
  std::vector<int> growing{random.Below(kNodes)};
  inTree[static_cast<size_t>(growing[0])] = true;
  while (!growing.empty()) {
    const size_t at = random.Percent(newest) ? growing.size() - 1
                                             : static_cast<size_t>(random.Below(static_cast<int>(growing.size())));
    const int node = growing[at];
    std::vector<Way> ways;
    for (Way way : kWays) {
      const int next = Layout::Beyond(node, way);
      if (next >= 0 && !inTree[static_cast<size_t>(next)]) ways.push_back(way);
    }
    if (ways.empty()) {
      growing.erase(growing.begin() + static_cast<long>(at));
      continue;
    }
    const Way way = ways[static_cast<size_t>(random.Below(static_cast<int>(ways.size())))];
    const int next = Layout::Beyond(node, way);
    layout.Open(node, way);
    inTree[static_cast<size_t>(next)] = true;
    growing.push_back(next);
  }
}

// Steps through the opened passages from a node to every node.
std::vector<int> NodeSteps(const Layout& layout, int from) {
  std::vector<int> steps(kNodes, -1);
  std::vector<int> queue{from};
  steps[static_cast<size_t>(from)] = 0;
  for (size_t next = 0; next < queue.size(); ++next) {
    const int node = queue[next];
    for (Way way : kWays) {
      const int beyond = Layout::Beyond(node, way);
      if (!layout.IsOpen(node, way) || steps[static_cast<size_t>(beyond)] >= 0) continue;
      // A passage through the thick wall is one step longer.
      const bool thick =
          (way == kLeft || way == kRight) && std::min(node, beyond) % kNodeColumns == layout.thickAfter();
      steps[static_cast<size_t>(beyond)] = steps[static_cast<size_t>(node)] + (thick ? 3 : 2);
      queue.push_back(beyond);
    }
  }
  return steps;
}

// A blind end of the tree, by its distance from the start; -1 when there is none.
int ChooseStar(const Layout& layout, const Knobs& knobs, Random& random) {
  const std::vector<int> steps = NodeSteps(layout, 0);
  std::vector<Ranked> ends;
  for (int node = 1; node < kNodes; ++node) {
    if (layout.Degree(node) == 1 && steps[static_cast<size_t>(node)] >= kStarFromStart) {
      ends.push_back({steps[static_cast<size_t>(node)], node});
    }
  }
  if (ends.empty()) return -1;
  std::sort(ends.begin(), ends.end());
  return AtRank(ends, knobs.starRankPercent, random).index;
}

bool TouchesStar(int node, int star) {
  for (Way way : kWays) {
    if (Layout::Beyond(node, way) == star) return true;
  }
  return node == star;
}

void OpenRooms(Layout& layout, const Knobs& knobs, int star, Random& random, std::vector<int>& pillars) {
  std::vector<int> corners;  // the top-left node of each 2 x 2 block that may become a room
  for (int j = 0; j + 1 < kNodeRows; ++j) {
    for (int i = 0; i + 1 < kNodeColumns; ++i) {
      if (i == layout.thickAfter()) continue;  // a room across the thick wall would be a 4 x 3 hall
      const int corner = Layout::NodeAt(i, j);
      bool clear = true;
      for (int node : {corner, corner + 1, corner + kNodeColumns, corner + kNodeColumns + 1}) {
        clear = clear && !TouchesStar(node, star);
      }
      if (clear) corners.push_back(corner);
    }
  }
  random.Shuffle(corners);
  std::vector<int> rooms;
  for (int corner : corners) {
    if (static_cast<int>(rooms.size()) == knobs.rooms) break;
    bool apart = true;
    for (int room : rooms) {
      // Blocks a node apart, so that two rooms never join into a larger hall.
      const int di = std::abs(room % kNodeColumns - corner % kNodeColumns);
      const int dj = std::abs(room / kNodeColumns - corner / kNodeColumns);
      apart = apart && (di >= 3 || dj >= 3);
    }
    if (!apart) continue;
    rooms.push_back(corner);
    layout.Open(corner, kRight);
    layout.Open(corner, kDown);
    layout.Open(corner + 1, kDown);
    layout.Open(corner + kNodeColumns, kRight);
    pillars.push_back(layout.CellOf(corner) + level_cells::kColumns + 1);
  }
}

// Opens a wall between a node and a neighbour, neither of them the star's; false when it has none closed.
bool OpenALoop(Layout& layout, int node, int star, bool preferBlindEnds, Random& random) {
  std::vector<Way> closed, blind;
  for (Way way : kWays) {
    const int beyond = Layout::Beyond(node, way);
    if (beyond < 0 || beyond == star || layout.IsOpen(node, way)) continue;
    closed.push_back(way);
    if (layout.Degree(beyond) == 1) blind.push_back(way);
  }
  const std::vector<Way>& from = preferBlindEnds && !blind.empty() ? blind : closed;
  if (from.empty()) return false;
  layout.Open(node, from[static_cast<size_t>(random.Below(static_cast<int>(from.size())))]);
  return true;
}

void OpenLoops(Layout& layout, const Knobs& knobs, int star, Random& random) {
  std::vector<int> ends;
  for (int node = 0; node < kNodes; ++node) {
    if (node != star && layout.Degree(node) == 1) ends.push_back(node);
  }
  random.Shuffle(ends);
  for (int node : ends) {
    if (layout.Degree(node) == 1 && random.Percent(knobs.braidPercent)) OpenALoop(layout, node, star, true, random);
  }
  for (int opened = 0, tries = 0; opened < knobs.extraLoops && tries < 100; ++tries) {
    const int node = random.Below(kNodes);
    if (node != star && OpenALoop(layout, node, star, false, random)) ++opened;
  }
}

// The key's cell: a node's, by the route start -> key -> star; -1 when no node lies far enough from the star.
int ChooseKey(const std::string& cells, const Layout& layout, int star, const Knobs& knobs, Random& random) {
  const std::vector<int> fromStart = StepsFrom(cells, layout.CellOf(0), false);
  const int starCell = layout.CellOf(star);
  const std::vector<int> fromStar = StepsFrom(cells, starCell, true);
  std::vector<Ranked> spots;
  for (int node = 1; node < kNodes; ++node) {
    const int cell = layout.CellOf(node);
    const int toKey = fromStart[static_cast<size_t>(cell)], toStar = fromStar[static_cast<size_t>(cell)];
    if (node == star || toKey < kKeyFromStart || toStar < kKeyStarApart ||
        CellsApart(cell, starCell) < kKeyStarCellsApart)
      continue;
    spots.push_back({toKey + toStar, cell});
  }
  if (spots.empty()) return -1;
  std::sort(spots.begin(), spots.end());
  return AtRank(spots, knobs.routeRankPercent, random).index;
}

// One attempt at a maze of version 1.
std::string MakeVersion1(uint64_t seed, int difficulty, int attempt) {
  const Knobs& knobs = kKnobs[difficulty - 1];
  Random random(seed, (1ULL << 40) | (static_cast<uint64_t>(difficulty) << 32) | static_cast<uint64_t>(attempt));
  Layout layout(random.Below(kNodeColumns));
  GrowTree(layout, knobs, random);
  const int star = ChooseStar(layout, knobs, random);
  if (star < 0) return "";
  Way mouth = kLeft;
  for (Way way : kWays) {
    if (layout.IsOpen(star, way)) mouth = way;
  }
  std::vector<int> pillars;
  OpenRooms(layout, knobs, star, random, pillars);
  OpenLoops(layout, knobs, star, random);

  std::string cells = layout.Cells();
  for (int pillar : pillars) cells[static_cast<size_t>(pillar)] = '0';
  const int beyond = Layout::Beyond(star, mouth);
  const bool forward = mouth == kRight || mouth == kDown;
  for (int cell : layout.PassageCells(forward ? star : beyond, forward ? mouth : Opposite(mouth))) {
    cells[static_cast<size_t>(cell)] = '2';
  }
  cells[static_cast<size_t>(layout.CellOf(star))] = '4';
  const int key = ChooseKey(cells, layout, star, knobs, random);
  if (key < 0) return "";
  cells[static_cast<size_t>(key)] = '3';
  // No dot under the hero's start, nor beside it: the game's own levels leave those cells empty (5).
  constexpr int kStart = level_cells::kColumns + 1;
  for (int cell : {kStart, kStart + 1, kStart + level_cells::kColumns}) {
    if (cells[static_cast<size_t>(cell)] == '0') cells[static_cast<size_t>(cell)] = '5';
  }
  return cells;
}

}  // namespace

bool GenerateAccepting(uint64_t seed, int difficulty, int version,
                       const std::function<bool(const std::string&, int)>& accept, std::string& cells,
                       std::string& why) {
  if (difficulty < kEasiest || difficulty > kHardest) {
    why = "a maze's difficulty is 1 to 5, not " + std::to_string(difficulty);
    return false;
  }
  if (version < kOldestVersion || version > kVersion) {
    why = "mazes of version " + std::to_string(version) + " are not made by this zorb (it makes version " +
          std::to_string(kVersion) + (version > kVersion ? "; a newer zorb made this one)" : ")");
    return false;
  }
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string made = MakeVersion1(seed, difficulty, attempt);
    if (!made.empty() && accept(made, attempt)) {
      cells = std::move(made);
      return true;
    }
  }
  why = "no fit maze came of this seed";
  return false;
}

bool Generate(uint64_t seed, int difficulty, int version, std::string& cells, std::string& why) {
  return GenerateAccepting(
      seed, difficulty, version, [](const std::string& made, int) { return ProblemOf(made).empty(); }, cells, why);
}

}  // namespace maze_gen
