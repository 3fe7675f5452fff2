/*
 * Turns a map's grid text into numbered cells, then records which cells touch and which islands
 * they form. FromRows pads its strings into one grid for FromGrid, which adds cells in reading
 * order and then calls Link once. Link needs every cell in place, since it finds neighbours
 * through CellAt and floods the islands over the lists it has just built.
 */
#include "logic/board_shape.h"

#include <algorithm>

namespace quillmap::logic {

namespace {

bool IsCellCharacter(char c) {
  return c == 'o' || c == 'm';
}

}  // namespace

BoardShape BoardShape::FromGrid(int rows, int cols, std::string_view grid) {
  BoardShape shape;
  shape.rows_ = std::max(rows, 0);
  shape.cols_ = std::max(cols, 0);
  // Only the positions the grid string reaches can hold a cell, so the look-up table (and the
  // walk) end with the string: a map file claiming a huge grid costs no more than its text.
  const std::uint64_t positions = static_cast<std::uint64_t>(shape.rows_) * shape.cols_;
  const std::size_t filled =
      static_cast<std::size_t>(std::min<std::uint64_t>(positions, grid.size()));
  // With zero rows or columns this is empty, so the walk below never divides by a zero cols_.
  shape.cellAt_.assign(filled, -1);
  for (std::size_t i = 0; i < filled; ++i) {
    if (!IsCellCharacter(grid[i])) continue;
    const int x = static_cast<int>(i % shape.cols_);
    // The text runs from the top row down while y counts from the bottom: with 3 rows of 4, index
    // 5 gives x = 1 and y = 3 - 1 - 1 = 1.
    const int y = shape.rows_ - 1 - static_cast<int>(i / shape.cols_);
    shape.AddCell(x, y);
  }
  shape.Link();
  return shape;
}

BoardShape BoardShape::FromRows(const std::vector<std::string>& rowsFromTop) {
  int cols = 0;
  for (const std::string& row : rowsFromTop) cols = std::max(cols, static_cast<int>(row.size()));
  std::string grid;
  for (const std::string& row : rowsFromTop) {
    grid += row;
    grid.append(static_cast<std::size_t>(cols) - row.size(), 'x');
  }
  return FromGrid(static_cast<int>(rowsFromTop.size()), cols, grid);
}

int BoardShape::CellAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= cols_ || y >= rows_) return -1;
  const std::size_t index = static_cast<std::size_t>(rows_ - 1 - y) * cols_ + x;
  return index < cellAt_.size() ? cellAt_[index] : -1;
}

void BoardShape::AddCell(int x, int y) {
  // The new cell's number is the size of x_ before the push, so this line must come first.
  cellAt_[static_cast<std::size_t>(rows_ - 1 - y) * cols_ + x] = static_cast<int>(x_.size());
  x_.push_back(x);
  y_.push_back(y);
}

void BoardShape::Link() {
  const int count = CellCount();
  // A cell's list ends where the next one starts, so the table holds one entry more than there are
  // cells.
  neighbourStart_.assign(1, 0);
  neighbours_.clear();
  for (int cell = 0; cell < count; ++cell) {
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        if (dx == 0 && dy == 0) continue;
        const int other = CellAt(x_[cell] + dx, y_[cell] + dy);
        if (other >= 0) neighbours_.push_back(other);
      }
    }
    neighbourStart_.push_back(static_cast<int>(neighbours_.size()));
  }

  island_.assign(count, -1);
  islandCount_ = 0;
  std::vector<int> stack;
  for (int start = 0; start < count; ++start) {
    if (island_[start] >= 0) continue;
    island_[start] = islandCount_;
    stack.push_back(start);
    while (!stack.empty()) {
      const int cell = stack.back();
      stack.pop_back();
      for (int other : Neighbours(cell)) {
        if (island_[other] >= 0) continue;
        // Marked when pushed, not when popped, so a cell enters the stack once.
        island_[other] = islandCount_;
        stack.push_back(other);
      }
    }
    ++islandCount_;
  }
}

}  // namespace quillmap::logic
