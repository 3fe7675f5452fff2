/*
 * Picks the name of the atlas sprite that draws a cell. The short overload reads the main camera's
 * size and hands it to the long one, which takes a base name from the cell's state and adds at
 * most one suffix. Without an engine or a main camera the size is empty and the full-size name
 * stands.
 */
#include "board/tile.h"

#include "engine/camera.h"
#include "engine/engine.h"

namespace quillmap {

namespace {

std::optional<float> MainCameraSize() {
  if (engine::Engine::Current() == nullptr) return std::nullopt;
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return std::nullopt;
  return camera->orthographicSize;
}

}  // namespace

std::string Tile::GetTileSpriteName(ETileMode tileMode, bool useMinimap, bool isEventMap) const {
  return GetTileSpriteName(tileMode, useMinimap, isEventMap, MainCameraSize());
}

std::string Tile::GetTileSpriteName(ETileMode tileMode, bool useMinimap, bool isEventMap,
                                    std::optional<float> mainCameraOrthographicSize) const {
  std::string name = BaseSpriteName(tileMode, useMinimap, isEventMap);
  // The minimap is settled first, so its cells do not change sprite with the main camera's zoom.
  if (useMinimap) return name + "_minimap";
  // Exactly 3 still counts as full size; at 3.5 an open cell with two mines around it goes from
  // "block_2" to "block_2_16".
  if (mainCameraOrthographicSize && *mainCameraOrthographicSize > SMALL_SPRITE_CAMERA_SIZE) {
    return name + "_16";
  }
  return name;
}

std::string Tile::BaseSpriteName(ETileMode tileMode, bool useMinimap, bool isEventMap) const {
  switch (state) {
    case ETileState::Lock:
      if (tileMode == ETileMode::Flag) return "block_flag_mode";
      return (isEventMap && !useMinimap) ? "block_lock_white" : "block_lock";
    case ETileState::Open:
      return isMine ? "block_mine" : "block_" + std::to_string(aroundMineCount);
    case ETileState::Flag:
      return "block_flag";
    case ETileState::Question:
      return "block_question";
    case ETileState::Mine:
      return "block_mine";
    case ETileState::NotMine:
      return "block_mine_wrong";
    case ETileState::GameOverMine:
      return "block_mine_gameover";
  }
  return "";
}

}  // namespace quillmap
