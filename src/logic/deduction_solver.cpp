/*
 * Plays a known layout through the engine, which is given the mine total and the numbers of opened
 * cells and learns where a mine is only once it has proved it. Starting cells are opened before
 * Run, which asks for batches of deductions, checks them against the layout and feeds the outcome
 * back until the board is cleared, a batch is empty or a step disagrees. Openings go through
 * Reveal, which keeps the open count and the proof in step with the engine.
 */
#include "logic/deduction_solver.h"

#include <algorithm>

namespace quillmap::logic {

namespace {

int CountMines(const std::vector<char>& mines) {
  return static_cast<int>(std::count(mines.begin(), mines.end(), 1));
}

}  // namespace

std::vector<int> CountMinesAround(const BoardShape& shape, const std::vector<char>& mines) {
  std::vector<int> numbers(shape.CellCount(), 0);
  for (int cell = 0; cell < shape.CellCount(); ++cell) {
    if (mines[cell]) continue;
    for (int other : shape.Neighbours(cell)) numbers[cell] += mines[other] ? 1 : 0;
  }
  return numbers;
}

// Fields are initialised in declaration order, so mines_ takes over the vector before the numbers
// and the total are counted from it. Only the shape's address is kept, so the shape must outlive
// the solver.
DeductionSolver::DeductionSolver(const BoardShape& shape, std::vector<char> mines,
                                 DeductionLimits limits)
    : shape_(&shape),
      mines_(std::move(mines)),
      numbers_(CountMinesAround(shape, mines_)),
      mineTotal_(CountMines(mines_)),
      engine_(shape, mineTotal_, limits) {}

void DeductionSolver::OpenStart(int cell) {
  if (mines_[cell]) {
    contradicted_ = true;
    return;
  }
  Reveal({cell, false, ProofRule::Opening});
}

void DeductionSolver::Reveal(const Deduction& step) {
  const int cell = step.cell;
  // A cell counted twice would make Cleared true too early.
  if (engine_.View(cell) != CellView::Closed) return;
  engine_.Open(cell, numbers_[cell]);
  ++openCount_;
  proof_.push_back(step);
  if (numbers_[cell] != 0) return;
  cascade_.push_back(cell);
  while (!cascade_.empty()) {
    const int zero = cascade_.back();
    cascade_.pop_back();
    // No neighbour of a zero holds a mine, so they are opened without a check.
    for (int other : shape_->Neighbours(zero)) {
      if (engine_.View(other) != CellView::Closed) continue;
      engine_.Open(other, numbers_[other]);
      ++openCount_;
      proof_.push_back({other, false, ProofRule::Cascade});
      if (numbers_[other] == 0) cascade_.push_back(other);
    }
  }
}

bool DeductionSolver::Run() {
  while (!Cleared() && !contradicted_) {
    const std::vector<Deduction> batch = engine_.NextDeductions();
    if (batch.empty()) return false;
    for (const Deduction& step : batch) {
      if (engine_.View(step.cell) != CellView::Closed) continue;  // a cascade got there first
      if (step.mine != static_cast<bool>(mines_[step.cell])) {
        contradicted_ = true;
        return false;
      }
      if (step.mine) {
        engine_.MarkMine(step.cell);
        proof_.push_back(step);
      } else {
        Reveal(step);
      }
    }
  }
  return Cleared() && !contradicted_;
}

void DeductionSolver::MoveMine(int from, int to) {
  mines_[from] = 0;
  mines_[to] = 1;
  // A cell touching both from and to loses one here and gains one below, so its number stands.
  for (int other : shape_->Neighbours(from))
    if (!mines_[other]) --numbers_[other];
  for (int other : shape_->Neighbours(to))
    if (!mines_[other]) ++numbers_[other];
  // Mines carry 0, as in CountMinesAround; from held that 0 until now, so its number is counted
  // afresh.
  numbers_[to] = 0;
  numbers_[from] = 0;
  for (int other : shape_->Neighbours(from)) numbers_[from] += mines_[other] ? 1 : 0;
  for (int cell : {from, to}) {
    for (int other : shape_->Neighbours(cell))
      if (engine_.View(other) == CellView::Open) engine_.SetNumber(other, numbers_[other]);
  }
}

SolveResult SolveByDeduction(const BoardShape& shape, const std::vector<char>& mines,
                             const std::vector<int>& openings, DeductionLimits limits) {
  DeductionSolver solver(shape, mines, limits);
  for (int cell : openings) solver.OpenStart(cell);
  SolveResult result;
  result.cleared = solver.Run();
  result.contradicted = solver.Contradicted();
  result.proof = solver.Proof();
  return result;
}

}  // namespace quillmap::logic
