/*
 * Feeds the shown numbers into a new engine on each call and picks one step from its first batch
 * of deductions.
 */
#include "logic/hint_reason.h"

namespace quillmap::logic {

std::optional<Deduction> FindProvableCell(const BoardShape& shape, const std::vector<int>& shown,
                                          int mineCount, DeductionLimits limits) {
  DeductionEngine engine(shape, mineCount, limits);
  for (int cell = 0; cell < shape.CellCount(); ++cell)
    if (shown[cell] != kClosedCell) engine.Open(cell, shown[cell]);
  const std::vector<Deduction> batch = engine.NextDeductions();
  if (batch.empty()) return std::nullopt;
  // Falling out of this loop means the batch proves only mines.
  for (const Deduction& step : batch)
    if (!step.mine) return step;
  return batch.front();
}

}  // namespace quillmap::logic
