/*
 * Replays a proof on a Board that starts fully closed, checking each step against the state left
 * by the steps before it and only then applying it. A deduced claim is tested by searching for a
 * mine arrangement with the opposite value: if one fits, the claim was not forced. ArrangeableFor
 * does that search for the named numbers, for a tied group of cells and for the mine count check
 * alike.
 */
#include "logic/proof_checker.h"

#include <algorithm>
#include <set>

namespace quillmap::logic_test {

namespace {

// kMine marks a mine the proof has already claimed; a real mine not yet claimed is still kClosed.
enum : char { kClosed = 0, kOpen = 1, kMine = 2 };

// Gives up to eight neighbours; places off the board or in a hole have a negative index and are
// left out.
std::vector<int> Around(const BoardShape& shape, int cell) {
  std::vector<int> cells;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      if (dx == 0 && dy == 0) continue;
      const int other = shape.CellAt(shape.X(cell) + dx, shape.Y(cell) + dy);
      if (other >= 0) cells.push_back(other);
    }
  return cells;
}

// The numbers are filled in for the whole board at the start, so the checks must look at state
// first and read a number only where the cell is open.
struct Board {
  const BoardShape& shape;
  std::vector<std::vector<int>> around;
  std::vector<int> number;
  std::vector<char> state;
  int totalMines = 0;

  bool IsNumberWithClosed(int cell) const {
    if (state[cell] != kOpen) return false;
    for (int other : around[cell])
      if (state[other] == kClosed) return true;
    return false;
  }
  // A 2 with one marked neighbour still wants 1. This cannot go below zero, because CheckProof
  // refuses false claims before they are marked.
  int MinesLeftAround(int cell) const {
    int left = number[cell];
    for (int other : around[cell]) left -= state[other] == kMine ? 1 : 0;
    return left;
  }
  int MarkedMines() const {
    return static_cast<int>(std::count(state.begin(), state.end(), kMine));
  }
};

// The closed cells tied to `start` through numbers they share, in breadth-first order.
std::vector<int> TiedCells(const Board& board, int start) {
  std::vector<int> cells{start};
  std::set<int> seen{start};
  // The list is both queue and result and grows during the loop, hence the index. The start stays
  // at cells[0], the cell whose value ArrangeableFor fixes.
  for (std::size_t next = 0; next < cells.size(); ++next) {
    for (int number : board.around[cells[next]]) {
      if (!board.IsNumberWithClosed(number)) continue;
      for (int other : board.around[number]) {
        if (board.state[other] != kClosed || seen.count(other)) continue;
        seen.insert(other);
        cells.push_back(other);
      }
    }
  }
  return cells;
}

// Is there an arrangement of mines over `cells` (with cells[0] fixed to `firstIsMine`) that
// every number around them accepts, holding exactly `mineTotal` mines (any number when -1)?
// Only the given numbers are asked.
bool ArrangeableFor(const Board& board, const std::vector<int>& cells,
                    const std::vector<int>& numbers, bool firstIsMine, int mineTotal) {
  // -1 is undecided, 0 safe and 1 a mine, indexed by board cell.
  std::vector<int> placed(board.shape.CellCount(), -1);
  auto acceptable = [&]() {
    for (int number : numbers) {
      int mines = 0;
      int undecided = 0;
      for (int other : board.around[number]) {
        if (board.state[other] != kClosed) continue;
        if (placed[other] < 0) {
          ++undecided;
        } else {
          mines += placed[other];
        }
      }
      const int wanted = board.MinesLeftAround(number);
      // Too many mines, or too few even if every undecided cell were one: wanting 2 with none
      // placed and one undecided fails, as 0 + 1 < 2. Once nothing is undecided the two tests
      // together demand equality, so `cells` must cover every closed cell around `numbers`.
      if (mines > wanted || mines + undecided < wanted) return false;
    }
    return true;
  };
  auto search = [&](auto&& self, std::size_t at, int mines) -> bool {
    // Gives up early when the total is already passed or out of reach: with 4 cells and a total of
    // 3, no mines after two cells leaves at most 2.
    if (mineTotal >= 0 &&
        (mines > mineTotal || mines + static_cast<int>(cells.size() - at) < mineTotal))
      return false;
    if (!acceptable()) return false;
    if (at == cells.size()) return mineTotal < 0 || mines == mineTotal;
    for (int value : {0, 1}) {
      if (at == 0 && value != (firstIsMine ? 1 : 0)) continue;
      placed[cells[at]] = value;
      if (self(self, at + 1, mines + value)) return true;
    }
    // Back to undecided before returning, or the caller's next value would be judged with this
    // stale one still in place.
    placed[cells[at]] = -1;
    return false;
  };
  return search(search, 0, 0);
}

bool Arrangeable(const Board& board, const std::vector<int>& cells, bool firstIsMine,
                 int mineTotal) {
  std::vector<int> numbers;
  for (int cell : cells)
    for (int number : board.around[cell])
      if (board.IsNumberWithClosed(number) &&
          std::find(numbers.begin(), numbers.end(), number) == numbers.end())
        numbers.push_back(number);
  return ArrangeableFor(board, cells, numbers, firstIsMine, mineTotal);
}

// A single-cell or pair step names the numbers it read: they alone must force the claim, since
// they are what the player is shown as the reason.
std::string CheckNamedNumbers(const Board& board, const Deduction& step) {
  std::vector<int> numbers;
  for (int number : {step.firstNumber, step.secondNumber})
    if (number >= 0) numbers.push_back(number);
  const std::size_t wanted = step.rule == ProofRule::Pair ? 2 : 1;
  if (numbers.size() != wanted) return "names the wrong count of numbers";
  // The claimed cell goes first because ArrangeableFor fixes the value of cells[0].
  std::vector<int> cells{step.cell};
  for (int number : numbers) {
    if (number >= board.shape.CellCount() || board.state[number] != kOpen)
      return "names a cell that is not an open number";
    for (int other : board.around[number])
      if (board.state[other] == kClosed &&
          std::find(cells.begin(), cells.end(), other) == cells.end())
        cells.push_back(other);
  }
  // One touching number is enough, even for a pair. In a 1-2-1, the left 1 and the 2 prove the
  // right-hand cell a mine, though only the 2 touches it.
  if (std::find(board.around[numbers[0]].begin(), board.around[numbers[0]].end(), step.cell) ==
          board.around[numbers[0]].end() &&
      (numbers.size() < 2 ||
       std::find(board.around[numbers[1]].begin(), board.around[numbers[1]].end(), step.cell) ==
           board.around[numbers[1]].end()))
    return "names numbers the cell does not touch";
  // In that 1-2-1, a safe right-hand cell would put both mines of the 2 beside the left 1, so no
  // arrangement is found and the claim stands.
  if (ArrangeableFor(board, cells, numbers, !step.mine, -1))
    return "not forced by the numbers it names";
  return "";
}

bool TiedToNumber(const Board& board, int cell) {
  return std::any_of(board.around[cell].begin(), board.around[cell].end(),
                     [&](int number) { return board.IsNumberWithClosed(number); });
}

// Can the whole board take the opposite of the claim, counting the mines left?
bool OppositeFitsMineCount(const Board& board, int cell, bool claimedMine) {
  // Groups share no open number, so their mine counts vary independently and can be added in any
  // combination. Whatever the groups leave over has to fit in the interior cells.
  const int left = board.totalMines - board.MarkedMines();
  std::vector<char> grouped(board.shape.CellCount(), 0);
  std::set<int> totals;  // mines the groups seen so far can hold together
  int interior = 0;      // closed cells next to no number, the claimed cell left out
  int fixedMines = 0;    // the claimed cell's opposite, when it is an interior cell
  if (TiedToNumber(board, cell)) {
    const std::vector<int> cells = TiedCells(board, cell);
    for (int member : cells) grouped[member] = 1;
    for (int k = 0; k <= static_cast<int>(cells.size()); ++k)
      if (Arrangeable(board, cells, !claimedMine, k)) totals.insert(k);
  } else {
    grouped[cell] = 1;
    totals.insert(0);
    // A cell claimed safe is tried as a mine and takes one from the count; a cell claimed a mine
    // is tried as safe and takes none.
    fixedMines = claimedMine ? 0 : 1;
  }
  for (int start = 0; start < board.shape.CellCount(); ++start) {
    if (board.state[start] != kClosed || grouped[start]) continue;
    if (!TiedToNumber(board, start)) {
      grouped[start] = 1;
      ++interior;
      continue;
    }
    const std::vector<int> cells = TiedCells(board, start);
    for (int member : cells) grouped[member] = 1;
    std::set<int> counts;
    // No claim is made about this group, so its first cell may take either value.
    for (int k = 0; k <= static_cast<int>(cells.size()); ++k)
      if (Arrangeable(board, cells, false, k) || Arrangeable(board, cells, true, k))
        counts.insert(k);
    std::set<int> next;
    // Every sum of an earlier total and a count of this group: {1, 2} with {0, 1} gives {1, 2, 3}.
    for (int a : totals)
      for (int b : counts) next.insert(a + b);
    totals = std::move(next);
  }
  for (int total : totals) {
    // Interior cells can hold any number of mines from 0 to `interior`. In the strip "@oo*o" with
    // cell 3 marked, cell 4 tried as a mine gives 0 - 0 - 1 = -1, so it must be safe.
    const int rest = left - total - fixedMines;
    if (rest >= 0 && rest <= interior) return true;
  }
  return false;
}

}  // namespace

std::string CheckProof(const BoardShape& shape, const std::vector<char>& mines,
                       const std::vector<int>& openings, const std::vector<Deduction>& proof) {
  Board board{shape, {}, {}, std::vector<char>(shape.CellCount(), kClosed), 0};
  for (int cell = 0; cell < shape.CellCount(); ++cell) {
    board.around.push_back(Around(shape, cell));
    int count = 0;
    for (int other : board.around.back()) count += mines[other] ? 1 : 0;
    board.number.push_back(mines[cell] ? 0 : count);
    board.totalMines += mines[cell] ? 1 : 0;
  }
  for (std::size_t i = 0; i < proof.size(); ++i) {
    const Deduction& step = proof[i];
    const std::string where = "step " + std::to_string(i) + " (cell " + std::to_string(step.cell) +
                              ", " + ProofRuleName(step.rule) + "): ";
    if (step.cell < 0 || step.cell >= shape.CellCount()) return where + "no such cell";
    if (board.state[step.cell] != kClosed) return where + "the cell is not closed";
    // Refusing false claims here keeps every mark true, which the later counts of remaining mines
    // rely on.
    if (step.mine != static_cast<bool>(mines[step.cell])) return where + "the claim is false";
    if (step.rule == ProofRule::Opening) {
      if (std::find(openings.begin(), openings.end(), step.cell) == openings.end())
        return where + "not a starting cell";
    } else if (step.rule == ProofRule::Cascade) {
      // The zero must have been opened by an earlier step, so the order of a cascade matters.
      bool nextToZero = false;
      for (int other : board.around[step.cell])
        nextToZero = nextToZero || (board.state[other] == kOpen && board.number[other] == 0);
      if (!nextToZero) return where + "no open zero beside it";
    } else {
      if (step.rule == ProofRule::SingleCell || step.rule == ProofRule::Pair) {
        const std::string named = CheckNamedNumbers(board, step);
        if (!named.empty()) return where + named;
      }
      const bool tied = TiedToNumber(board, step.cell);
      // A cell that touches no open number can never be forced by numbers alone, so it counts as
      // having a counterexample without a search.
      const bool localCounterexample =
          !tied || Arrangeable(board, TiedCells(board, step.cell), !step.mine, -1);
      if (localCounterexample) {
        if (step.rule != ProofRule::GlobalCount) return where + "not forced by the numbers";
        if (OppositeFitsMineCount(board, step.cell, step.mine))
          return where + "not forced by the numbers and the mine count";
      }
    }
    board.state[step.cell] = step.mine ? kMine : kOpen;
  }
  // Reached only when every step has passed. Unmarked mines are accepted; a safe cell still closed
  // is not.
  for (int cell = 0; cell < shape.CellCount(); ++cell)
    if (!mines[cell] && board.state[cell] != kOpen)
      return "the proof leaves safe cell " + std::to_string(cell) + " closed";
  return "";
}

}  // namespace quillmap::logic_test
