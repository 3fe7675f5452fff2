#pragma once

#include <cstdint>

namespace quillmap {

// The state of one cell of the board.
enum class ETileState : std::int32_t {
  Lock = 0,          // closed
  Open = 1,          // opened by the player
  Flag = 2,          // closed, marked with a flag
  Question = 3,      // closed, marked with a question mark
  Mine = 4,          // an unflagged mine, shown once the game is lost
  NotMine = 5,       // a flag on a cell without a mine, shown after a mine was hit
  GameOverMine = 6,  // the mine whose opening ended the game
};

}  // namespace quillmap
