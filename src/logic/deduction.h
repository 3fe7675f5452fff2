#pragma once
// What a player can prove about a closed cell, and which of the solver's rules proved it.

#include <cstdint>

namespace quillmap::logic {

enum class ProofRule : std::uint8_t {
  Opening,         // a cell opened to start the game (the first opening, or an island's zero)
  Cascade,         // opened by the board itself around an opened zero
  SingleCell,      // one number: its mines are all found, or all its closed cells are mines
  Pair,            // two neighbouring numbers sharing closed cells (subset and overlap counts)
  FrontierSearch,  // every arrangement of a bounded group of closed cells agrees on it
  GlobalCount,     // the board's mine count leaves only one possibility
};

const char* ProofRuleName(ProofRule rule);

struct Deduction {
  int cell = -1;
  bool mine = false;  // true: proved to hold a mine; false: proved safe
  ProofRule rule = ProofRule::SingleCell;
  // The open numbers the rule read, for showing the player why: one for a single cell, two for
  // a pair; -1 where the rule read more (a search) or none (the count, the openings).
  int firstNumber = -1;
  int secondNumber = -1;

  bool operator==(const Deduction&) const = default;
};

}  // namespace quillmap::logic
