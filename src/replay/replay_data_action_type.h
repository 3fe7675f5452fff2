#pragma once

#include <cstdint>

namespace quillmap {

// A recorded board action, stored as its number.
enum class ReplayDataActionType : std::int32_t {
  LClick = 0,  // open, or open around an opened number
  RClick = 1,  // set or clear a mark
  Undo = 2,    // undo the move that hit a mine
};

const char* ReplayDataActionTypeName(ReplayDataActionType action);

}  // namespace quillmap
