#pragma once
// The player's reasoning over what is on screen: open cells with their numbers, cells already
// proved to be mines, and the board's mine count. It never looks at where the mines really
// are; whoever drives it (the solver, the generator, the hint) opens the cells it proves safe.
//
// Rules, cheapest first; a call returns what the cheapest rule that proves anything proves:
//   single cell    a number whose mines are all found clears its other closed cells; a number
//                  with exactly as many closed cells as missing mines makes them all mines;
//   pair           two numbers within two cells of each other, counting the mines their shared
//                  closed cells can hold (this holds the subset rule);
//   frontier       every arrangement of mines over a group of closed cells next to numbers, up
//                  to `searchCells` cells (a whole group when it is small, else the group around
//                  each number);
//   global count   the same arrangements together with the mines left on the board.

#include <cstdint>
#include <vector>

#include "logic/board_shape.h"
#include "logic/deduction.h"

namespace quillmap::logic {

enum class CellView : std::uint8_t { Closed, Open, Mine };

struct DeductionLimits {
  int searchCells = 30;      // largest group of closed cells searched exhaustively
  long searchNodes = 60000;  // steps one search may take before it gives up on the group
};

class DeductionEngine {
 public:
  DeductionEngine(const BoardShape& shape, int mineCount, DeductionLimits limits = {});

  void Open(int cell, int number);
  void MarkMine(int cell);
  // An open cell shows another number (the generator moved a mine next to it).
  void SetNumber(int cell, int number);

  CellView View(int cell) const { return view_[cell]; }
  int Number(int cell) const { return number_[cell]; }
  int ClosedCount() const { return closedCount_; }
  int ProvedMineCount() const { return provedMines_; }
  int MineCount() const { return mineCount_; }

  // Every cell the cheapest rule that proves anything proves now, none twice; empty when
  // nothing can be proved from what is on screen.
  std::vector<Deduction> NextDeductions();

 private:
  struct Group;
  void Touch(int cell);
  void TouchAround(int cell);
  int Missing(int numberCell) const { return number_[numberCell] - minesAround_[numberCell]; }
  bool IsActive(int cell) const { return view_[cell] == CellView::Open && closedAround_[cell] > 0; }

  void SingleCellPass(std::vector<Deduction>& out);
  void PairPass(std::vector<Deduction>& out);
  void SearchPass(std::vector<Deduction>& out);
  void Propose(int cell, bool mine, ProofRule rule, std::vector<Deduction>& out,
               int firstNumber = -1, int secondNumber = -1);
  std::vector<Group> FrontierGroups() const;
  bool Enumerate(Group& group);
  void GlobalCountPass(std::vector<Group>& groups, std::vector<Deduction>& out);

  const BoardShape* shape_;
  DeductionLimits limits_;
  int mineCount_;
  int closedCount_;
  int provedMines_ = 0;
  std::vector<CellView> view_;
  std::vector<std::int8_t> number_;
  std::vector<std::int8_t> closedAround_;
  std::vector<std::int8_t> minesAround_;
  std::vector<int> singleQueue_;
  std::vector<char> inSingleQueue_;
  std::vector<int> pairQueue_;
  std::vector<char> inPairQueue_;
  std::vector<char> proposed_;  // cells already in the batch being built
  std::vector<int> proposedCells_;
};

}  // namespace quillmap::logic
