// level_check.cpp -- loads a level with the game's LoadLevel and asks the game's CanPass and contact
// circles what a player could do on it: start, reach the key, reach the star, find floor for dots, and
// meet enemies in every start region.
#include "level_check/level_check.h"

#include <array>
#include <cstdio>
#include <deque>

#include "actors/actors.h"
#include "actors/contact.h"
#include "maze/maze.h"
#include "platform/files.h"
#include "platform/kit.h"
#include "platform/kit_for_tools.h"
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

std::string CellName(Cell cell) {
  return "(column " + std::to_string(cell.column) + ", row " + std::to_string(cell.row) + ")";
}

Cell CellAt(int x, int y) { return {x / kCellSize, y / kCellSize}; }

// The cells that hold a cell character.
std::vector<Cell> CellsHolding(const std::vector<std::string>& rows, char c) {
  std::vector<Cell> cells;
  for (int r = 0; r < kGridRows; ++r) {
    for (int column = 0; column < kGridColumns; ++column) {
      if (rows[r][column] == c) cells.push_back({column, r});
    }
  }
  return cells;
}

// The cells that an enemy's wall square covers somewhere in its start region.
std::vector<Cell> RegionCells(const StartRegion& region) {
  std::vector<Cell> cells;
  for (int r = (region.y + 16 - kEnemyHalf) / kCellSize; r <= (region.y + region.height + 16 + kEnemyHalf) / kCellSize;
       ++r) {
    for (int column = (region.x + 16 - kEnemyHalf) / kCellSize;
         column <= (region.x + region.width + 16 + kEnemyHalf) / kCellSize; ++column) {
      if (r < kGridRows && column < kGridColumns) cells.push_back({column, r});
    }
  }
  return cells;
}

// The cells of a row from a column to its end.
std::vector<Cell> RowFrom(int row, int column) {
  std::vector<Cell> cells;
  for (; row < kGridRows && column < kGridColumns; ++column) cells.push_back({column, row});
  return cells;
}

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// True when the line [begin, end) ends in a Shift_JIS lead byte that has no byte of its own after it: the
// game reads the CR of the line end with it, and the line runs on into the next.
bool EndsInALoneLeadByte(const std::string& bytes, size_t begin, size_t end) {
  for (size_t i = begin; i < end; ++i) {
    if (!IsLeadByte(static_cast<unsigned char>(bytes[i]))) continue;
    if (i + 1 == end) return true;
    ++i;  // the byte after a lead byte is read with it, whatever it is
  }
  return false;
}

// Whether the game's loader reads a line (the bytes before a CR LF) as one row: it holds at most 1022
// bytes, and it does not end in a Shift_JIS lead byte, which the loader would read together with the CR.
// The cells that a finding about the bytes names are only said while every line up to it is so.
bool PlainLine(const std::string& bytes, size_t begin, size_t end) {
  constexpr size_t kMaxLineBytes = 1022;
  return end - begin <= kMaxLineBytes && !EndsInALoneLeadByte(bytes, begin, end);
}

// How many rows the game's loader takes from the file: its lines as the game splits them, 15 at most.
int RowsTheGameReads(const std::string& bytes) {
  const int handle = kit::OpenBytesToRead(bytes);
  char line[1024];
  int rows = 0;
  while (rows < kGridRows && FileRead_eof(handle) == 0) {
    FileRead_gets(line, 1023, handle);
    ++rows;
  }
  FileRead_close(handle);
  return rows;
}

// What the bytes of the file do that the game would not read as the maze they seem to draw.
void CheckBytes(const std::string& bytes, std::vector<Finding>& findings) {
  if (bytes.empty()) {
    findings.insert(findings.begin(), {"error: the file is empty: the game makes every cell a wall", {}});
    return;
  }
  int line = 1, column = 0;
  size_t lineStart = 0;
  bool plainSoFar = true;  // every line before this one is read as its own row
  bool loneLineEnd = false, otherBytes = false, longLine = false, rowTaken = false;
  std::vector<Finding> shortLines;
  auto cellHere = [&](int col) {
    return plainSoFar && col < kGridColumns && line <= kGridRows ? std::vector<Cell>{{col, line - 1}}
                                                                 : std::vector<Cell>{};
  };
  auto shortLine = [&](size_t end) {
    const bool plain = plainSoFar && PlainLine(bytes, lineStart, end);
    shortLines.push_back(
        {"warning: line " + std::to_string(line) + " has fewer than 20 cells: the game fills the row with walls",
         plain ? RowFrom(line - 1, column) : std::vector<Cell>{}});
  };
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      if (line <= kGridRows && column < kGridColumns) shortLine(i);
      if (line < kGridRows && !rowTaken && EndsInALoneLeadByte(bytes, lineStart, i)) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(bytes[i - 1]));
        const int rows = RowsTheGameReads(bytes);
        findings.push_back({"warning: line " + std::to_string(line) + " ends in a Shift_JIS lead byte (" + hex +
                                "), which the game reads together with the CR after it: it takes line " +
                                std::to_string(line + 1) + " into the same row, and the file gives " +
                                std::to_string(rows) + (rows == 1 ? " row" : " rows"),
                            plainSoFar ? RowFrom(line - 1, 0) : std::vector<Cell>{}});
        rowTaken = true;
      }
      plainSoFar = plainSoFar && PlainLine(bytes, lineStart, i);
      ++line;
      column = 0;
      ++i;
      lineStart = i + 1;
      continue;
    }
    if (line <= kGridRows) {
      if ((c == '\n' || c == '\r') && !loneLineEnd) {
        findings.push_back({"warning: line " + std::to_string(line) +
                                " does not end in CR LF: the game takes a lone LF or CR for a wall cell and reads on "
                                "in the same row",
                            cellHere(column)});
        loneLineEnd = true;
      } else if ((c < '0' || c > '9') && c != '\n' && c != '\r' && !otherBytes && column < kGridColumns) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", c);
        findings.push_back({"warning: line " + std::to_string(line) + " byte " + std::to_string(column + 1) + " is " +
                                hex + ", not a digit 0-9: the game makes it a wall",
                            cellHere(column)});
        otherBytes = true;
      }
      if (column == kGridColumns && !longLine) {
        findings.push_back(
            {"warning: line " + std::to_string(line) + " is longer than 20 cells: the game ignores the rest", {}});
        longLine = true;
      }
    }
    ++column;
  }
  // After a final CR LF the file simply ends: there is no further, empty line.
  if (column > 0 && line <= kGridRows && column < kGridColumns) shortLine(bytes.size());
  if (column > 0) plainSoFar = plainSoFar && PlainLine(bytes, lineStart, bytes.size());
  const int lines =
      bytes.empty() ? 0 : (bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0 ? line - 1 : line);
  findings.insert(findings.end(), shortLines.begin(), shortLines.end());
  if (lines < kGridRows) {
    std::vector<Cell> missing;
    for (int row = lines; row < kGridRows && plainSoFar; ++row) {
      const std::vector<Cell> cells = RowFrom(row, 0);
      missing.insert(missing.end(), cells.begin(), cells.end());
    }
    findings.push_back({"warning: the file has " + std::to_string(lines) + (lines == 1 ? " line" : " lines") +
                            ", not 15: the game makes the missing rows walls",
                        missing});
  }
}

// Checks the level the game's loader has put into the grid and the key and star fields; then the bytes
// it was read from.
Report CheckLoaded(const std::string& bytes) {
  Report report;
  for (int r = 0; r < kGridRows; ++r) report.rows.emplace_back(game.grid[r], kGridColumns);
  report.hasKey = game.keyRadius > 0.0f;
  report.keyX = game.keyX;
  report.keyY = game.keyY;
  report.hasStar = game.starRadius > 0.0f;
  report.starX = game.starX;
  report.starY = game.starY;
  std::vector<Finding>& findings = report.findings;
  const Cell keyCell = CellAt(game.keyX, game.keyY), starCell = CellAt(game.starX, game.starY);
  const std::vector<Cell> keyCells = CellsHolding(report.rows, '3'), starCells = CellsHolding(report.rows, '4'),
                          keyWalls = CellsHolding(report.rows, '2');

  // The start: the player stands at (32, 32), its wall square inside the cell at column 1, row 1.
  game.keyTaken = 0;
  Reach beforeKey;
  if (!PlayerFits({32, 32})) {
    findings.push_back({"error: no passable start cell at (1, 1): the player cannot move", {{1, 1}}});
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
    findings.push_back({"error: no star cell (4): the level cannot be cleared", {}});
  } else if (!starReached) {
    findings.push_back({keyReached || !report.hasKey
                            ? "error: the star cannot be reached by the player"
                            : "error: the star cannot be reached: the key walls before it stay closed",
                        {starCell}});
  }
  if (report.hasKey && !keyReached && !beforeKey.All().empty()) {
    findings.push_back({std::string(starReached ? "warning" : "error") +
                            ": the key cannot be reached by the player with the key walls closed",
                        {keyCell}});
  }
  if (!keyWalls.empty() && !report.hasKey) {
    findings.push_back({"warning: key walls (2) but no key (3): they never open", keyWalls});
  }
  if (keyCells.size() > 1) {
    findings.push_back({"warning: several key cells: only the last one in reading order can be taken", keyCells});
  }
  if (starCells.size() > 1) {
    findings.push_back({"warning: several star cells: only the last one in reading order counts", starCells});
  }
  if (starWithoutKey && !keyWalls.empty()) {
    findings.push_back({"warning: the star can be reached without the key", {starCell}});
  }

  // Dots go only to floor cells (0) at the spots (n + 2) * 16: rows 1-14, columns 1-19.
  bool floorForDots = false;
  std::vector<Cell> unreachableFloor;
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
      if (!eatable) unreachableFloor.push_back({c, r});
    }
  }
  if (!floorForDots) findings.push_back({"error: no floor cell (0) in rows 1-14, columns 1-19 for the dots", {}});
  if (!unreachableFloor.empty()) {
    findings.push_back({"warning: " + std::to_string(unreachableFloor.size()) +
                            " floor cells lie where the player cannot go: dots placed there cannot be eaten",
                        unreachableFloor});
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
      findings.push_back(
          {"error: no room for enemy " + std::to_string(i) + " in its start region (" + RegionName(region) + ")",
           RegionCells(region)});
    }
  }

  // The border keeps everything inside the maze.
  std::string openBorderNames;
  std::vector<Cell> openBorder;
  for (int r = 0; r < kGridRows; ++r) {
    for (int c = 0; c < kGridColumns; ++c) {
      const bool border = r == 0 || c == 0 || r == kGridRows - 1 || c == kGridColumns - 1;
      if (border && report.rows[r][c] != '1') {
        openBorder.push_back({c, r});
        openBorderNames.append(" ").append(CellName({c, r}));
      }
    }
  }
  if (!openBorder.empty())
    findings.push_back({"warning: border cells that are not walls:" + openBorderNames, openBorder});

  CheckBytes(bytes, findings);
  return report;
}

}  // namespace

bool Report::Playable() const {
  for (const Finding& f : findings) {
    if (f.text.rfind("error:", 0) == 0) return false;
  }
  return true;
}

std::string Report::Cells() const {
  std::string cells;
  for (const std::string& row : rows) cells += row;
  return cells;
}

Report CheckLevel(const std::string& bytes) {
  // The checker borrows the game's grid and fields; whatever was in them is put back.
  const GameState before = game;
  game = GameState{};
  LoadLevel(kit::OpenBytesToRead(bytes));
  Report report = CheckLoaded(bytes);
  game = before;
  return report;
}

bool CheckFile(const std::string& path, Report& report, std::string& why) {
  std::string bytes;
  if (!files::ReadWhole(path, kMaxLevelFileBytes, bytes, why, true)) return false;
  report = CheckLevel(bytes);
  return true;
}

}  // namespace level_check
