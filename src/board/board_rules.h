#pragma once
// The rules of one board, with nothing of the screen in them: the cells and their mines, the
// protected first opening, openings and their cascade, opening around a number, the mark
// cycle, the two-stage loss, the one-level undo, the hint's answer, the win and the counters.
//
// A move changes the state and says what happened (BoardMoveEvents): the board screen turns
// that into effects, sounds, replay records and redraws, and a replay or a test steps the same
// model directly. Random mines come from a draw function handed in, so that the same seed
// gives the same board wherever the model runs.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/e_tile_state.h"
#include "board/tile.h"
#include "board/tile_dict.h"
#include "engine/vector2.h"

namespace quillmap {

// A whole number in [min, maxExclusive).
using DrawNumber = std::function<int(int min, int maxExclusive)>;

enum class BoardPhase {
  Playing,  // moves are taken
  MineHit,  // a mine was opened; the move can still be undone
  Lost,     // the loss was accepted: every mine shows
  Won,      // every safe cell is open
};

// What one move did. The lists belong to the move and are replaced by the next one.
struct BoardMoveEvents {
  enum class Outcome {
    Ignored,  // nothing to do on that cell (no cell, a mark, a number with the wrong flags)
    Opened,   // cells opened (possibly none, when opening around a number)
    MineHit,  // a mine was opened: see loss
  };
  enum class Loss { None, FirstStage, Final };

  Outcome outcome = Outcome::Ignored;
  Loss loss = Loss::None;
  engine::Vector2 mineHitAt;
  // The first opening was on a mine, which moved to another cell (or went, when there was
  // no free cell: mineTakenAway).
  bool mineMoved = false;
  bool mineTakenAway = false;
  // Every cell the opening looked at, in the order of the walk (a cell, then each unvisited
  // neighbour's whole walk, dx outer and dy inner).
  std::vector<engine::Vector2> checked;
  // The cells opened by the tap and its cascades, in order: each gets an opening effect.
  std::vector<engine::Vector2> cascadeOpened;
  int cascadeOpenedCount = 0;
  // The neighbours opened around a number (before their own cascades), in order.
  std::vector<engine::Vector2> openedAround;
};

// One step of the mark cycle: Lock -> Flag -> Question -> Lock.
struct MarkChange {
  engine::Vector2 cell;
  ETileState from = ETileState::Lock;
  ETileState to = ETileState::Lock;
  bool Changed() const { return from != to; }
};

class BoardRules {
 public:
  // ---- Building ----
  // Lays out the cells of a map text: rows top first, 'o' and 'm' hold a cell ('m' a fixed
  // mine), anything else none. The text may be shorter than cols x rows.
  void Build(const std::string& grid, int cols, int rows);
  // Every cell closed and empty again, the same cells (the last move's record stays until
  // the next move).
  void ResetCells();
  // No cells at all.
  void Clear();
  // Each placement replaces the mines there were.
  // The mines of a fixed-mine map: exactly its 'm' cells.
  void PlaceFixedMines(const std::string& grid);
  // wanted mines on random distinct cells (at most one fewer than the cells, so a cell stays
  // free for the protected first opening). The number placed.
  int PlaceRandomMines(int wanted, const DrawNumber& draw);
  // The mines of a recording, which must be distinct cells of this board.
  void PlaceMinesAt(const std::vector<engine::Vector2>& mines);

  // ---- Moves ----
  // Opens a closed cell (or one with a question mark). The first opening of a game is
  // protected: a mine under it moves to a random free cell first.
  const BoardMoveEvents& Open(const engine::Vector2& cell, const DrawNumber& draw);
  // On an open number with as many flags around it as mines: opens every other neighbour.
  const BoardMoveEvents& OpenAround(const engine::Vector2& cell);
  // Steps the mark of a closed cell; an open one stays as it is.
  MarkChange CycleMark(const engine::Vector2& cell);
  // A marked cell closes again without a mark.
  void ClearMark(const engine::Vector2& cell);
  // The first stage of a loss on cell: it shows the mine, and wrong flags show as such.
  void LoseAt(const engine::Vector2& cell);
  // The loss accepted: every unflagged mine shows, and every wrong flag.
  void ConfirmLoss(const engine::Vector2& cell);
  // The win: every mine gets its flag.
  void Win();
  // No protection for a first opening from now on (the clock already runs: a hint was used).
  void EndFirstOpeningProtection() { firstOpeningDone_ = true; }
  // Forgets the last move's lists.
  void ClearMoveEvents();

  // ---- Undo ----
  // Keeps the state of every cell for one undo.
  void TakeSnapshot();
  bool HasSnapshot() const { return hasSnapshot_; }
  // Back to the kept states (the mines never change); the game goes on.
  void RestoreSnapshot();

  // ---- Questions ----
  // The hint's answer for a cell: whether a mine lies there; none for no cell.
  std::optional<bool> HintAt(const engine::Vector2& cell) const;
  bool AllSafeCellsOpen() const { return OpenCount() == tiles_.Count() - mineCount_; }
  int FlagCount() const;
  int OpenCount() const;
  int RemainingMines() const { return mineCount_ - FlagCount(); }
  int MineCount() const { return mineCount_; }
  const std::vector<engine::Vector2>& Mines() const { return mines_; }
  bool FirstOpeningDone() const { return firstOpeningDone_; }
  BoardPhase Phase() const { return phase_; }
  // The cell of the mine that was hit (kept after the loss, for its undo).
  const engine::Vector2& HitCell() const { return hitCell_; }
  const BoardMoveEvents& LastMove() const { return events_; }

  // The cells, for reading and for tests and tools that set a state by hand.
  TileDict& Tiles() { return tiles_; }
  const TileDict& Tiles() const { return tiles_; }
  int Cols() const { return tiles_.cols(); }
  int Rows() const { return tiles_.rows(); }

  // The references the board screen keeps on the state (they stay valid for the model's
  // life: the members are never replaced).
  const int& MineCountRef() const { return mineCount_; }
  const bool& FirstOpeningDoneRef() const { return firstOpeningDone_; }
  const int& ColsRef() const { return cols_; }
  const int& RowsRef() const { return rows_; }

 private:
  void AddMine(int index);
  void RemoveMines();
  void CountMinesAround();
  void MoveFirstMine(Tile& clicked, const DrawNumber& draw);
  void MarkChecked(int index);
  void MarkCascadeOpened(int index);
  // A cell the cascade reaches: looked at, opened when closed and safe; true when the
  // cascade goes on through it (it touches no mine).
  bool VisitCascadeCell(int index);
  // Walks on from an opened cell that touches no mine.
  void Cascade(int origin);
  BoardMoveEvents& BeginMove();

  template <typename Visit>
  void ForEachNeighbour(int x, int y, Visit&& visit) {
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        if (dx == 0 && dy == 0) continue;
        const int index = tiles_.IndexOf(x + dx, y + dy);
        if (index >= 0) visit(index);
      }
    }
  }

  TileDict tiles_;
  int cols_ = 0;
  int rows_ = 0;
  std::vector<engine::Vector2> mines_;
  TileMarks mineMarks_;  // beside mines_: a cell is listed exactly when marked
  int mineCount_ = 0;
  bool firstOpeningDone_ = false;
  BoardPhase phase_ = BoardPhase::Playing;
  engine::Vector2 hitCell_;
  std::vector<ETileState> snapshot_;  // by cell index
  bool hasSnapshot_ = false;

  BoardMoveEvents events_;
  TileMarks checkedMarks_;
  TileMarks cascadeMarks_;
  // One step of the cascade's walk: a cell and the next of its nine neighbour slots.
  struct CascadeFrame {
    int x;
    int y;
    int next;
  };
  std::vector<CascadeFrame> cascadeStack_;
};

}  // namespace quillmap
