#pragma once
// The "why" behind a hint: from what the player sees (open cells and their numbers; flags are
// the player's guesses and are not trusted), a closed cell that can be proved safe or a mine,
// and the rule that proves it.

#include <optional>
#include <vector>

#include "logic/board_shape.h"
#include "logic/deduction.h"
#include "logic/deduction_engine.h"

namespace quillmap::logic {

inline constexpr int kClosedCell = -1;

// `shown` holds, per cell, the number of an open cell or kClosedCell. The cell comes from the
// cheapest rule that proves anything, a safe one (something the player can open) before a
// mine; none when nothing can be proved.
std::optional<Deduction> FindProvableCell(const BoardShape& shape, const std::vector<int>& shown,
                                          int mineCount, DeductionLimits limits = {});

}  // namespace quillmap::logic
