#pragma once
// A "logic board": the mines laid out at the first opening so that the whole board clears by
// deduction alone. Reads the board's own map text, asks the no-guess generator for a layout
// proved from the tapped cell, and gives it back in the board's coordinates. Bounded by a
// budget on the clock handed in (the engine platform's wall clock in the game): a layout not
// found in time is "not made", and the caller plays a normal board instead.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/vector2.h"

namespace quillmap {

struct LogicBoardLayout {
  bool made = false;
  std::string whyNotMade;                 // empty when made
  std::vector<engine::Vector2> mines;     // exactly the level's count when made
  std::vector<engine::Vector2> openings;  // the tapped cell first, then a zero per other island
  int tries = 0;
  int perturbations = 0;
  double seconds = 0;  // wall-clock time the layout took
};

struct LogicBoardRequest {
  std::string grid;  // the map text, rows top first
  int cols = 0;
  int rows = 0;
  int mineCount = 0;
  engine::Vector2 firstCell;
  std::uint64_t seed = 0;
  double budgetSeconds = 1.0;
  // Seconds from any start; only differences count.
  std::function<double()> now;
};

LogicBoardLayout LayOutLogicBoard(const LogicBoardRequest& request);

}  // namespace quillmap
