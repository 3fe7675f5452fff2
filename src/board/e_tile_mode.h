#pragma once
// The board's mode. The board controller exposes it as TileManager::ETileMode; it lives in a
// header of its own so the cell record can name the mode without the whole controller.

#include <cstdint>

namespace quillmap {

enum class ETileMode : std::int32_t {
  Normal = 0,          // taps open cells
  Flag = 1,            // taps cycle the marks of closed cells
  UndoChance = 2,      // a mine was opened; a tap offers the undo
  GameOver = 3,        // won or finally lost; a tap shows the result again
  ScreenShotMode = 4,  // the share popup takes its picture
  ShareMode = 5,       // the picture is shown
  HintMode = 6,        // a tap on a closed cell tells whether it holds a mine
};

}  // namespace quillmap
