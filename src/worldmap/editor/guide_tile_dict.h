#pragma once
// The map editor's guide cells, keyed by their coordinates and kept in the order they were
// added. Lookups go through a dense index of the grid, so painting over the largest grid
// costs the same per cell as over the smallest.

#include <cstddef>
#include <vector>

#include "board/guide_tile.h"
#include "engine/vector2.h"

namespace quillmap {

class GuideTileDict {
 public:
  // Forgets every cell and lays the index out for a grid of cols x rows (none when either is
  // not positive).
  void Reset(int cols, int rows);
  void Clear() { Reset(0, 0); }

  // Adds a cell at (x, y), which must lie on the grid and hold none yet; the cell, or nullptr
  // when it cannot be added. Pointers stay valid until the next Reset.
  GuideTile* Add(int x, int y, EGuideTileState state);

  GuideTile* Find(int x, int y);
  const GuideTile* Find(int x, int y) const;
  GuideTile* Find(const engine::Vector2& coords);
  const GuideTile* Find(const engine::Vector2& coords) const;
  bool ContainsKey(int x, int y) const { return Find(x, y) != nullptr; }

  // The position of the cell at (x, y) in insertion order, or -1: a dense key for per-cell marks.
  int IndexOf(int x, int y) const;
  int IndexOf(const GuideTile& tile) const;

  int Count() const { return static_cast<int>(tiles_.size()); }
  bool empty() const { return tiles_.empty(); }
  int cols() const { return cols_; }
  int rows() const { return rows_; }

  std::vector<GuideTile>& Values() { return tiles_; }
  const std::vector<GuideTile>& Values() const { return tiles_; }

 private:
  bool IsOnGrid(int x, int y) const { return x >= 0 && y >= 0 && x < cols_ && y < rows_; }
  std::size_t GridIndex(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(x);
  }

  int cols_ = 0;
  int rows_ = 0;
  std::vector<GuideTile> tiles_;
  std::vector<int> gridIndex_;  // -1 where no cell was added
};

}  // namespace quillmap
