/*
 * Counts clicks in two passes: a flood fill from each zero not yet reached, then the safe cells no
 * fill touched.
 */
#include "logic/three_bv.h"

#include "logic/deduction_solver.h"

namespace quillmap::logic {

int ThreeBV(const BoardShape& shape, const std::vector<char>& mines) {
  const std::vector<int> numbers = CountMinesAround(shape, mines);
  std::vector<char> reached(shape.CellCount(), 0);
  std::vector<int> stack;
  int clicks = 0;
  for (int start = 0; start < shape.CellCount(); ++start) {
    // Mines carry 0 in numbers too, so without the first test each would count as an opening.
    if (mines[start] || numbers[start] != 0 || reached[start]) continue;
    ++clicks;  // one opening: every zero joined to this one, and the numbers around them
    reached[start] = 1;
    stack.push_back(start);
    while (!stack.empty()) {
      const int zero = stack.back();
      stack.pop_back();
      for (int other : shape.Neighbours(zero)) {
        if (reached[other]) continue;
        reached[other] = 1;
        if (numbers[other] == 0) stack.push_back(other);
      }
    }
  }
  // With two openings and five numbers left unreached, the result is 2 + 5 = 7.
  for (int cell = 0; cell < shape.CellCount(); ++cell)
    if (!mines[cell] && !reached[cell]) ++clicks;
  return clicks;
}

}  // namespace quillmap::logic
