#pragma once
// The cell cursor of keyboard play: a cell of the board that the arrow keys move. A step
// goes to the next cell in the key's direction, skipping the holes between; where no cell
// lies that way the cursor stays. Plain data, no scene: the board draws it.

#include <functional>

namespace quillmap {

class BoardKeyCursor {
 public:
  // Whether the board has a cell at (x, y); x = column from the left, y = row from the bottom.
  using HasCell = std::function<bool(int x, int y)>;

  // Puts the cursor on the board's cell nearest the middle of a cols x rows grid. False (and
  // no cursor) when the board has no cell.
  bool Reset(int cols, int rows, const HasCell& hasCell);
  // One step by (dx, dy), each -1, 0 or 1. Returns whether the cursor moved.
  bool Move(int dx, int dy, const HasCell& hasCell);

  bool Placed() const { return placed_; }
  int X() const { return x_; }
  int Y() const { return y_; }

 private:
  int cols_ = 0;
  int rows_ = 0;
  int x_ = 0;
  int y_ = 0;
  bool placed_ = false;
};

}  // namespace quillmap
