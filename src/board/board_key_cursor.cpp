/*
 * Keeps the keyboard's cell cursor: Reset stores the grid size and picks the starting cell, and
 * Move walks on from there, so it refuses until Reset has found one.
 */
#include "board/board_key_cursor.h"

#include <cstdlib>
#include <limits>

namespace quillmap {

bool BoardKeyCursor::Reset(int cols, int rows, const HasCell& hasCell) {
  cols_ = cols;
  rows_ = rows;
  placed_ = false;
  long best = std::numeric_limits<long>::max();
  // Distances in doubled units so the middle of an even side needs no fractions.
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols; ++x) {
      if (!hasCell(x, y)) continue;
      const long dx = std::labs(2L * x + 1 - cols);
      const long dy = std::labs(2L * y + 1 - rows);
      const long distance = dx * dx + dy * dy;
      // Strictly less, so a tie keeps the first cell scanned: on a full 4 x 4 grid the four middle
      // cells score 2 and (1, 1) wins.
      if (distance < best) {
        best = distance;
        x_ = x;
        y_ = y;
        placed_ = true;
      }
    }
  }
  return placed_;
}

bool BoardKeyCursor::Move(int dx, int dy, const HasCell& hasCell) {
  if (!placed_ || (dx == 0 && dy == 0)) return false;
  for (int x = x_ + dx, y = y_ + dy; x >= 0 && y >= 0 && x < cols_ && y < rows_;
       x += dx, y += dy) {
    if (hasCell(x, y)) {
      x_ = x;
      y_ = y;
      return true;
    }
  }
  return false;
}

}  // namespace quillmap
