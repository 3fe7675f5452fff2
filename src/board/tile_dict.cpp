/*
 * Stores the cells in insertion order beside a grid of their positions, and marks cells by
 * generation stamps. Reset sizes the grid, so it has to come before Add, which writes to the grid
 * unchecked.
 */
#include "board/tile_dict.h"

#include <algorithm>

namespace quillmap {

void TileDict::Reset(int cols, int rows) {
  cols_ = std::max(cols, 0);
  rows_ = std::max(rows, 0);
  tiles_.clear();
  gridIndex_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), -1);
}

// The returned reference holds only until the next Add, which may move the vector's storage.
Tile& TileDict::Add(const engine::Vector2& coords) {
  const auto x = static_cast<int>(coords.x);
  const auto y = static_cast<int>(coords.y);
  gridIndex_[static_cast<std::size_t>(y) * static_cast<std::size_t>(cols_) +
             static_cast<std::size_t>(x)] = static_cast<std::int32_t>(tiles_.size());
  tiles_.emplace_back(coords);
  return tiles_.back();
}

void TileMarks::Resize(int cellCount) {
  stamps_.assign(static_cast<std::size_t>(std::max(cellCount, 0)), 0);
  generation_ = 1;
}

void TileMarks::Clear() {
  ++generation_;
  if (generation_ == 0) {  // wrapped: old stamps could read as current
    std::fill(stamps_.begin(), stamps_.end(), 0);
    generation_ = 1;
  }
}

void TileMarks::Erase(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= stamps_.size()) return;
  // Clear keeps the generation off 0, so a stamp of 0 reads as unmarked.
  if (stamps_[static_cast<std::size_t>(index)] == generation_) stamps_[static_cast<std::size_t>(index)] = 0;
}

}  // namespace quillmap
