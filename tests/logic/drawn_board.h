#pragma once
// Small boards drawn in a test, one string per row from the top: 'o' a safe cell, '*' a mine,
// '@' a starting cell (safe), anything else no cell.

#include <string>
#include <vector>

#include "logic/board_shape.h"

namespace quillmap::logic_test {

struct DrawnBoard {
  logic::BoardShape shape;
  std::vector<char> mines;
  std::vector<int> starts;
  int MineCount() const {
    int count = 0;
    for (char mine : mines) count += mine;
    return count;
  }
};

inline DrawnBoard Draw(const std::vector<std::string>& rowsFromTop) {
  std::vector<std::string> cells = rowsFromTop;
  for (std::string& row : cells)
    for (char& c : row) c = (c == 'o' || c == '*' || c == '@') ? 'o' : 'x';
  DrawnBoard board{logic::BoardShape::FromRows(cells), {}, {}};
  board.mines.assign(board.shape.CellCount(), 0);
  const int rows = static_cast<int>(rowsFromTop.size());
  for (int r = 0; r < rows; ++r) {
    for (int x = 0; x < static_cast<int>(rowsFromTop[r].size()); ++x) {
      const int cell = board.shape.CellAt(x, rows - 1 - r);
      if (cell < 0) continue;
      if (rowsFromTop[r][x] == '*') board.mines[cell] = 1;
      if (rowsFromTop[r][x] == '@') board.starts.push_back(cell);
    }
  }
  return board;
}

}  // namespace quillmap::logic_test
