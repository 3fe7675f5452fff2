#pragma once
// The cells of the board in play, keyed by their coordinates and kept in the order they were
// added (the order every walk over the board uses). Lookups go through a dense index of the
// map's grid, so finding a cell costs the same on the largest board as on the smallest.

#include <cstdint>
#include <vector>

#include "board/tile.h"
#include "engine/vector2.h"

namespace quillmap {

class TileDict {
 public:
  // Forgets every cell and lays the index out for a grid of cols x rows.
  void Reset(int cols, int rows);
  void Clear() { Reset(0, 0); }

  // Adds a new cell at coords (which must lie on the grid and hold none yet); the cell.
  Tile& Add(const engine::Vector2& coords);

  Tile* Find(const engine::Vector2& coords) {
    const int index = IndexOf(coords);
    return index < 0 ? nullptr : &tiles_[static_cast<std::size_t>(index)];
  }
  const Tile* Find(const engine::Vector2& coords) const {
    const int index = IndexOf(coords);
    return index < 0 ? nullptr : &tiles_[static_cast<std::size_t>(index)];
  }
  bool ContainsKey(const engine::Vector2& coords) const { return Find(coords) != nullptr; }

  // The position of a cell in insertion order, or -1. Also a dense key for per-cell marks.
  int IndexOf(const engine::Vector2& coords) const {
    // Keys are whole numbers; anything else names no cell.
    if (!(coords.x >= 0 && coords.y >= 0 && coords.x < static_cast<float>(cols_) &&
          coords.y < static_cast<float>(rows_))) {
      return -1;
    }
    const auto x = static_cast<int>(coords.x);
    const auto y = static_cast<int>(coords.y);
    if (static_cast<float>(x) != coords.x || static_cast<float>(y) != coords.y) return -1;
    return gridIndex_[static_cast<std::size_t>(y) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(x)];
  }
  int IndexOf(int x, int y) const {
    if (!IsOnGrid(x, y)) return -1;
    return gridIndex_[static_cast<std::size_t>(y) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(x)];
  }
  bool IsOnGrid(int x, int y) const { return x >= 0 && y >= 0 && x < cols_ && y < rows_; }

  int Count() const { return static_cast<int>(tiles_.size()); }
  bool empty() const { return tiles_.empty(); }
  Tile& operator[](int index) { return tiles_[static_cast<std::size_t>(index)]; }
  const Tile& operator[](int index) const { return tiles_[static_cast<std::size_t>(index)]; }

  // The values in insertion order.
  std::vector<Tile>& Values() { return tiles_; }
  const std::vector<Tile>& Values() const { return tiles_; }
  std::vector<Tile>::iterator begin() { return tiles_.begin(); }
  std::vector<Tile>::iterator end() { return tiles_.end(); }
  std::vector<Tile>::const_iterator begin() const { return tiles_.begin(); }
  std::vector<Tile>::const_iterator end() const { return tiles_.end(); }

  int cols() const { return cols_; }
  int rows() const { return rows_; }

 private:
  std::vector<Tile> tiles_;
  std::vector<std::int32_t> gridIndex_;  // cols x rows, -1 where there is no cell
  int cols_ = 0;
  int rows_ = 0;
};

// A set of cells of one board, cleared in constant time: a cell is marked when its stamp is
// the current generation. Sits beside the ordered coordinate lists of a click.
class TileMarks {
 public:
  void Resize(int cellCount);
  void Clear();
  bool Contains(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < stamps_.size() &&
           stamps_[static_cast<std::size_t>(index)] == generation_;
  }
  // True when the cell was not marked yet.
  bool Insert(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= stamps_.size()) return false;
    std::uint32_t& stamp = stamps_[static_cast<std::size_t>(index)];
    if (stamp == generation_) return false;
    stamp = generation_;
    return true;
  }
  void Erase(int index);

 private:
  std::vector<std::uint32_t> stamps_;
  std::uint32_t generation_ = 1;
};

}  // namespace quillmap
