#pragma once
// The least number of clicks that clear a board (its "3BV"): one click for each opening (a
// connected region of zeros, which the cascade opens whole together with the numbers around
// it) and one for each number that no opening reaches.

#include <vector>

#include "logic/board_shape.h"

namespace quillmap::logic {

int ThreeBV(const BoardShape& shape, const std::vector<char>& mines);

}  // namespace quillmap::logic
