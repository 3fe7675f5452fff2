#pragma once
// The outline sprites around a nation's shape. An empty grid position next to cells is drawn
// with the sprite "grid_" + the pattern of its neighbours, e_c: e the edge bits (1 above,
// 2 right, 4 below, 8 left) and c the corner bits (1 above-left, 2 above-right, 4 below-right,
// 8 below-left). A corner only shows when both edges beside it are open, so the 256 keys fold
// onto 47 sprites (46 besides the empty "0_0").

#include <array>
#include <string>

namespace quillmap {

class TileCombineTable {
 public:
  static constexpr int KEY_COUNT = 256;
  static constexpr int EDGE_UP = 1, EDGE_RIGHT = 2, EDGE_DOWN = 4, EDGE_LEFT = 8;
  static constexpr int CORNER_UP_LEFT = 1, CORNER_UP_RIGHT = 2, CORNER_DOWN_RIGHT = 4,
                       CORNER_DOWN_LEFT = 8;

  // The corner bits of c that survive the edges e.
  static int VisibleCorners(int e, int c);
  // "e_c".
  static std::string Key(int e, int c);

  // In the order e = 0..15, then c = 0..15 (index e * 16 + c).
  static std::array<std::string, KEY_COUNT> Keys();
  static std::array<std::string, KEY_COUNT> Values();
};

}  // namespace quillmap
