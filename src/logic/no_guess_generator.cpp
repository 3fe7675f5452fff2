#include "logic/no_guess_generator.h"

#include <optional>
#include <utility>

#include "logic/deduction_solver.h"
#include "logic/seeded_random.h"

namespace quillmap::logic {

namespace {

// The start of every island but the first opening's: a cell with the most neighbours, so
// that its zero opens as much as it can.
std::vector<int> ChooseOpenings(const BoardShape& shape, int firstCell, SeededRandom& random) {
  std::vector<int> openings{firstCell};
  std::vector<std::vector<int>> best(shape.IslandCount());
  std::vector<int> bestDegree(shape.IslandCount(), -1);
  for (int cell = 0; cell < shape.CellCount(); ++cell) {
    const int island = shape.IslandOf(cell);
    const int degree = static_cast<int>(shape.Neighbours(cell).size());
    if (degree > bestDegree[island]) {
      bestDegree[island] = degree;
      best[island].clear();
    }
    if (degree == bestDegree[island]) best[island].push_back(cell);
  }
  for (int island = 0; island < shape.IslandCount(); ++island) {
    if (island == shape.IslandOf(firstCell)) continue;
    const std::vector<int>& choices = best[island];
    openings.push_back(choices[random.Below(static_cast<int>(choices.size()))]);
  }
  return openings;
}

class Generator {
 public:
  Generator(const BoardShape& shape, int mineCount, const NoGuessOptions& options,
            SeededRandom& random, NoGuessBoard& board)
      : shape_(shape), mineCount_(mineCount), options_(options), random_(random), board_(board) {
    keptClear_.assign(shape.CellCount(), 0);
    for (int opening : board.openings) {
      keptClear_[opening] = 1;
      for (int other : shape.Neighbours(opening)) keptClear_[other] = 1;
    }
    for (int cell = 0; cell < shape.CellCount(); ++cell)
      if (!keptClear_[cell]) mineable_.push_back(cell);
  }

  int MineableCount() const { return static_cast<int>(mineable_.size()); }

  // Asks the caller once per step; once told to stop, stays stopped without asking again.
  bool Stop() {
    if (!stopped_ && options_.shouldStop && options_.shouldStop()) stopped_ = true;
    return stopped_;
  }
  bool Stopped() const { return stopped_; }
  bool OutOfWork() const { return board_.perturbations >= options_.maxPerturbations; }

  // One try: a scatter, then perturbations until proved or out of budget.
  std::optional<std::vector<char>> Try() {
    ++board_.tries;
    DeductionSolver solver = Fresh(Scatter());
    bool fresh = true;
    const int budget = options_.perturbationsPerTry + shape_.CellCount() / 4;
    for (int moved = 0;; ++moved) {
      if (Stop()) return std::nullopt;
      if (solver.Run()) {
        if (fresh) return solver.Mines();
        ++board_.replays;
        solver = Fresh(solver.Mines());
        fresh = true;
        if (solver.Run()) return solver.Mines();
      }
      if (solver.Contradicted() || moved >= budget || OutOfWork()) return std::nullopt;
      switch (Perturb(solver)) {
        case Move::None:
          return std::nullopt;
        case Move::ClosedMine:
          fresh = false;
          break;
        case Move::ProvedMine:  // Perturb started the solver again on the new layout
          fresh = true;
          break;
      }
    }
  }

 private:
  std::vector<char> Scatter() {
    std::vector<int> pool = mineable_;
    std::vector<char> mines(shape_.CellCount(), 0);
    for (int i = 0; i < mineCount_; ++i) {
      const int pick = i + random_.Below(static_cast<int>(pool.size()) - i);
      std::swap(pool[i], pool[pick]);
      mines[pool[i]] = 1;
    }
    return mines;
  }

  DeductionSolver Fresh(std::vector<char> mines) {
    DeductionSolver solver(shape_, std::move(mines), options_.limits);
    for (int opening : board_.openings) solver.OpenStart(opening);
    return solver;
  }

  enum class Move { None, ClosedMine, ProvedMine };

  // Moves one mine from the edge of the open area to a closed cell away from it (or, when
  // none is left, to another closed cell at the edge). When every mine at the edge is proved
  // already (a strait one cell wide is closed off by the mine in it), a proved mine that still
  // has closed cells behind it moves instead.
  Move Perturb(DeductionSolver& solver) {
    const DeductionEngine& engine = solver.Engine();
    const std::vector<char>& mines = solver.Mines();
    edgeMines_.clear();
    blockingMines_.clear();
    awayCells_.clear();
    edgeCells_.clear();
    for (int cell = 0; cell < shape_.CellCount(); ++cell) {
      bool nextToOpen = false;
      bool nextToClosed = false;
      for (int other : shape_.Neighbours(cell)) {
        nextToOpen = nextToOpen || engine.View(other) == CellView::Open;
        nextToClosed = nextToClosed || engine.View(other) == CellView::Closed;
      }
      if (engine.View(cell) == CellView::Mine) {
        if (nextToOpen && nextToClosed) blockingMines_.push_back(cell);
        continue;
      }
      if (engine.View(cell) != CellView::Closed) continue;
      if (mines[cell]) {
        if (nextToOpen) edgeMines_.push_back(cell);
      } else if (!keptClear_[cell]) {
        (nextToOpen ? edgeCells_ : awayCells_).push_back(cell);
      }
    }
    // Mines pushed away from the open area crowd what is left closed; past half again the
    // board's density, a mine goes back into the open area instead and play starts over.
    int closedMines = 0;
    for (int cell = 0; cell < shape_.CellCount(); ++cell)
      closedMines += engine.View(cell) == CellView::Closed && mines[cell] ? 1 : 0;
    const int closedSafe = static_cast<int>(awayCells_.size() + edgeCells_.size());
    const bool crowded =
        2 * closedMines * shape_.CellCount() > 3 * mineCount_ * (closedMines + closedSafe);
    if (crowded && !edgeMines_.empty()) return MoveIntoOpenArea(solver);
    const std::vector<int>& targets = awayCells_.empty() ? edgeCells_ : awayCells_;
    if (targets.empty()) return Move::None;
    const bool proved = edgeMines_.empty();
    const std::vector<int>& sources = proved ? blockingMines_ : edgeMines_;
    if (sources.empty()) return Move::None;
    const int from = sources[random_.Below(static_cast<int>(sources.size()))];
    const int to = targets[random_.Below(static_cast<int>(targets.size()))];
    ++board_.perturbations;
    if (!proved) {
      solver.MoveMine(from, to);
      return Move::ClosedMine;
    }
    std::vector<char> moved = mines;
    moved[from] = 0;
    moved[to] = 1;
    solver = Fresh(std::move(moved));
    return Move::ProvedMine;
  }

  // An edge mine to an open cell that the starting cells do not need clear.
  Move MoveIntoOpenArea(DeductionSolver& solver) {
    const DeductionEngine& engine = solver.Engine();
    openCells_.clear();
    for (int cell = 0; cell < shape_.CellCount(); ++cell)
      if (engine.View(cell) == CellView::Open && !keptClear_[cell]) openCells_.push_back(cell);
    if (openCells_.empty()) return Move::None;
    std::vector<char> moved = solver.Mines();
    const int from = edgeMines_[random_.Below(static_cast<int>(edgeMines_.size()))];
    const int to = openCells_[random_.Below(static_cast<int>(openCells_.size()))];
    moved[from] = 0;
    moved[to] = 1;
    ++board_.perturbations;
    solver = Fresh(std::move(moved));
    return Move::ProvedMine;
  }

  const BoardShape& shape_;
  int mineCount_;
  const NoGuessOptions& options_;
  SeededRandom& random_;
  NoGuessBoard& board_;
  std::vector<char> keptClear_;  // the openings and their neighbours: never a mine
  std::vector<int> mineable_;
  std::vector<int> edgeMines_;
  std::vector<int> blockingMines_;
  std::vector<int> awayCells_;
  std::vector<int> edgeCells_;
  std::vector<int> openCells_;
  bool stopped_ = false;
};

}  // namespace

NoGuessBoard MakeNoGuessBoard(const BoardShape& shape, int mineCount, int firstCell,
                              std::uint64_t seed, const NoGuessOptions& options) {
  NoGuessBoard board;
  if (firstCell < 0 || firstCell >= shape.CellCount()) {
    board.whyNotMade = "the first opening is not a cell of the board";
    return board;
  }
  if (mineCount < 0) {
    board.whyNotMade = "a negative mine count";
    return board;
  }
  SeededRandom random(seed);
  board.openings = ChooseOpenings(shape, firstCell, random);
  Generator generator(shape, mineCount, options, random, board);
  if (mineCount > generator.MineableCount()) {
    board.whyNotMade = "too many mines to keep the starting cells and their neighbours clear";
    return board;
  }
  for (int attempt = 0; attempt < options.maxTries; ++attempt) {
    if (std::optional<std::vector<char>> mines = generator.Try()) {
      board.made = true;
      board.mines = std::move(*mines);
      return board;
    }
    if (generator.Stopped()) {
      board.whyNotMade = "stopped before a layout was proved";
      return board;
    }
    if (generator.OutOfWork()) break;
  }
  board.whyNotMade = "no layout was proved within the tries and perturbations allowed";
  return board;
}

}  // namespace quillmap::logic
