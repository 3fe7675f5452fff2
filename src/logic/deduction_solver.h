#pragma once
// Plays a laid-out board by deduction alone: opens the starting cells, then keeps opening
// what the deduction engine proves safe (and marking what it proves to be mines) until every
// safe cell is open or nothing more can be proved. The record of each step is the proof that
// the board needs no guess.

#include <vector>

#include "logic/board_shape.h"
#include "logic/deduction.h"
#include "logic/deduction_engine.h"

namespace quillmap::logic {

// The neighbour counts the board shows: for a cell without a mine, its neighbours holding one.
std::vector<int> CountMinesAround(const BoardShape& shape, const std::vector<char>& mines);

class DeductionSolver {
 public:
  DeductionSolver(const BoardShape& shape, std::vector<char> mines, DeductionLimits limits = {});

  // Opens a starting cell (and, as the board does, the cascade around a zero).
  void OpenStart(int cell);
  // Deduces until the board is cleared (true) or nothing more can be proved (false).
  bool Run();

  bool Cleared() const { return openCount_ == shape_->CellCount() - mineTotal_; }
  // Set when a proved step disagreed with the layout: a fault of the engine, never the board.
  bool Contradicted() const { return contradicted_; }

  // Moves a mine between two closed cells and shows the open cells their new numbers; what is
  // already open or proved stays true, but the steps that led there no longer prove anything
  // for the new layout, so the result must be solved again from the start to count.
  void MoveMine(int from, int to);

  const DeductionEngine& Engine() const { return engine_; }
  const std::vector<char>& Mines() const { return mines_; }
  const std::vector<Deduction>& Proof() const { return proof_; }
  int NumberAt(int cell) const { return numbers_[cell]; }

 private:
  void Reveal(const Deduction& step);

  const BoardShape* shape_;
  std::vector<char> mines_;
  std::vector<int> numbers_;
  int mineTotal_;
  DeductionEngine engine_;
  std::vector<Deduction> proof_;
  std::vector<int> cascade_;
  int openCount_ = 0;
  bool contradicted_ = false;
};

struct SolveResult {
  bool cleared = false;
  bool contradicted = false;
  std::vector<Deduction> proof;
};

// The whole play from the given starting cells.
SolveResult SolveByDeduction(const BoardShape& shape, const std::vector<char>& mines,
                             const std::vector<int>& openings, DeductionLimits limits = {});

}  // namespace quillmap::logic
