// levels.cpp -- the four mazes. Cells: 0 floor (dots), 1 wall, 2 key wall, 3 key, 4 star, 5-9 floor that
// gets no dots. The hero starts in the cell at column 1, row 1; the enemies start in the bottom-right,
// top-right and bottom-left quarters.
#include "levels.h"

#include <stdexcept>

namespace mediagen {
namespace {

// Level 1, gentle: the key and the star's vault lie in the top-left quarter, where no chaser starts. A
// wall with one gap keeps the top-right chaser in its room while the hero stays away from the gap, and a
// long bar, open only at its left end, holds the two chasers of the bottom half below it. The dots on
// the far side of both are the risk worth taking.
const std::vector<std::string> kLevel1 = {
    "11111111111111111111", "15500000001000000001", "15001111001000000001", "10001942001000111001",
    "10001111001000100001", "10000300001000100001", "10000000000000000001", "10011111111111111111",
    "10000000000000000001", "10000110000001100001", "10000110000001100001", "10000000077000000001",
    "10011000000000011001", "10000000000000000001", "11111111111111111111",
};

// Level 2: four rooms joined by a hall through narrow doors (6: doorways without dots). The key lies
// in the bottom-left room, where one chaser starts; the star in a vault inside the start room.
const std::vector<std::string> kLevel2 = {
    "11111111111111111111", "15500000100000000001", "15000000100000000001", "10001222100011110001",
    "10001949100010000001", "10001999100010000001", "11611111166111111661", "10000000000000000001",
    "11661111116611111111", "10000000100000000001", "10000030100000000001", "10001110100001110001",
    "10000000100000000001", "10000000600000000001", "11111111111111111111",
};

// Level 3: a maze of narrow corridors with many loops, where the greedy chasers often run into walls.
// The key waits in the far bottom-right corner; the star in a vault just below the start.
const std::vector<std::string> kLevel3 = {
    "11111111111111111111", "15500010000000100001", "11110010111110101101", "14920000100000100001",
    "11111011101110111011", "10000010001000000001", "10111000001011101101", "10001011101010001001",
    "11101000001010101011", "10000011100000100001", "10110000101110111101", "10000110100000000001",
    "10111000101111101101", "10000010000000001031", "11111111111111111111",
};

// Level 4, hard (the unlabelled Q key): a wide arena where the chasers run straight at the hero. The
// key sits in a dead-end pocket in the far bottom-right corner; the star in a vault beside the start,
// reached back along the narrow top corridor with the chasers, now faster, on the hero's heels.
const std::vector<std::string> kLevel4 = {
    "11111111111111111111", "15500000000000000001", "15011111101111111101", "10010000000000000001",
    "11210000000000000001", "19410000000000000001", "11110000000110000001", "10000000000110000001",
    "10111000000000000001", "10000000000000000001", "11101100000000110001", "10000100000000011111",
    "10110100000000010031", "10000000000000000661", "11111111111111111111",
};

}  // namespace

const std::vector<std::string>& LevelRows(int n) {
  switch (n) {
    case 1:
      return kLevel1;
    case 2:
      return kLevel2;
    case 3:
      return kLevel3;
    case 4:
      return kLevel4;
  }
  throw std::out_of_range("no level " + std::to_string(n));
}

Bytes LevelFileBytes(int n) {
  Bytes out;
  for (const std::string& row : LevelRows(n)) {
    out.insert(out.end(), row.begin(), row.end());
    out.push_back('\r');
    out.push_back('\n');
  }
  return out;
}

}  // namespace mediagen
