#pragma once

#include <cstdint>

namespace quillmap {

// A position of the map editor's grid.
enum class EGuideTileState : std::int32_t {
  NotExist = 0,  // no cell here
  Tile = 1,      // a cell
};

}  // namespace quillmap
