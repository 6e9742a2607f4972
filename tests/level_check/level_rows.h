// level_rows.h -- small level files for the checker's tests: a playable base level and its variations.
#pragma once

#include <string>
#include <vector>

namespace level_rows {

using Rows = std::vector<std::string>;

// A small playable level: open floor, the star at column 18, row 1 behind key walls, the key at column 1,
// row 12.
inline Rows Base() {
  Rows rows(15, "10000000000000000001");
  rows[0] = rows[14] = std::string(20, '1');
  rows[1] = "15000000000000000241";
  rows[2] = "10000000000000000221";
  rows[12] = "13000000000000000001";
  return rows;
}

inline std::string Join(const Rows& rows, const std::string& lineEnd = "\r\n") {
  std::string bytes;
  for (const std::string& r : rows) bytes += r + lineEnd;
  return bytes;
}

inline Rows With(Rows rows, int column, int row, char cell) {
  rows[row][column] = cell;
  return rows;
}

// Fills the rectangle of cells [c0, c1] x [r0, r1] with one character.
inline Rows Fill(Rows rows, int c0, int r0, int c1, int r1, char cell) {
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) rows[r][c] = cell;
  }
  return rows;
}

inline Rows Replace(Rows rows, char from, char to) {
  for (std::string& row : rows) {
    for (char& c : row) {
      if (c == from) c = to;
    }
  }
  return rows;
}

inline Rows FirstRows(Rows rows, size_t n) {
  rows.resize(n);
  return rows;
}

}  // namespace level_rows
