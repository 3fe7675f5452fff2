#pragma once
// The cells of a board as the rules see them, with no scene behind it: which grid positions
// hold a cell, each cell's neighbours and the islands the board falls apart into.
//
// Cells are numbered in the order the board builds them (top row first, left to right), so a
// cell number here is the index of the same cell in the board's own cell dictionary.
// Coordinates follow the board: x = column from the left, y = row from the bottom.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillmap::logic {

class BoardShape {
 public:
  BoardShape() = default;

  // Reads a map's grid string the way the board does: rows * cols characters from the top row
  // down, 'o' and 'm' a cell, anything else (or a position past the end) no cell.
  static BoardShape FromGrid(int rows, int cols, std::string_view grid);
  // A hand-drawn shape, one string per row from the top; 'o' (or 'm') a cell. Rows may differ
  // in length; missing positions hold no cell.
  static BoardShape FromRows(const std::vector<std::string>& rowsFromTop);

  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  int CellCount() const { return static_cast<int>(x_.size()); }

  // The cell at (x, y), or -1 when the position is off the grid or holds no cell.
  int CellAt(int x, int y) const;
  int X(int cell) const { return x_[cell]; }
  int Y(int cell) const { return y_[cell]; }

  // The cells among the eight positions around `cell`, walked as the board walks them
  // (dx from -1 to 1 outside, dy from -1 to 1 inside).
  std::span<const int> Neighbours(int cell) const {
    return {neighbours_.data() + neighbourStart_[cell],
            neighbours_.data() + neighbourStart_[cell + 1]};
  }

  // Islands: groups of cells joined through neighbours (a diagonal touch joins, as it does for
  // the cascade). Numbered from 0 in the order of their first cell.
  int IslandCount() const { return islandCount_; }
  int IslandOf(int cell) const { return island_[cell]; }

 private:
  void AddCell(int x, int y);
  void Link();

  int rows_ = 0;
  int cols_ = 0;
  std::vector<int>
      cellAt_;  // -1 for no cell; index (rows - 1 - y) * cols + x, up to the grid's end
  std::vector<int> x_;
  std::vector<int> y_;
  std::vector<int> neighbourStart_;
  std::vector<int> neighbours_;
  std::vector<int> island_;
  int islandCount_ = 0;
};

}  // namespace quillmap::logic
