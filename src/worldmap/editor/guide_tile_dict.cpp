/*
 * Stores cells in a vector in insertion order, with a second vector that maps a grid position to a
 * cell's place in the first. Reset must size both before Add can succeed, since an unsized grid
 * has no valid position.
 */
#include "worldmap/editor/guide_tile_dict.h"

#include <cmath>

namespace quillmap {

void GuideTileDict::Reset(int cols, int rows) {
  if (cols <= 0 || rows <= 0) {
    cols = 0;
    rows = 0;
  }
  cols_ = cols;
  rows_ = rows;
  tiles_.clear();
  // Reserved up front so the pointers Add hands out stay put while the grid is built.
  tiles_.reserve(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
  // Slots run row by row: in a grid 5 wide, (2, 1) has slot 1 * 5 + 2 = 7.
  gridIndex_.assign(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), -1);
}

GuideTile* GuideTileDict::Add(int x, int y, EGuideTileState state) {
  if (!IsOnGrid(x, y) || gridIndex_[GridIndex(x, y)] >= 0) return nullptr;
  // The size before the append is the index the new cell will have.
  gridIndex_[GridIndex(x, y)] = static_cast<int>(tiles_.size());
  tiles_.emplace_back(engine::Vector2{static_cast<float>(x), static_cast<float>(y)}, state);
  return &tiles_.back();
}

int GuideTileDict::IndexOf(int x, int y) const {
  return IsOnGrid(x, y) ? gridIndex_[GridIndex(x, y)] : -1;
}

int GuideTileDict::IndexOf(const GuideTile& tile) const {
  return IndexOf(static_cast<int>(tile.Coords().x), static_cast<int>(tile.Coords().y));
}

GuideTile* GuideTileDict::Find(int x, int y) {
  const int index = IndexOf(x, y);
  return index < 0 ? nullptr : &tiles_[static_cast<std::size_t>(index)];
}

const GuideTile* GuideTileDict::Find(int x, int y) const {
  const int index = IndexOf(x, y);
  return index < 0 ? nullptr : &tiles_[static_cast<std::size_t>(index)];
}

GuideTile* GuideTileDict::Find(const engine::Vector2& coords) {
  // Keys are whole numbers; anything else names no cell.
  if (coords.x != std::trunc(coords.x) || coords.y != std::trunc(coords.y)) return nullptr;
  // Converting an out-of-range float to int is undefined; this also stops infinity, which passes
  // the whole-number test above.
  if (!(std::fabs(coords.x) < 1e9f && std::fabs(coords.y) < 1e9f)) return nullptr;
  return Find(static_cast<int>(coords.x), static_cast<int>(coords.y));
}

const GuideTile* GuideTileDict::Find(const engine::Vector2& coords) const {
  // The other overload changes nothing, so the cast just shares its checks.
  return const_cast<GuideTileDict*>(this)->Find(coords);
}

}  // namespace quillmap
