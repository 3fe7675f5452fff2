/*
 * Builds the 256 neighbour patterns and, at the same index, the pattern whose sprite stands in for
 * each. Keys and Values run the same loops, so the two arrays pair up entry by entry; Values first
 * drops the hidden corners.
 */
#include "board/tile_combine_table.h"

namespace quillmap {

int TileCombineTable::VisibleCorners(int e, int c) {
  struct Corner {
    int bit;
    int edges;
  };
  static constexpr Corner kCorners[] = {
      {CORNER_UP_LEFT, EDGE_UP | EDGE_LEFT},
      {CORNER_UP_RIGHT, EDGE_UP | EDGE_RIGHT},
      {CORNER_DOWN_RIGHT, EDGE_RIGHT | EDGE_DOWN},
      {CORNER_DOWN_LEFT, EDGE_DOWN | EDGE_LEFT},
  };
  int k = c;
  for (const Corner& corner : kCorners) {
    // One filled edge is enough to hide a corner: e = 1 clears both upper corners, so c = 15
    // becomes 12 and "1_15" maps to "1_12".
    if ((e & corner.edges) != 0) k &= ~corner.bit;
  }
  return k;
}

std::string TileCombineTable::Key(int e, int c) {
  return std::to_string(e) + "_" + std::to_string(c);
}

std::array<std::string, TileCombineTable::KEY_COUNT> TileCombineTable::Keys() {
  std::array<std::string, KEY_COUNT> keys;
  for (int e = 0; e < 16; ++e) {
    for (int c = 0; c < 16; ++c) keys[static_cast<std::size_t>(e * 16 + c)] = Key(e, c);
  }
  return keys;
}

std::array<std::string, TileCombineTable::KEY_COUNT> TileCombineTable::Values() {
  std::array<std::string, KEY_COUNT> values;
  for (int e = 0; e < 16; ++e) {
    for (int c = 0; c < 16; ++c) {
      values[static_cast<std::size_t>(e * 16 + c)] = Key(e, VisibleCorners(e, c));
    }
  }
  return values;
}

}  // namespace quillmap
