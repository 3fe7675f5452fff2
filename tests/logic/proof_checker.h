#pragma once
// A second, plain check of a no-guess proof, kept apart from the solver's own rules: the proof
// is replayed step by step, and every claim ("this cell is safe", "this cell is a mine") must
// hold in every arrangement of mines that agrees with the open numbers at that moment (and,
// for a claim made from the mine count, with the number of mines left). The arrangements are
// searched by plain backtracking over the closed cells that the claim's cell is tied to. A
// single-cell or pair step must also be forced by the numbers it names alone, since those are
// what a hint shows the player as the reason.

#include <string>
#include <vector>

#include "logic/board_shape.h"
#include "logic/deduction.h"

namespace quillmap::logic_test {

using logic::BoardShape;
using logic::Deduction;
using logic::ProofRule;
using logic::ProofRuleName;

// Empty when the proof clears the board from `openings` and every step is forced; otherwise
// what is wrong with it.
std::string CheckProof(const BoardShape& shape, const std::vector<char>& mines,
                       const std::vector<int>& openings, const std::vector<Deduction>& proof);

}  // namespace quillmap::logic_test
