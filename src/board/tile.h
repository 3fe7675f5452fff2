#pragma once
// One cell of the board in play.

#include <cstdint>
#include <optional>
#include <string>

#include "board/e_tile_mode.h"
#include "board/e_tile_state.h"
#include "engine/vector2.h"

namespace quillmap {

class Tile {
 public:
  // Above this orthographic size of the main camera the board is zoomed out far enough that
  // the cells draw with the smaller sprite set ("_16").
  static constexpr float SMALL_SPRITE_CAMERA_SIZE = 3.0f;

  Tile() = default;
  explicit Tile(engine::Vector2 cellCoords) : coords(cellCoords) {}

  const engine::Vector2& Coords() const { return coords; }
  void SetCoords(engine::Vector2 value) { coords = value; }
  ETileState State() const { return state; }
  void SetState(ETileState value) { state = value; }
  bool IsMine() const { return isMine; }
  void SetIsMine(bool value) { isMine = value; }
  std::int32_t AroundMineCount() const { return aroundMineCount; }
  void SetAroundMineCount(std::int32_t value) { aroundMineCount = value; }

  // The board atlas sprite that draws this cell, judged by the main camera's zoom.
  std::string GetTileSpriteName(ETileMode tileMode, bool useMinimap, bool isEventMap) const;
  // The same with the camera size given; none means there is no main camera (full size).
  std::string GetTileSpriteName(ETileMode tileMode, bool useMinimap, bool isEventMap,
                                std::optional<float> mainCameraOrthographicSize) const;

 private:
  std::string BaseSpriteName(ETileMode tileMode, bool useMinimap, bool isEventMap) const;

  engine::Vector2 coords;
  ETileState state = ETileState::Lock;
  bool isMine = false;
  std::int32_t aroundMineCount = 0;  // mine neighbours of a cell without a mine; 0 for a mine
};

}  // namespace quillmap
