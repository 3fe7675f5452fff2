/*
 * Picks the sprite name for a grid position from its state: block_grid without a cell, block_lock
 * with one.
 */
#include "board/guide_tile.h"

namespace quillmap {

std::string GuideTile::GetTileSpriteName() const {
  switch (state) {
    case EGuideTileState::NotExist:
      return "block_grid";
    case EGuideTileState::Tile:
      return "block_lock";
  }
  return "";
}

}  // namespace quillmap
