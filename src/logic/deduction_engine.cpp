/*
 * Keeps the player's view of the board as per-cell counts and draws proofs from it in batches.
 * Open, MarkMine and SetNumber update the counts and queue the open numbers they affect;
 * NextDeductions runs its passes in turn and stops at the first that proposes something. The
 * passes leave the view as it is, so the caller must feed each batch back through Open or
 * MarkMine. The single-cell and pair passes empty their queues, and a number returns to them only
 * after a change on or next to it.
 */
#include "logic/deduction_engine.h"

#include <algorithm>
#include <cstdlib>

namespace quillmap::logic {

const char* ProofRuleName(ProofRule rule) {
  switch (rule) {
    case ProofRule::Opening:
      return "opening";
    case ProofRule::Cascade:
      return "cascade";
    case ProofRule::SingleCell:
      return "single cell";
    case ProofRule::Pair:
      return "pair";
    case ProofRule::FrontierSearch:
      return "frontier search";
    case ProofRule::GlobalCount:
      return "global count";
  }
  return "?";
}

// A group of closed cells and the numbers that bound them; every closed neighbour of each of
// those numbers is one of the cells. After a search, how many arrangements hold k mines and,
// for each cell, how many of those put a mine on it.
struct DeductionEngine::Group {
  std::vector<int> cells;
  std::vector<int> numbers;
  bool searched = false;
  // Whole numbers kept as doubles; the node limit keeps them small enough to be exact, so the
  // passes may compare them with ==.
  std::vector<double> arrangements;               // by mine count
  std::vector<std::vector<double>> minesPerCell;  // [mine count][cell of the group]

  int Size() const { return static_cast<int>(cells.size()); }
  int FewestMines() const {
    // Without a finished search the group is given its widest range, 0 to Size(), so the global
    // count cannot conclude too much from it.
    if (!searched) return 0;
    for (int k = 0; k < static_cast<int>(arrangements.size()); ++k)
      if (arrangements[k] > 0) return k;
    return 0;
  }
  int MostMines() const {
    if (!searched) return Size();
    for (int k = static_cast<int>(arrangements.size()) - 1; k >= 0; --k)
      if (arrangements[k] > 0) return k;
    return 0;
  }
};

// The shape is kept by address, so it must outlive the engine.
DeductionEngine::DeductionEngine(const BoardShape& shape, int mineCount, DeductionLimits limits)
    : shape_(&shape), limits_(limits), mineCount_(mineCount), closedCount_(shape.CellCount()) {
  const int count = shape.CellCount();
  view_.assign(count, CellView::Closed);
  number_.assign(count, 0);
  closedAround_.resize(count);
  // Every cell starts closed, so the count of closed neighbours is the count of neighbours, at
  // most 8.
  for (int cell = 0; cell < count; ++cell)
    closedAround_[cell] = static_cast<std::int8_t>(shape.Neighbours(cell).size());
  minesAround_.assign(count, 0);
  inSingleQueue_.assign(count, 0);
  inPairQueue_.assign(count, 0);
  proposed_.assign(count, 0);
}

void DeductionEngine::Touch(int cell) {
  // Only open cells carry a number to reason from. The two flags keep a number from being queued
  // twice, and the queues are separate because the pair pass may wait through several batches
  // while the single-cell pass still finds something.
  if (view_[cell] != CellView::Open) return;
  if (!inSingleQueue_[cell]) {
    inSingleQueue_[cell] = 1;
    singleQueue_.push_back(cell);
  }
  if (!inPairQueue_[cell]) {
    inPairQueue_[cell] = 1;
    pairQueue_.push_back(cell);
  }
}

void DeductionEngine::TouchAround(int cell) {
  for (int other : shape_->Neighbours(cell)) Touch(other);
}

void DeductionEngine::Open(int cell, int number) {
  // A cell leaves the closed state once: opening it again, or opening one marked as a mine,
  // changes nothing and keeps the counts right.
  if (view_[cell] != CellView::Closed) return;
  view_[cell] = CellView::Open;
  number_[cell] = static_cast<std::int8_t>(number);
  --closedCount_;
  for (int other : shape_->Neighbours(cell)) --closedAround_[other];
  // Touch skips cells that are not open, so view_ has to be set before this call.
  Touch(cell);
  TouchAround(cell);
}

void DeductionEngine::MarkMine(int cell) {
  if (view_[cell] != CellView::Closed) return;
  view_[cell] = CellView::Mine;
  --closedCount_;
  ++provedMines_;
  for (int other : shape_->Neighbours(cell)) {
    // Both counts move together, so a number's missing mines fall along with its closed cells: a 3
    // with three closed cells around it becomes 2 missing among 2 closed.
    --closedAround_[other];
    ++minesAround_[other];
  }
  TouchAround(cell);
}

void DeductionEngine::SetNumber(int cell, int number) {
  // The proved mines around the cell stay counted; Missing subtracts them from the new number.
  number_[cell] = static_cast<std::int8_t>(number);
  Touch(cell);
}

void DeductionEngine::Propose(int cell, bool mine, ProofRule rule, std::vector<Deduction>& out,
                              int firstNumber, int secondNumber) {
  // The first proof of a cell in a batch wins; later ones, even with another rule or verdict, are
  // dropped. This is what keeps the batch free of duplicates when several numbers prove the same
  // cell.
  if (proposed_[cell] || view_[cell] != CellView::Closed) return;
  proposed_[cell] = 1;
  proposedCells_.push_back(cell);
  out.push_back({cell, mine, rule, firstNumber, secondNumber});
}

std::vector<Deduction> DeductionEngine::NextDeductions() {
  std::vector<Deduction> out;
  SingleCellPass(out);
  // A later pass runs only when the earlier ones prove nothing, so its queue keeps collecting
  // numbers until then.
  if (out.empty()) PairPass(out);
  if (out.empty()) SearchPass(out);
  // Clears just the flags that were set, which costs the size of the batch and not of the board.
  for (int cell : proposedCells_) proposed_[cell] = 0;
  proposedCells_.clear();
  return out;
}

void DeductionEngine::SingleCellPass(std::vector<Deduction>& out) {
  std::vector<int> queue;
  queue.swap(singleQueue_);
  for (int cell : queue) {
    inSingleQueue_[cell] = 0;
    // A number may have lost its last closed neighbour since it was queued; it has nothing left to
    // prove.
    if (!IsActive(cell)) continue;
    const int missing = Missing(cell);
    const bool allSafe = missing == 0;
    // An active number has at least one closed cell, so this and allSafe cannot both hold and
    // allMines alone gives the verdict. For example, a 2 with one proved mine and one closed cell
    // misses 1 of 1, so that cell is a mine.
    const bool allMines = missing == closedAround_[cell];
    if (!allSafe && !allMines) continue;
    for (int other : shape_->Neighbours(cell))
      if (view_[other] == CellView::Closed)
        Propose(other, allMines, ProofRule::SingleCell, out, cell);
  }
}

void DeductionEngine::PairPass(std::vector<Deduction>& out) {
  std::vector<int> queue;
  queue.swap(pairQueue_);
  // Eight places are enough, as a cell has at most eight neighbours.
  int onlyA[8];
  int onlyB[8];
  for (int a : queue) {
    inPairQueue_[a] = 0;
    if (!IsActive(a)) continue;
    const int ax = shape_->X(a);
    const int ay = shape_->Y(a);
    // Numbers more than two columns or rows apart have no neighbour in common, so this square
    // holds every useful partner.
    for (int dx = -2; dx <= 2; ++dx) {
      for (int dy = -2; dy <= 2; ++dy) {
        const int b = shape_->CellAt(ax + dx, ay + dy);
        if (b < 0 || b == a || !IsActive(b)) continue;
        // Split the closed cells of a and b into a-only, shared and b-only.
        int countA = 0;
        int countB = 0;
        int shared = 0;
        for (int cell : shape_->Neighbours(a)) {
          if (view_[cell] != CellView::Closed) continue;
          const bool nextToB = std::abs(shape_->X(cell) - shape_->X(b)) <= 1 &&
                               std::abs(shape_->Y(cell) - shape_->Y(b)) <= 1;
          if (nextToB) {
            ++shared;
          } else {
            onlyA[countA++] = cell;
          }
        }
        // With no shared cell the two numbers say nothing about each other.
        if (shared == 0) continue;
        for (int cell : shape_->Neighbours(b)) {
          if (view_[cell] != CellView::Closed) continue;
          const bool nextToA =
              std::abs(shape_->X(cell) - ax) <= 1 && std::abs(shape_->Y(cell) - ay) <= 1;
          if (!nextToA) onlyB[countB++] = cell;
        }
        const int missingA = Missing(a);
        const int missingB = Missing(b);
        // The shared cells must hold at least what a number cannot fit in its own cells, and at
        // most what both numbers still miss. Say a misses 1 and has only 2 shared cells, while b
        // misses 2 and has those and one more: least is max(0, 1 - 0, 2 - 1) = 1 and most is
        // min(2, 1, 2) = 1, so b's own cell must take 2 - 1 = 1 mine.
        const int leastShared = std::max({0, missingA - countA, missingB - countB});
        const int mostShared = std::min({shared, missingA, missingB});
        if (leastShared > mostShared) continue;  // contradictory view; prove nothing from it
        // Missing less leastShared is the most mines a's own cells can hold, so zero clears them.
        // Missing less mostShared is the fewest, so when it equals their count they are all mines.
        // The same two tests follow for b.
        if (countA > 0 && missingA - leastShared == 0)
          for (int i = 0; i < countA; ++i) Propose(onlyA[i], false, ProofRule::Pair, out, a, b);
        if (countA > 0 && missingA - mostShared == countA)
          for (int i = 0; i < countA; ++i) Propose(onlyA[i], true, ProofRule::Pair, out, a, b);
        if (countB > 0 && missingB - leastShared == 0)
          for (int i = 0; i < countB; ++i) Propose(onlyB[i], false, ProofRule::Pair, out, a, b);
        if (countB > 0 && missingB - mostShared == countB)
          for (int i = 0; i < countB; ++i) Propose(onlyB[i], true, ProofRule::Pair, out, a, b);
      }
    }
  }
}

// Walks from number to closed cell to number, so two numbers sharing a closed cell end in the same
// group. Each closed cell next to an open number lands in exactly one group, which lets
// GlobalCountPass add up group sizes and mine ranges without counting a cell twice.
std::vector<DeductionEngine::Group> DeductionEngine::FrontierGroups() const {
  std::vector<Group> groups;
  std::vector<char> seenNumber(view_.size(), 0);
  std::vector<char> seenCell(view_.size(), 0);
  std::vector<int> pending;
  for (int start = 0; start < shape_->CellCount(); ++start) {
    if (seenNumber[start] || !IsActive(start)) continue;
    Group group;
    seenNumber[start] = 1;
    pending.push_back(start);
    // Breadth first, so that the search meets each number soon after its cells.
    for (std::size_t next = 0; next < pending.size(); ++next) {
      const int number = pending[next];
      group.numbers.push_back(number);
      for (int cell : shape_->Neighbours(number)) {
        if (view_[cell] != CellView::Closed || seenCell[cell]) continue;
        seenCell[cell] = 1;
        group.cells.push_back(cell);
        for (int other : shape_->Neighbours(cell)) {
          if (seenNumber[other] || !IsActive(other)) continue;
          seenNumber[other] = 1;
          pending.push_back(other);
        }
      }
    }
    pending.clear();
    groups.push_back(std::move(group));
  }
  return groups;
}

// Decides the group's cells one by one, safe first and then mine, and cuts a branch as soon as a
// number can no longer be met. Returns false when the node limit runs out; the tables are then
// only partly filled, and searched stays false so that they are not read.
bool DeductionEngine::Enumerate(Group& group) {
  const int size = group.Size();
  auto local = [&group](int cell) {
    const auto it = std::find(group.cells.begin(), group.cells.end(), cell);
    return it == group.cells.end() ? -1 : static_cast<int>(it - group.cells.begin());
  };
  struct Bound {
    int missing;
    int mines = 0;
    int open;  // cells of the bound not yet decided
  };
  std::vector<Bound> bounds;
  std::vector<std::vector<int>> boundsOfCell(size);
  for (int number : group.numbers) {
    Bound bound{Missing(number), 0, 0};
    const int index = static_cast<int>(bounds.size());
    bool inside = true;
    std::vector<int> members;
    for (int cell : shape_->Neighbours(number)) {
      if (view_[cell] != CellView::Closed) continue;
      const int at = local(cell);
      if (at < 0) {
        inside = false;
        break;
      }
      members.push_back(at);
    }
    if (!inside) continue;  // leaving a bound out only allows more arrangements
    bound.open = static_cast<int>(members.size());
    bounds.push_back(bound);
    for (int at : members) boundsOfCell[at].push_back(index);
  }

  group.arrangements.assign(size + 1, 0.0);
  group.minesPerCell.assign(size + 1, std::vector<double>(size, 0.0));
  std::vector<char> mine(size, 0);
  long nodes = 0;
  bool finished = true;

  // Updates every bound of the cell even after one fails, because unplace reverses all of them. A
  // bound fails with too many mines or too few undecided cells: missing 2 with no mine placed and
  // one cell open gives 0 + 1 < 2.
  auto place = [&](int at, int value) {
    bool fits = true;
    for (int index : boundsOfCell[at]) {
      Bound& bound = bounds[index];
      bound.mines += value;
      --bound.open;
      if (bound.mines > bound.missing || bound.mines + bound.open < bound.missing) fits = false;
    }
    return fits;
  };
  auto unplace = [&](int at, int value) {
    for (int index : boundsOfCell[at]) {
      bounds[index].mines -= value;
      ++bounds[index].open;
    }
  };
  auto search = [&](auto&& self, int at, int mines) -> void {
    if (!finished) return;
    if (++nodes > limits_.searchNodes) {
      finished = false;
      return;
    }
    // Every bound is met exactly here: once its last cell is decided, open is 0 and place accepts
    // only mines == missing.
    if (at == size) {
      group.arrangements[mines] += 1;
      for (int i = 0; i < size; ++i)
        if (mine[i]) group.minesPerCell[mines][i] += 1;
      return;
    }
    for (int value = 0; value <= 1; ++value) {
      if (place(at, value)) {
        mine[at] = static_cast<char>(value);
        self(self, at + 1, mines + value);
      }
      // Runs whether or not the value fitted, since place has changed the bounds either way.
      unplace(at, value);
    }
    mine[at] = 0;
  };
  search(search, 0, 0);
  group.searched = finished;
  return finished;
}

void DeductionEngine::SearchPass(std::vector<Deduction>& out) {
  std::vector<Group> groups = FrontierGroups();
  for (Group& group : groups) {
    // A group that is small enough but runs out of nodes also falls through to the part-by-part
    // search below.
    if (group.Size() <= limits_.searchCells && Enumerate(group)) {
      for (int i = 0; i < group.Size(); ++i) {
        double arrangements = 0;
        double withMine = 0;
        for (int k = 0; k <= group.Size(); ++k) {
          arrangements += group.arrangements[k];
          withMine += group.minesPerCell[k][i];
        }
        // No arrangement fits, so the view contradicts itself; without this check both tests below
        // would pass at 0.
        if (arrangements == 0) continue;
        if (withMine == 0) Propose(group.cells[i], false, ProofRule::FrontierSearch, out);
        if (withMine == arrangements) Propose(group.cells[i], true, ProofRule::FrontierSearch, out);
      }
      continue;
    }
    // Too large to search whole: search the neighbourhood of each number instead. What every
    // arrangement of a part agrees on holds for the whole.
    for (int centre : group.numbers) {
      // A part leaves out the numbers beyond its square, which can only allow extra arrangements.
      // Its results go straight to Propose and are not stored in the group, which stays unsearched
      // for the global count.
      Group part;
      for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 2; ++dy) {
          const int number = shape_->CellAt(shape_->X(centre) + dx, shape_->Y(centre) + dy);
          if (number < 0 || !IsActive(number)) continue;
          part.numbers.push_back(number);
          for (int cell : shape_->Neighbours(number)) {
            if (view_[cell] == CellView::Closed &&
                std::find(part.cells.begin(), part.cells.end(), cell) == part.cells.end())
              part.cells.push_back(cell);
          }
        }
      }
      if (part.Size() > limits_.searchCells || !Enumerate(part)) continue;
      for (int i = 0; i < part.Size(); ++i) {
        double arrangements = 0;
        double withMine = 0;
        for (int k = 0; k <= part.Size(); ++k) {
          arrangements += part.arrangements[k];
          withMine += part.minesPerCell[k][i];
        }
        if (arrangements == 0) continue;
        if (withMine == 0) Propose(part.cells[i], false, ProofRule::FrontierSearch, out);
        if (withMine == arrangements) Propose(part.cells[i], true, ProofRule::FrontierSearch, out);
      }
    }
  }
  if (out.empty()) GlobalCountPass(groups, out);
}

void DeductionEngine::GlobalCountPass(std::vector<Group>& groups, std::vector<Deduction>& out) {
  // Proved mines are no longer closed cells, so what is left must lie in the groups and the
  // interior.
  const int left = mineCount_ - provedMines_;
  int frontierCells = 0;
  int fewest = 0;
  int most = 0;
  for (const Group& group : groups) {
    frontierCells += group.Size();
    fewest += group.FewestMines();
    most += group.MostMines();
  }
  // The interior is the closed cells with no open number beside them; nothing but the total mine
  // count limits them.
  const int interior = closedCount_ - frontierCells;

  // A group may hold k mines only when the other groups and the interior can take the rest.
  for (Group& group : groups) {
    if (!group.searched) continue;
    // The totals include this group, so taking its own share out gives the range of all the
    // others.
    const int othersFewest = fewest - group.FewestMines();
    const int othersMost = most - group.MostMines();
    std::vector<char> possible(group.Size() + 1, 0);
    bool any = false;
    for (int k = 0; k <= group.Size(); ++k) {
      if (group.arrangements[k] == 0) continue;
      // With 3 mines left, no other groups and an interior of 1, k = 1 is ruled out because 1 + 0
      // + 1 < 3, and k = 4 because it exceeds 3.
      if (k + othersFewest > left || k + othersMost + interior < left) continue;
      possible[k] = 1;
      any = true;
    }
    // With no possible count, both flags below would stay true for every cell and prove nonsense.
    if (!any) continue;
    for (int i = 0; i < group.Size(); ++i) {
      bool alwaysSafe = true;
      bool alwaysMine = true;
      for (int k = 0; k <= group.Size(); ++k) {
        if (!possible[k]) continue;
        // A cell is proved only if it has the same content in every arrangement of every count
        // still possible; counts ruled out above have no say.
        if (group.minesPerCell[k][i] != 0) alwaysSafe = false;
        if (group.minesPerCell[k][i] != group.arrangements[k]) alwaysMine = false;
      }
      if (alwaysSafe) Propose(group.cells[i], false, ProofRule::GlobalCount, out);
      if (alwaysMine) Propose(group.cells[i], true, ProofRule::GlobalCount, out);
    }
  }

  if (interior == 0) return;
  // The interior holds whatever the groups leave; when only one total is possible for the
  // groups, it is all mines or all safe.
  const int fewestTotal = std::max(fewest, left - interior);
  const int mostTotal = std::min(most, left);
  if (fewestTotal > mostTotal) return;
  // If the groups must take all that is left, the interior is safe: fewest 2, most 4, left 2 and
  // interior 5 give a total of exactly 2. If even their most leaves a mine for each interior cell,
  // it is all mines: fewest 1, most 4, left 6 and interior 2 give 4 = 6 - 2. With a non-empty
  // interior both cannot hold, so interiorMines can serve as the verdict.
  const bool interiorSafe = fewestTotal == left;
  const bool interiorMines = mostTotal == left - interior;
  if (!interiorSafe && !interiorMines) return;
  std::vector<char> inGroup(view_.size(), 0);
  for (const Group& group : groups)
    for (int cell : group.cells) inGroup[cell] = 1;
  for (int cell = 0; cell < shape_->CellCount(); ++cell) {
    if (view_[cell] == CellView::Closed && !inGroup[cell])
      Propose(cell, interiorMines, ProofRule::GlobalCount, out);
  }
}

}  // namespace quillmap::logic
