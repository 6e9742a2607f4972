// level_code.h -- a level in a link (#level=CODE): its 300 cells in at most 220 characters.
//
// Payload, version 1: one even bit for the form, then the cells row by row, each row from the left:
//   form 0, learnt: each cell as "a wall?", then "floor?", then which of 2-9 (three bits), each decision
//     learnt for the kinds of the cells to its left and above and for whether it lies on the border;
//     the game's own levels take 50 to 65 characters;
//   form 1, packed: every three cells as one number below 1000 in ten even bits (about 170 characters).
// The encoder writes both and keeps the shorter, so no level's code is longer than 176 characters.
#pragma once

#include <cstddef>
#include <string>

#include "links/bit_coder.h"

namespace links {

constexpr char kLevelCodeVersion = '1';
constexpr size_t kLongestLevelCode = 220;

// The code of a level's 300 cells (level_cells::AreLevelCells).
std::string LevelCode(const std::string& cells);
// The cells of a level's code, or of a link that carries one; false, with why, when it holds no level.
bool DecodeLevelCode(const std::string& codeOrLink, std::string& cells, std::string& why);

// A level's cells as a part of a longer payload (a recorded game's).
void EncodeLevelCells(BitEncoder& encoder, const std::string& cells);
bool DecodeLevelCells(BitDecoder& decoder, std::string& cells);

}  // namespace links
