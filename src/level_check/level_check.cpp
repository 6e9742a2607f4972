// level_check.cpp -- loads a level with the game's LoadLevel and asks the game's CanPass and contact
// circles what a player could do on it: start, reach the key, reach the star, find floor for dots, and
// meet enemies in every start region.
#include "level_check.h"

#include <array>
#include <cstdio>
#include <deque>

#include "actors/actors.h"
#include "actors/contact.h"
#include "maze/maze.h"
#include "platform/files.h"
#include "platform/kit.h"
#include "shell/game_state.h"

namespace level_check {
namespace {

constexpr int kStep = 4;         // the player's move
constexpr int kPlayerHalf = 10;  // its wall square's half side
constexpr int kEnemyHalf = 14;
constexpr float kPlayerRadius = 10.0f;

// Player positions on the 4-px lattice through the start, inside the grid (CanPass blocks outside).
constexpr int kMinPos = -32;
constexpr int kColumns = (kGridColumns * kCellSize - kMinPos) / kStep + 1;
constexpr int kRows = (kGridRows * kCellSize - kMinPos) / kStep + 1;

struct Position {
  int x, y;
};

class Reach {
 public:
  bool Has(Position p) const { return Inside(p) && seen_[Index(p)]; }
  bool Add(Position p) {
    if (!Inside(p) || seen_[Index(p)]) return false;
    seen_[Index(p)] = true;
    list_.push_back(p);
    return true;
  }
  const std::vector<Position>& All() const { return list_; }

 private:
  static bool Inside(Position p) {
    return p.x >= kMinPos && p.y >= kMinPos && (p.x - kMinPos) / kStep < kColumns && (p.y - kMinPos) / kStep < kRows;
  }
  static size_t Index(Position p) {
    return static_cast<size_t>((p.y - kMinPos) / kStep) * kColumns + static_cast<size_t>((p.x - kMinPos) / kStep);
  }
  std::vector<bool> seen_ = std::vector<bool>(static_cast<size_t>(kColumns) * kRows, false);
  std::vector<Position> list_;
};

bool PlayerFits(Position p) { return CanPass(p.x + 16, p.y + 16, kPlayerHalf) == 1; }

// Every position the player can walk to from the given ones, with the key walls as game.keyTaken says.
void Flood(Reach& reach) {
  std::deque<Position> queue(reach.All().begin(), reach.All().end());
  while (!queue.empty()) {
    const Position p = queue.front();
    queue.pop_front();
    for (Position next : {Position{p.x + kStep, p.y}, Position{p.x - kStep, p.y}, Position{p.x, p.y + kStep},
                          Position{p.x, p.y - kStep}}) {
      if (!reach.Has(next) && PlayerFits(next) && reach.Add(next)) queue.push_back(next);
    }
  }
}

bool Touches(const Reach& reach, int x, int y, float radius) {
  for (Position p : reach.All()) {
    if (CirclesOverlap(p.x, p.y, kPlayerRadius, x, y, radius)) return true;
  }
  return false;
}

// A start region as a level author sees it: the quarter of the window it lies in.
std::string RegionName(const StartRegion& r) {
  const bool right = r.x >= kGridColumns * kCellSize / 2, bottom = r.y >= kGridRows * kCellSize / 2;
  return std::string("the ") + (bottom ? "bottom" : "top") + "-" + (right ? "right" : "left") + " quarter";
}

std::string Cell(int column, int row) {
  return "(column " + std::to_string(column) + ", row " + std::to_string(row) + ")";
}

// What the bytes of the file do that the game would not read as the maze they seem to draw.
void CheckBytes(const std::string& bytes, std::vector<std::string>& findings) {
  int line = 1, column = 0;
  bool loneLineEnd = false, otherBytes = false, longLine = false;
  std::vector<int> shortLines;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      if (line <= kGridRows && column < kGridColumns) shortLines.push_back(line);
      ++line;
      column = 0;
      ++i;
      continue;
    }
    if (line <= kGridRows) {
      if ((c == '\n' || c == '\r') && !loneLineEnd) {
        findings.push_back("warning: line " + std::to_string(line) +
                           " does not end in CR LF: the game takes a lone LF or CR for a wall cell and reads on in "
                           "the same row");
        loneLineEnd = true;
      } else if ((c < '0' || c > '9') && c != '\n' && c != '\r' && !otherBytes && column < kGridColumns) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", c);
        findings.push_back("warning: line " + std::to_string(line) + " byte " + std::to_string(column + 1) + " is " +
                           hex + ", not a digit 0-9: the game makes it a wall");
        otherBytes = true;
      }
      if (column == kGridColumns && !longLine) {
        findings.push_back("warning: line " + std::to_string(line) +
                           " is longer than 20 cells: the game ignores the rest");
        longLine = true;
      }
    }
    ++column;
  }
  // After a final CR LF the file simply ends: there is no further, empty line.
  if (column > 0 && line <= kGridRows && column < kGridColumns) shortLines.push_back(line);
  const int lines =
      bytes.empty() ? 0 : (bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0 ? line - 1 : line);
  for (int l : shortLines) {
    findings.push_back("warning: line " + std::to_string(l) +
                       " has fewer than 20 cells: the game fills the row with walls");
  }
  if (lines < kGridRows) {
    findings.push_back("warning: the file has " + std::to_string(lines) + (lines == 1 ? " line" : " lines") +
                       ", not 15: the game makes the missing rows walls");
  }
}

}  // namespace

bool Report::Playable() const {
  for (const std::string& f : findings) {
    if (f.rfind("error:", 0) == 0) return false;
  }
  return true;
}

bool Check(const std::string& path, Report& report, std::string& why) {
  // A level is 330 bytes; a file of megabytes is no level, and its bytes are all looked at.
  constexpr size_t kMaxLevelFileBytes = 16u << 20;
  std::string bytes;
  if (!files::ReadWhole(path, kMaxLevelFileBytes, bytes, why, true)) return false;
  const int handle = FileRead_open(path.c_str(), 0);
  if (handle == 0) {
    why = "cannot open it";
    return false;
  }
  game = GameState{};
  LoadLevel(handle);

  report = Report{};
  for (int r = 0; r < kGridRows; ++r) report.rows.emplace_back(game.grid[r], kGridColumns);
  report.hasKey = game.keyRadius > 0.0f;
  report.keyX = game.keyX;
  report.keyY = game.keyY;
  report.hasStar = game.starRadius > 0.0f;
  report.starX = game.starX;
  report.starY = game.starY;
  std::vector<std::string>& findings = report.findings;

  int keyCells = 0, starCells = 0, keyWalls = 0;
  for (const std::string& row : report.rows) {
    for (char c : row) {
      keyCells += c == '3';
      starCells += c == '4';
      keyWalls += c == '2';
    }
  }

  // The start: the player stands at (32, 32), its wall square inside the cell at column 1, row 1.
  game.keyTaken = 0;
  Reach beforeKey;
  if (!PlayerFits({32, 32})) {
    findings.push_back("error: no passable start cell at (1, 1): the player cannot move");
  } else {
    beforeKey.Add({32, 32});
    Flood(beforeKey);
  }

  // The key, with the key walls closed; then the star, with them open once the key is reached.
  const bool keyReached = report.hasKey && Touches(beforeKey, game.keyX, game.keyY, game.keyRadius);
  Reach afterKey;
  if (keyReached) {
    game.keyTaken = 1;
    for (Position p : beforeKey.All()) afterKey.Add(p);
    Flood(afterKey);
    game.keyTaken = 0;
  }
  const Reach& final = keyReached ? afterKey : beforeKey;
  const bool starReached = report.hasStar && Touches(final, game.starX, game.starY, game.starRadius);
  const bool starWithoutKey = report.hasStar && Touches(beforeKey, game.starX, game.starY, game.starRadius);

  if (!report.hasStar) {
    findings.push_back("error: no star cell (4): the level cannot be cleared");
  } else if (!starReached) {
    findings.push_back(keyReached || !report.hasKey
                           ? "error: the star cannot be reached by the player"
                           : "error: the star cannot be reached: the key walls before it stay closed");
  }
  if (report.hasKey && !keyReached && !beforeKey.All().empty()) {
    findings.push_back(std::string(starReached ? "warning" : "error") +
                       ": the key cannot be reached by the player with the key walls closed");
  }
  if (keyWalls > 0 && !report.hasKey) findings.push_back("warning: key walls (2) but no key (3): they never open");
  if (keyCells > 1) findings.push_back("warning: several key cells: only the last one in reading order can be taken");
  if (starCells > 1) findings.push_back("warning: several star cells: only the last one in reading order counts");
  if (starWithoutKey && keyWalls > 0) findings.push_back("warning: the star can be reached without the key");

  // Dots go only to floor cells (0) at the spots (n + 2) * 16: rows 1-14, columns 1-19.
  bool floorForDots = false;
  int unreachableFloor = 0;
  for (int r = 1; r < kGridRows; ++r) {
    for (int c = 1; c < kGridColumns; ++c) {
      if (report.rows[r][c] != '0') continue;
      floorForDots = true;
      // A dot is eaten when the player's circle reaches it; a cell no position comes near keeps its dots.
      bool eatable = false;
      for (int dy = 0; dy <= 16 && !eatable; dy += 16) {
        for (int dx = 0; dx <= 16 && !eatable; dx += 16) {
          eatable = Touches(final, c * kCellSize + dx, r * kCellSize + dy, 4.0f);
        }
      }
      unreachableFloor += !eatable;
    }
  }
  if (!floorForDots) findings.push_back("error: no floor cell (0) in rows 1-14, columns 1-19 for the dots");
  if (unreachableFloor > 0) {
    findings.push_back("warning: " + std::to_string(unreachableFloor) +
                       " floor cells lie where the player cannot go: dots placed there cannot be eaten");
  }

  // Each enemy starts at a spot of its region (the game's own) whose square passes CanPass with the key
  // walls closed.
  for (int i = 0; i < kEnemyCount; ++i) {
    const StartRegion region = EnemyStartRegion(i);
    bool spot = false;
    for (int x = region.x; x <= region.x + region.width && !spot; ++x) {
      for (int y = region.y; y <= region.y + region.height && !spot; ++y) {
        spot = CanPass(x + 16, y + 16, kEnemyHalf) == 1;
      }
    }
    if (!spot) {
      findings.push_back("error: no room for enemy " + std::to_string(i) + " in its start region (" +
                         RegionName(region) + ")");
    }
  }

  // The border keeps everything inside the maze.
  std::string openBorder;
  for (int r = 0; r < kGridRows; ++r) {
    for (int c = 0; c < kGridColumns; ++c) {
      const bool border = r == 0 || c == 0 || r == kGridRows - 1 || c == kGridColumns - 1;
      if (border && report.rows[r][c] != '1') openBorder.append(" ").append(Cell(c, r));
    }
  }
  if (!openBorder.empty()) findings.push_back("warning: border cells that are not walls:" + openBorder);

  CheckBytes(bytes, findings);
  return true;
}

}  // namespace level_check
