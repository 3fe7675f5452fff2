/*
 * Pairs a position's coordinates with its cell state; the sprite name is worked out from the state
 * at each call, so a SetState shows in the next GetTileSpriteName.
 */
#pragma once
// One position of the map editor's grid.

#include <string>

#include "board/e_guide_tile_state.h"
#include "engine/vector2.h"

namespace quillmap {

class GuideTile {
 public:
  GuideTile() = default;
  GuideTile(engine::Vector2 cellCoords, EGuideTileState cellState)
      : coords(cellCoords), state(cellState) {}

  const engine::Vector2& Coords() const { return coords; }
  void SetCoords(engine::Vector2 value) { coords = value; }
  EGuideTileState State() const { return state; }
  void SetState(EGuideTileState value) { state = value; }

  std::string GetTileSpriteName() const;

 private:
  engine::Vector2 coords;
  // A default-built position holds no cell until SetState says otherwise.
  EGuideTileState state = EGuideTileState::NotExist;
};

}  // namespace quillmap
