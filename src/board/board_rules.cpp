/*
 * Runs one board from map text to win or loss. Build lays out the cells, and one of the placement
 * functions then sets the mines and the numbers around them. Each opening first wipes the shared
 * move record, then fills it while changing tile states, so the reference it returns describes
 * only the latest move. The mine list, its marks and the mine count have to agree, because the
 * numbers, the first-opening protection and the win test rest on them. Losing takes two stages,
 * and restoring a snapshot puts the game back in play.
 */
#include "board/board_rules.h"

#include <algorithm>

namespace quillmap {

namespace {

bool IsCellCharacter(char c) { return c == 'o' || c == 'm'; }

// Tiles are keyed by whole-number coordinates held as floats, which is why the code casts them
// back to int before doing neighbour arithmetic.
engine::Vector2 CoordsOf(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

// Calls visit(x, y, character) for every grid position the text covers, top row first.
template <typename Visit>
void ForEachGridCharacter(const std::string& grid, int cols, int rows, Visit&& visit) {
  // The text is read in order while y counts down, so y grows upwards on the board. With 3 columns
  // and 2 rows, character 0 lands on (0, 1) and character 3 on (0, 0).
  std::size_t i = 0;
  for (int y = rows - 1; y >= 0; --y) {
    for (int x = 0; x < cols; ++x) {
      // A text that ends early leaves the remaining positions unvisited, so they get no cell.
      if (i >= grid.size()) continue;
      visit(x, y, grid[i]);
      ++i;
    }
  }
}

}  // namespace

// ---- Building ----

void BoardRules::Build(const std::string& grid, int cols, int rows) {
  cols_ = std::max(cols, 0);
  rows_ = std::max(rows, 0);
  tiles_.Reset(cols_, rows_);
  ForEachGridCharacter(grid, cols_, rows_, [this](int x, int y, char c) {
    // An 'm' only creates a cell here, and no mine is set until one of the placement functions
    // runs.
    if (IsCellCharacter(c)) tiles_.Add(CoordsOf(x, y));
  });
  // The marks are addressed by tile index, so they can be sized only after all the tiles have been
  // added.
  checkedMarks_.Resize(tiles_.Count());
  cascadeMarks_.Resize(tiles_.Count());
  mineMarks_.Resize(tiles_.Count());
  mines_.clear();
  mineCount_ = 0;
  hasSnapshot_ = false;
  // The kept states are listed by tile index and would mean nothing for a new set of cells.
  snapshot_.clear();
  firstOpeningDone_ = false;
  phase_ = BoardPhase::Playing;
  ClearMoveEvents();  // new cells are closed and empty already
}

void BoardRules::ResetCells() {
  for (Tile& tile : tiles_) {
    tile.SetState(ETileState::Lock);
    tile.SetIsMine(false);
    tile.SetAroundMineCount(0);
  }
  mines_.clear();
  mineMarks_.Clear();
  mineCount_ = 0;
  firstOpeningDone_ = false;
  phase_ = BoardPhase::Playing;
}

void BoardRules::Clear() {
  Build("", 0, 0);
}

// Updates the tile, the list and the marks together, but leaves mineCount_ to the caller. The
// index must be a valid cell that is not yet a mine, or the list would hold it twice.
void BoardRules::AddMine(int index) {
  Tile& tile = tiles_[index];
  tile.SetIsMine(true);
  mines_.push_back(tile.Coords());
  mineMarks_.Insert(index);
}

void BoardRules::RemoveMines() {
  for (const engine::Vector2& mine : mines_) {
    if (Tile* tile = tiles_.Find(mine)) tile->SetIsMine(false);
  }
  mines_.clear();
  mineMarks_.Clear();
  mineCount_ = 0;
}

void BoardRules::PlaceFixedMines(const std::string& grid) {
  RemoveMines();
  ForEachGridCharacter(grid, cols_, rows_, [this](int x, int y, char c) {
    if (c != 'm') return;
    // The text has to be laid out like the one given to Build, since a position without a cell is
    // skipped.
    const int index = tiles_.IndexOf(x, y);
    if (index >= 0 && !mineMarks_.Contains(index)) AddMine(index);
  });
  // Every 'm' is a mine whatever the level, so the game counts exactly those: the winning
  // rule (open cells = cells - mines) then holds at every level.
  mineCount_ = static_cast<int>(mines_.size());
  CountMinesAround();
}

int BoardRules::PlaceRandomMines(int wanted, const DrawNumber& draw) {
  RemoveMines();
  // Drawing until a free cell comes up only ends while one is left.
  const int most = std::max(tiles_.Count() - 1, 0);
  // With 10 cells and 20 wanted, the count becomes 9; a board with one cell or none gets 0.
  mineCount_ = std::clamp(wanted, 0, most);
  for (int placed = 0; placed < mineCount_; ++placed) {
    int index = -1;
    do {
      // The row is drawn before the column. Swapping the two draws would give a different board
      // for the same sequence of numbers.
      const int y = draw(0, rows_);
      const int x = draw(0, cols_);
      index = tiles_.IndexOf(x, y);
    } while (index < 0 || mineMarks_.Contains(index));
    AddMine(index);
  }
  CountMinesAround();
  return mineCount_;
}

void BoardRules::PlaceMinesAt(const std::vector<engine::Vector2>& mines) {
  RemoveMines();
  for (const engine::Vector2& coords : mines) {
    const int index = tiles_.IndexOf(coords);
    if (index >= 0 && !mineMarks_.Contains(index)) AddMine(index);
  }
  // Counted from the list rather than the argument, because unknown and repeated coordinates were
  // left out above.
  mineCount_ = static_cast<int>(mines_.size());
  CountMinesAround();
}

// Starts from zero and lets each mine add 1 to its safe neighbours, so a cell touching two mines
// ends at 2. Mines themselves stay at 0. It must run after every change to the mines.
void BoardRules::CountMinesAround() {
  for (Tile& tile : tiles_) tile.SetAroundMineCount(0);
  for (const engine::Vector2& mine : mines_) {
    ForEachNeighbour(static_cast<int>(mine.x), static_cast<int>(mine.y), [this](int index) {
      Tile& neighbour = tiles_[index];
      if (!neighbour.IsMine()) neighbour.SetAroundMineCount(neighbour.AroundMineCount() + 1);
    });
  }
}

// ---- Moves ----

void BoardRules::ClearMoveEvents() {
  events_.outcome = BoardMoveEvents::Outcome::Ignored;
  events_.loss = BoardMoveEvents::Loss::None;
  events_.mineHitAt = {};
  events_.mineMoved = false;
  events_.mineTakenAway = false;
  events_.checked.clear();
  events_.cascadeOpened.clear();
  events_.cascadeOpenedCount = 0;
  events_.openedAround.clear();
  // The marks guard the lists against duplicates, so both have to be emptied together; a leftover
  // mark would keep a cell out of the next move's record.
  checkedMarks_.Clear();
  cascadeMarks_.Clear();
}

BoardMoveEvents& BoardRules::BeginMove() {
  ClearMoveEvents();
  return events_;
}

void BoardRules::MarkChecked(int index) {
  if (checkedMarks_.Insert(index)) events_.checked.push_back(tiles_[index].Coords());
}

void BoardRules::MarkCascadeOpened(int index) {
  if (cascadeMarks_.Insert(index)) events_.cascadeOpened.push_back(tiles_[index].Coords());
}

// Adds the replacement mine before unlisting the clicked cell, because the clicked cell's mark is
// what keeps the draw from choosing it again. On a move mineCount_ stays the same, as one mine
// leaves and one arrives.
void BoardRules::MoveFirstMine(Tile& clicked, const DrawNumber& draw) {
  clicked.SetState(ETileState::Lock);
  clicked.SetIsMine(false);
  const engine::Vector2 clickedCoords = clicked.Coords();
  events_.mineMoved = true;
  if (static_cast<int>(mines_.size()) < tiles_.Count()) {
    // The clicked cell is still listed, so it is never the one picked.
    int picked = -1;
    do {
      picked = draw(0, tiles_.Count());
    } while (mineMarks_.Contains(picked));
    AddMine(picked);
  } else {
    // A fixed-mine map with a mine on every cell: there is nowhere to move it, so it goes
    // (and the count with it, so the game can still be won).
    events_.mineTakenAway = true;
    mineCount_ = std::max(mineCount_ - 1, 0);
  }
  auto listed = std::find(mines_.begin(), mines_.end(), clickedCoords);
  if (listed != mines_.end()) mines_.erase(listed);
  mineMarks_.Erase(tiles_.IndexOf(clickedCoords));
  // The clicked cell is safe now and needs a number of its own, and the cells around both places
  // change too. Open reads that number next to decide whether to cascade.
  CountMinesAround();
}

const BoardMoveEvents& BoardRules::Open(const engine::Vector2& cell, const DrawNumber& draw) {
  BoardMoveEvents& events = BeginMove();
  const int index = tiles_.IndexOf(cell);
  if (index < 0) return events;
  Tile& tile = tiles_[index];
  // Flagged cells are refused along with open ones, so a flag has to be taken off before its cell
  // can be opened.
  if (tile.State() != ETileState::Lock && tile.State() != ETileState::Question) return events;

  if (tile.IsMine()) {
    if (firstOpeningDone_) {
      events.outcome = BoardMoveEvents::Outcome::MineHit;
      events.mineHitAt = cell;
      // A mine opened while an earlier hit is still waiting for its undo makes the loss final.
      if (phase_ == BoardPhase::MineHit) {
        ConfirmLoss(cell);
        events.loss = BoardMoveEvents::Loss::Final;
      } else {
        LoseAt(cell);
        events.loss = BoardMoveEvents::Loss::FirstStage;
      }
      return events;
    }
    firstOpeningDone_ = true;
    MoveFirstMine(tile, draw);
  } else {
    firstOpeningDone_ = true;
  }

  events.outcome = BoardMoveEvents::Outcome::Opened;
  MarkCascadeOpened(index);
  tile.SetState(ETileState::Open);
  ++events.cascadeOpenedCount;
  MarkChecked(index);
  if (tile.AroundMineCount() == 0) Cascade(index);
  return events;
}

// Flags, question marks and mines are recorded as checked but stay as they are. A numbered cell
// opens and ends the walk there, which gives a cascade its numbered border.
bool BoardRules::VisitCascadeCell(int index) {
  Tile& tile = tiles_[index];
  MarkChecked(index);
  if (tile.State() != ETileState::Lock || tile.IsMine()) return false;
  MarkCascadeOpened(index);
  tile.SetState(ETileState::Open);
  ++events_.cascadeOpenedCount;
  return tile.AroundMineCount() == 0;
}

// Visits cells in exactly the order of a recursive walk (a cell, then each unvisited
// neighbour's whole walk in neighbour order), but with a stack of its own: a cascade over a
// board of ten thousand cells would otherwise nest ten thousand calls deep.
void BoardRules::Cascade(int origin) {
  const Tile& start = tiles_[origin];
  cascadeStack_.clear();
  cascadeStack_.push_back({static_cast<int>(start.Coords().x), static_cast<int>(start.Coords().y), 0});
  while (!cascadeStack_.empty()) {
    CascadeFrame& frame = cascadeStack_.back();
    if (frame.next >= 9) {
      cascadeStack_.pop_back();
      continue;
    }
    // The slot advances before any push, so the walk resumes at the following neighbour when this
    // frame is on top again. Slot 5, for example, gives dx = 5 / 3 - 1 = 0 and dy = 5 % 3 - 1 = 1.
    const int slot = frame.next++;
    if (slot == 4) continue;  // dx = dy = 0
    const int x = frame.x + slot / 3 - 1;  // dx outer
    const int y = frame.y + slot % 3 - 1;  // dy inner
    const int index = tiles_.IndexOf(x, y);
    // Checked marks last for the whole move, so a cell is visited once even when several cascades
    // of one OpenAround meet.
    if (index < 0 || checkedMarks_.Contains(index)) continue;
    if (VisitCascadeCell(index)) cascadeStack_.push_back({x, y, 0});  // `frame` is stale now
  }
}

const BoardMoveEvents& BoardRules::OpenAround(const engine::Vector2& cell) {
  BoardMoveEvents& events = BeginMove();
  const int index = tiles_.IndexOf(cell);
  if (index < 0) return events;
  const int x = static_cast<int>(cell.x);
  const int y = static_cast<int>(cell.y);
  int flags = 0;
  ForEachNeighbour(x, y, [this, &flags](int neighbour) {
    if (tiles_[neighbour].State() == ETileState::Flag) ++flags;
  });
  if (flags != tiles_[index].AroundMineCount()) return events;

  events.outcome = BoardMoveEvents::Outcome::Opened;
  // Neighbours are taken in the same order as in the cascade, and the first unflagged mine ends
  // the move. Cells opened before it stay open and stay in the record.
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      if (dx == 0 && dy == 0) continue;
      const int around = tiles_.IndexOf(x + dx, y + dy);
      if (around < 0) continue;
      Tile& neighbour = tiles_[around];
      if (neighbour.State() == ETileState::Flag) continue;
      if (neighbour.IsMine()) {
        events.outcome = BoardMoveEvents::Outcome::MineHit;
        events.mineHitAt = neighbour.Coords();
        if (phase_ == BoardPhase::MineHit) {
          ConfirmLoss(neighbour.Coords());
          events.loss = BoardMoveEvents::Loss::Final;
        } else {
          LoseAt(neighbour.Coords());
          events.loss = BoardMoveEvents::Loss::FirstStage;
        }
        return events;
      }
      neighbour.SetState(ETileState::Open);
      events.openedAround.push_back(neighbour.Coords());
      // Marked before the cascade starts, so that the walk does not come back to its own origin.
      MarkChecked(around);
      if (neighbour.AroundMineCount() == 0) Cascade(around);
    }
  }
  return events;
}

MarkChange BoardRules::CycleMark(const engine::Vector2& cell) {
  MarkChange change{cell, ETileState::Lock, ETileState::Lock};
  Tile* tile = tiles_.Find(cell);
  if (tile == nullptr) return change;
  change.from = tile->State();
  switch (tile->State()) {
    case ETileState::Lock: tile->SetState(ETileState::Flag); break;
    case ETileState::Flag: tile->SetState(ETileState::Question); break;
    case ETileState::Question: tile->SetState(ETileState::Lock); break;
    // Open cells and those showing a loss keep their state, so from equals to and Changed() is
    // false, as it is when there is no cell.
    default: break;
  }
  change.to = tile->State();
  return change;
}

// Does not look at the current state, so the caller must pass a marked cell; an open one would be
// closed as well.
void BoardRules::ClearMark(const engine::Vector2& cell) {
  if (Tile* tile = tiles_.Find(cell)) tile->SetState(ETileState::Lock);
}

void BoardRules::LoseAt(const engine::Vector2& cell) {
  if (Tile* clicked = tiles_.Find(cell)) clicked->SetState(ETileState::GameOverMine);
  hitCell_ = cell;
  phase_ = BoardPhase::MineHit;
  for (Tile& tile : tiles_) {
    // The hit cell already has its own state and must not be overwritten by the pass over the
    // board.
    if (tile.Coords() == cell) continue;
    if (tile.State() == ETileState::Flag && !tile.IsMine()) tile.SetState(ETileState::NotMine);
  }
}

void BoardRules::ConfirmLoss(const engine::Vector2& cell) {
  if (Tile* clicked = tiles_.Find(cell)) clicked->SetState(ETileState::GameOverMine);
  phase_ = BoardPhase::Lost;
  for (Tile& tile : tiles_) {
    if (tile.Coords() == cell) continue;
    const bool flagged = tile.State() == ETileState::Flag;
    // Correctly flagged mines keep their flag. Flags that LoseAt turned into NotMine no longer
    // count as flagged and stay as they are.
    if (tile.IsMine() && !flagged) tile.SetState(ETileState::Mine);
    if (!tile.IsMine() && flagged) tile.SetState(ETileState::NotMine);
  }
}

void BoardRules::Win() {
  phase_ = BoardPhase::Won;
  for (Tile& tile : tiles_) {
    if (tile.IsMine()) tile.SetState(ETileState::Flag);
  }
}

// ---- Undo ----

void BoardRules::TakeSnapshot() {
  snapshot_.clear();
  snapshot_.reserve(static_cast<std::size_t>(tiles_.Count()));
  for (const Tile& tile : tiles_) snapshot_.push_back(tile.State());
  hasSnapshot_ = true;
}

void BoardRules::RestoreSnapshot() {
  // Without a snapshot of matching size the cells stay untouched, yet the phase still returns to
  // Playing.
  if (hasSnapshot_ && static_cast<int>(snapshot_.size()) == tiles_.Count()) {
    for (int i = 0; i < tiles_.Count(); ++i) tiles_[i].SetState(snapshot_[static_cast<std::size_t>(i)]);
  }
  phase_ = BoardPhase::Playing;
}

// ---- Questions ----

std::optional<bool> BoardRules::HintAt(const engine::Vector2& cell) const {
  const Tile* tile = tiles_.Find(cell);
  if (tile == nullptr) return std::nullopt;
  return tile->IsMine();
}

int BoardRules::FlagCount() const {
  return static_cast<int>(std::count_if(tiles_.begin(), tiles_.end(), [](const Tile& tile) {
    return tile.State() == ETileState::Flag;
  }));
}

// Counted afresh on each call, so the win test stays right after an undo or a state set by hand.
int BoardRules::OpenCount() const {
  return static_cast<int>(std::count_if(tiles_.begin(), tiles_.end(), [](const Tile& tile) {
    return tile.State() == ETileState::Open;
  }));
}

}  // namespace quillmap
