// The board's rules on their own, without a scene: boards built from map texts, moves played
// directly. Openings and the protected first one, the cascade's exact order, opening around a
// number, the mark cycle, the two-stage loss, the undo snapshot, the hint's answer, the win,
// the counters, random mines, and the mends for fixed-mine maps, overfull maps and deep
// cascades.

#include <gtest/gtest.h>
#include <pthread.h>

#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/board_rules.h"
#include "engine/random.h"

namespace quillmap::testing {
namespace {

using Outcome = BoardMoveEvents::Outcome;
using Loss = BoardMoveEvents::Loss;
using State = ETileState;

// Small whole numbers are exact as floats, so cells can be compared with == throughout these
// tests.
engine::Vector2 C(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

// Rows top first, as the map files hold them; 'm' is a fixed mine, 'x' no cell.
BoardRules Board(const std::vector<std::string>& rowsTopFirst) {
  // The rows are joined without separators and the width comes from the first one, so all rows
  // must be equally long; a shorter one would shift every cell after it. The mines are read from
  // the same text and go onto cells that Build() has made, hence the order of the two calls.
  std::string grid;
  for (const std::string& row : rowsTopFirst) grid += row;
  BoardRules rules;
  const int cols = rowsTopFirst.empty() ? 0 : static_cast<int>(rowsTopFirst.front().size());
  rules.Build(grid, cols, static_cast<int>(rowsTopFirst.size()));
  rules.PlaceFixedMines(grid);
  return rules;
}

// The engine's generator as a draw function, so boards come out as the game makes them.
DrawNumber Draw(engine::Random& random) {
  // The generator is captured by reference: it must outlive the returned function, and each draw
  // advances the caller's own sequence.
  return [&random](int min, int maxExclusive) { return random.Range(min, maxExclusive); };
}

// Draws that must never happen: the move needs no random cell.
int NoDraw(int, int) {
  // The failure is recorded without stopping the move, and 0 is returned so that it can run to its
  // end.
  ADD_FAILURE() << "a draw was asked for";
  return 0;
}

// Each test gets its own board and generator, and most begin by assigning a new board to rules. A
// move's events come back by reference into the rules, so the tests read them before they play the
// next move.
class BoardRulesModelTest : public ::testing::Test {
 protected:
  // The result of Find() is dereferenced at once, so the coordinates must name a cell; for a hole,
  // use Find() itself.
  const Tile& At(int x, int y) const { return *rules.Tiles().Find(C(x, y)); }
  const BoardMoveEvents& Open(int x, int y) { return rules.Open(C(x, y), Draw(random)); }
  // The states stand in the board's own cell order. Two such lists can therefore be compared as
  // long as the same board lies between them.
  std::vector<State> States() const {
    std::vector<State> states;
    for (const Tile& tile : rules.Tiles()) states.push_back(tile.State());
    return states;
  }

  BoardRules rules;
  // No test gives this generator a seed, so those that draw from it may expect only what holds for
  // any draw.
  engine::Random random;
};

// The top row of two has y = 1, which puts the 'm' at (1, 1) and the hole at (2, 1). All four
// remaining cells touch the mine, (0, 0) and (2, 0) diagonally.
TEST_F(BoardRulesModelTest, AMapTextGivesItsCellsTopRowFirstAndCountsTheMinesAround) {
  rules = Board({"omx", "ooo"});
  EXPECT_EQ(rules.Tiles().Count(), 5);
  EXPECT_EQ(rules.Cols(), 3);
  EXPECT_EQ(rules.Rows(), 2);
  EXPECT_EQ(rules.Tiles().Find(C(2, 1)), nullptr) << "'x' holds no cell";
  EXPECT_TRUE(At(1, 1).IsMine());
  EXPECT_EQ(rules.Mines(), (std::vector<engine::Vector2>{C(1, 1)}));
  EXPECT_EQ(rules.MineCount(), 1);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 1}, {0, 0}, {1, 0}, {2, 0}}) {
    EXPECT_EQ(At(x, y).AroundMineCount(), 1) << x << "," << y;
  }
  EXPECT_EQ(At(1, 1).AroundMineCount(), 0) << "a mine counts none";
  // A text shorter than the grid gives the cells it holds.
  rules.Build("oo", 3, 2);
  EXPECT_EQ(rules.Tiles().Count(), 2);
}

// The mine may land on any of the other eight cells, so the test checks that it left the centre
// and that list, count and tile agree, not where it went.
TEST_F(BoardRulesModelTest, FirstOpeningOnAMineMovesItAwayAndOpensTheCell) {
  rules = Board({"ooo", "omo", "ooo"});
  ASSERT_EQ(rules.MineCount(), 1);
  const BoardMoveEvents& events = Open(1, 1);

  EXPECT_EQ(events.outcome, Outcome::Opened);
  EXPECT_TRUE(events.mineMoved);
  EXPECT_FALSE(events.mineTakenAway);
  EXPECT_TRUE(rules.FirstOpeningDone());
  EXPECT_FALSE(At(1, 1).IsMine());
  EXPECT_EQ(At(1, 1).State(), State::Open);
  ASSERT_EQ(rules.Mines().size(), 1u);
  EXPECT_NE(rules.Mines()[0], C(1, 1));
  EXPECT_TRUE(rules.Tiles().Find(rules.Mines()[0])->IsMine());
  EXPECT_EQ(rules.MineCount(), 1);
  // Every other cell of a 3 x 3 board touches the centre, so it now counts the moved mine.
  EXPECT_EQ(At(1, 1).AroundMineCount(), 1);
  // The clicked cell is part of its own cascade. It now counts 1, so nothing spreads from it and
  // it stays the one entry.
  EXPECT_EQ(events.cascadeOpened, (std::vector<engine::Vector2>{C(1, 1)}));
  EXPECT_EQ(rules.Phase(), BoardPhase::Playing);
}

// Placement and the moved mine draw from one sequence, so an extra draw, or one in another order,
// would give a different board for the same seed.
TEST_F(BoardRulesModelTest, TheSameSeedGivesTheSameMinesAndTheSameMovedFirstMine) {
  auto play = [](std::uint64_t seed) {
    engine::Random seeded;
    seeded.InitState(seed);
    BoardRules board;
    board.Build(std::string(80, 'o'), 10, 8);
    board.PlaceRandomMines(20, Draw(seeded));
    // A first opening on a mine moves it with the same generator.
    const engine::Vector2 first = board.Mines().front();
    board.Open(first, Draw(seeded));
    return board.Mines();
  };
  EXPECT_EQ(play(11), play(11));
  EXPECT_NE(play(11), play(12));
}

TEST_F(BoardRulesModelTest, ASecondMineIsTheFirstStageLossThenTheFinalOne) {
  // Mines at (0, 2) and (2, 0); a right flag on (2, 0) and a wrong one on (1, 2).
  rules = Board({"moo", "ooo", "oom"});
  // This opening uses up the protection of the first one; without it the opening of (0, 2) would
  // move the mine instead of hitting it. The cell touches the mine at (2, 0), so it counts 1 and
  // opens alone.
  Open(1, 0);
  ASSERT_EQ(At(1, 0).State(), State::Open);
  rules.CycleMark(C(2, 0));
  rules.CycleMark(C(1, 2));

  const BoardMoveEvents& first = Open(0, 2);
  EXPECT_EQ(first.outcome, Outcome::MineHit);
  EXPECT_EQ(first.loss, Loss::FirstStage);
  EXPECT_EQ(first.mineHitAt, C(0, 2));
  EXPECT_EQ(rules.HitCell(), C(0, 2));
  EXPECT_EQ(rules.Phase(), BoardPhase::MineHit);
  EXPECT_EQ(At(0, 2).State(), State::GameOverMine);
  // The first stage already turns a wrong flag into NotMine, while a right flag stays as it is.
  EXPECT_EQ(At(1, 2).State(), State::NotMine);
  EXPECT_EQ(At(2, 0).State(), State::Flag);
  EXPECT_EQ(At(2, 2).State(), State::Lock) << "no other mine shows yet";

  rules.ConfirmLoss(rules.HitCell());
  EXPECT_EQ(rules.Phase(), BoardPhase::Lost);
  EXPECT_EQ(At(0, 2).State(), State::GameOverMine);
  EXPECT_EQ(At(2, 0).State(), State::Flag);
  EXPECT_EQ(At(1, 2).State(), State::NotMine);
  EXPECT_EQ(At(2, 2).State(), State::Lock) << "no mine there";

  // Hitting another mine while the first one waits ends the game at once.
  rules = Board({"moo", "ooo", "oom"});
  Open(1, 1);
  Open(0, 2);
  const BoardMoveEvents& second = Open(2, 0);
  EXPECT_EQ(second.loss, Loss::Final);
  EXPECT_EQ(rules.Phase(), BoardPhase::Lost);
  // GameOverMine marks just the mine that ended the game. The one hit earlier had that state after
  // the first stage and falls back to Mine when the second is hit.
  EXPECT_EQ(At(0, 2).State(), State::Mine);
  EXPECT_EQ(At(2, 0).State(), State::GameOverMine);
}

// A recursive walk written straight from the rules, to hold the model's own walk to.
struct ReferenceBoard {
  // The vectors have one entry per grid position, holes included, at y * cols + x. checked keeps
  // the order of the visits, and checkedMark answers quickly whether a position is already in it.
  int cols = 0, rows = 0;
  std::vector<int> cell, mine, count, open;
  std::vector<engine::Vector2> checked;
  std::vector<int> checkedMark;
  int openCount = 0;

  // Positions off the grid give -1, which keeps a step over the left or right edge from wrapping
  // into the neighbouring row.
  int Index(int x, int y) const { return (x < 0 || y < 0 || x >= cols || y >= rows) ? -1 : y * cols + x; }
  bool Has(int x, int y) const { int i = Index(x, y); return i >= 0 && cell[i]; }

  // checkOrigin is false for the clicked cell alone, because the move itself has already opened
  // and recorded it; the walk then goes straight to its neighbours.
  void Walk(int x, int y, bool checkOrigin) {
    const int i = Index(x, y);
    if (i < 0 || !cell[i]) return;
    if (checkOrigin) {
      // A cell is recorded as looked at before it is known whether it can open.
      if (!checkedMark[i]) { checkedMark[i] = 1; checked.push_back(C(x, y)); }
      if (open[i] || mine[i]) return;
      open[i] = 1;
      ++openCount;
    }
    // A numbered cell opens but passes nothing on, which makes it the rim of the cascade.
    if (count[i] > 0) return;
    // dx runs outside and dy inside; swapping the loops would open the same cells in another order
    // and fail the comparison.
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        if ((dx == 0 && dy == 0) || !Has(x + dx, y + dy)) continue;
        // The mark is tested just before each step and not once for all eight neighbours, since
        // the walk through an earlier neighbour may have reached this one meanwhile.
        if (!checkedMark[Index(x + dx, y + dy)]) Walk(x + dx, y + dy, true);
      }
  }
};

// The boards grow from 12 x 9 to 27 x 19. Mines and counts are copied from the board under test,
// so this checks the walk and its order, not the counting.
TEST_F(BoardRulesModelTest, TheCascadeVisitsCellsInTheOrderOfTheRecursiveWalk) {
  std::mt19937 generator(7);
  for (int round = 0; round < 6; ++round) {
    const int cols = 12 + round * 3, rows = 9 + round * 2;
    std::vector<std::string> rowsTop;
    for (int r = 0; r < rows; ++r) {
      std::string row;
      for (int c = 0; c < cols; ++c) {
        const int roll = static_cast<int>(generator() % 100);
        // About 8 cells in 100 become mines and 10 become holes, so cascades have to run around
        // both.
        row += roll < 8 ? 'm' : (roll < 18 ? 'x' : 'o');
      }
      rowsTop.push_back(row);
    }
    rules = Board(rowsTop);

    ReferenceBoard ref;
    ref.cols = cols;
    ref.rows = rows;
    const std::size_t n = static_cast<std::size_t>(cols * rows);
    ref.cell.assign(n, 0); ref.mine.assign(n, 0); ref.count.assign(n, 0); ref.open.assign(n, 0);
    ref.checkedMark.assign(n, 0);
    for (const Tile& tile : rules.Tiles()) {
      const int i = ref.Index(static_cast<int>(tile.Coords().x), static_cast<int>(tile.Coords().y));
      ref.cell[i] = 1;
      ref.mine[i] = tile.IsMine();
      ref.count[i] = tile.AroundMineCount();
    }
    // The first zero cell in the board's own order starts the cascade.
    const Tile* start = nullptr;
    // A cell that counts 0 makes a cascade certain, and as it holds no mine, the protected first
    // opening has nothing to move. That is why NoDraw can be passed below.
    for (const Tile& tile : rules.Tiles()) {
      if (!tile.IsMine() && tile.AroundMineCount() == 0) { start = &tile; break; }
    }
    ASSERT_NE(start, nullptr);
    const engine::Vector2 at = start->Coords();
    const int si = ref.Index(static_cast<int>(at.x), static_cast<int>(at.y));
    // These steps repeat by hand what Open() does with the clicked cell: it is open, counted and
    // first in the list of cells looked at.
    ref.open[si] = 1; ref.openCount = 1; ref.checkedMark[si] = 1; ref.checked.push_back(at);
    ref.Walk(static_cast<int>(at.x), static_cast<int>(at.y), false);

    const BoardMoveEvents& events = rules.Open(at, NoDraw);
    SCOPED_TRACE("round " + std::to_string(round));
    // Comparing the vectors checks the order too, not just which cells were visited.
    EXPECT_EQ(events.checked, ref.checked);
    EXPECT_EQ(events.cascadeOpenedCount, ref.openCount);
    EXPECT_EQ(static_cast<int>(events.cascadeOpened.size()), ref.openCount);
    // Going over all cells also finds one that opened without being reported, or stayed closed
    // when it should have opened.
    for (const Tile& tile : rules.Tiles()) {
      const int i = ref.Index(static_cast<int>(tile.Coords().x), static_cast<int>(tile.Coords().y));
      EXPECT_EQ(tile.State() == State::Open, ref.open[i] == 1);
    }
  }
}

TEST_F(BoardRulesModelTest, QuestionMarksOpenWhenClickedButStopTheCascade) {
  // One row: the cascade from the left runs right until the marked cell.
  rules = Board({"oooooom"});
  rules.CycleMark(C(3, 0));  // flag
  rules.CycleMark(C(3, 0));  // question
  ASSERT_EQ(At(3, 0).State(), State::Question);
  // The mine is at (6, 0), so cells 0 to 4 count 0 and only cell 5 counts 1. The cascade opens 0,
  // 1 and 2 and ends at the question mark, although nothing but closed cells without mines
  // follows.
  Open(0, 0);
  EXPECT_EQ(At(2, 0).State(), State::Open);
  EXPECT_EQ(At(3, 0).State(), State::Question);
  EXPECT_EQ(At(4, 0).State(), State::Lock);
  // The clicked mark opens and the cascade goes on through 4 to 5, whose count of 1 ends it before
  // the mine.
  Open(3, 0);
  EXPECT_EQ(At(3, 0).State(), State::Open);
  EXPECT_EQ(At(5, 0).State(), State::Open);
  EXPECT_EQ(At(6, 0).State(), State::Lock);
}

// A flag protects its cell from a click, a question mark does not. Each case prepares a new board,
// and every opening in this test is on a cell without a mine, so no draw is needed.
TEST_F(BoardRulesModelTest, OpeningAClosedOrMarkedCellOnlyWhereItMayBeOpened) {
  struct Case { const char* name; std::function<void(BoardRules&)> setUp; engine::Vector2 cell; Outcome outcome; };
  const std::vector<Case> cases = {
      {"no cell", [](BoardRules&) {}, C(7, 7), Outcome::Ignored},
      {"a flag", [](BoardRules& r) { r.CycleMark(C(0, 0)); }, C(0, 0), Outcome::Ignored},
      {"an open cell", [](BoardRules& r) { r.Open(C(0, 0), NoDraw); }, C(0, 0), Outcome::Ignored},
      {"a question mark", [](BoardRules& r) { r.CycleMark(C(0, 0)); r.CycleMark(C(0, 0)); }, C(0, 0),
       Outcome::Opened},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rules = Board({"ooom"});
    c.setUp(rules);
    const std::vector<State> before = States();
    const BoardMoveEvents& events = rules.Open(c.cell, NoDraw);
    EXPECT_EQ(events.outcome, c.outcome);
    if (c.outcome == Outcome::Ignored) {
      EXPECT_EQ(States(), before);
      // In the open-cell case the set-up move has filled this list, so finding it empty shows that
      // an ignored move does not hand back the events of the one before.
      EXPECT_TRUE(events.checked.empty());
    }
  }
}

TEST_F(BoardRulesModelTest, OpeningAroundANumberWithItsFlagsOpensTheRestInNeighbourOrder) {
  // (1, 1) counts the mines at (0, 2) and (2, 0), both flagged.
  rules = Board({"moo", "ooo", "oom"});
  // The centre counts 2, so it opens alone and leaves all eight neighbours closed for the move
  // under test.
  Open(1, 1);
  rules.CycleMark(C(0, 2));
  rules.CycleMark(C(2, 0));
  const BoardMoveEvents& events = rules.OpenAround(C(1, 1));
  EXPECT_EQ(events.outcome, Outcome::Opened);
  // dx runs outer, dy inner, the flags left out.
  EXPECT_EQ(events.openedAround,
            (std::vector<engine::Vector2>{C(0, 0), C(0, 1), C(1, 0), C(1, 2), C(2, 1), C(2, 2)}));
  // The centre and the six cells just opened are all seven safe cells of the nine.
  EXPECT_TRUE(rules.AllSafeCellsOpen());
}

TEST_F(BoardRulesModelTest, OpeningAroundWithAWrongFlagLosesAtTheUnflaggedMineAndTheSnapshotRestoresAll) {
  rules = Board({"moo", "ooo", "oom"});
  Open(1, 1);
  rules.CycleMark(C(0, 2));
  // (2, 2) holds no mine. With two flags around a 2 the move still goes ahead, because the number
  // of flags decides and not whether they are right.
  rules.CycleMark(C(2, 2));
  // Taken after the flags are set and before the losing move, so restoring brings the flags back
  // along with the phase.
  rules.TakeSnapshot();
  const std::vector<State> before = States();

  const BoardMoveEvents& events = rules.OpenAround(C(1, 1));
  EXPECT_EQ(events.outcome, Outcome::MineHit);
  EXPECT_EQ(events.loss, Loss::FirstStage);
  // The neighbours before the mine at (2, 0) open; the flag is passed over, (2, 1) not reached.
  EXPECT_EQ(events.openedAround, (std::vector<engine::Vector2>{C(0, 0), C(0, 1), C(1, 0), C(1, 2)}));
  EXPECT_EQ(events.mineHitAt, C(2, 0));
  EXPECT_EQ(rules.HitCell(), C(2, 0));
  EXPECT_EQ(At(2, 2).State(), State::NotMine);

  rules.RestoreSnapshot();
  EXPECT_EQ(States(), before);
  EXPECT_TRUE(At(2, 0).IsMine());
  EXPECT_EQ(rules.Phase(), BoardPhase::Playing);
}

// The centre counts 2, so 0, 1 and 3 flags are all refused; too many is no better than too few.
// The case of two flags belongs to the tests above.
TEST_F(BoardRulesModelTest, OpeningAroundWithTheWrongNumberOfFlagsChangesNothing) {
  for (int flags : {0, 1, 3}) {
    rules = Board({"moo", "ooo", "oom"});
    Open(1, 1);
    const std::vector<engine::Vector2> toFlag = {C(0, 2), C(2, 2), C(0, 0)};
    for (int i = 0; i < flags; ++i) rules.CycleMark(toFlag[static_cast<std::size_t>(i)]);
    const std::vector<State> before = States();
    EXPECT_EQ(rules.OpenAround(C(1, 1)).outcome, Outcome::Ignored) << flags << " flags";
    EXPECT_EQ(States(), before) << flags << " flags";
  }
}

// The remaining number is the mines minus the flags, whether or not a flag is right. None of the
// three flagged cells holds the mine at (3, 0), yet one mine and three flags make -2, so the
// number may go below zero. A question mark does not count as a flag.
TEST_F(BoardRulesModelTest, TheMarkCycleAndTheRemainingMines) {
  rules = Board({"ooooo", "ooomo"});
  ASSERT_EQ(rules.RemainingMines(), 1);
  struct Step { engine::Vector2 cell; State from; State after; int remaining; };
  // The steps build on each other: every row starts from the board the row before left behind.
  const std::vector<Step> steps = {
      {C(0, 0), State::Lock, State::Flag, 0},     {C(0, 0), State::Flag, State::Question, 1},
      {C(0, 0), State::Question, State::Lock, 1}, {C(0, 0), State::Lock, State::Flag, 0},
      {C(1, 0), State::Lock, State::Flag, -1},    {C(2, 1), State::Lock, State::Flag, -2},
  };
  for (const Step& step : steps) {
    const MarkChange change = rules.CycleMark(step.cell);
    EXPECT_EQ(change.from, step.from);
    EXPECT_EQ(change.to, step.after);
    EXPECT_EQ(rules.Tiles().Find(step.cell)->State(), step.after);
    EXPECT_EQ(rules.RemainingMines(), step.remaining);
  }
  EXPECT_EQ(rules.FlagCount(), 3);
  // An open cell keeps its state.
  Open(4, 1);
  EXPECT_FALSE(rules.CycleMark(C(4, 1)).Changed());
  EXPECT_EQ(At(4, 1).State(), State::Open);
  // The cell holds a flag, so this step makes it a question mark, and ClearMark() then closes it
  // directly.
  rules.CycleMark(C(1, 0));
  rules.ClearMark(C(1, 0));
  EXPECT_EQ(At(1, 0).State(), State::Lock);
}

TEST_F(BoardRulesModelTest, TheHintTellsAMineFromASafeCell) {
  rules = Board({"om"});
  // There are three answers: true for a mine, false for a safe cell, and an empty optional where
  // there is no cell. A caller must check for the empty one before using the value.
  EXPECT_EQ(rules.HintAt(C(1, 0)), std::optional<bool>(true));
  EXPECT_EQ(rules.HintAt(C(0, 0)), std::optional<bool>(false));
  EXPECT_EQ(rules.HintAt(C(5, 0)), std::nullopt);
  // A hint starts the clock, and the first opening is no longer protected.
  rules.EndFirstOpeningProtection();
  // With the protection still on, the mine would have moved to (0, 0) and the cell would have
  // opened.
  EXPECT_EQ(Open(1, 0).outcome, Outcome::MineHit);
}

TEST_F(BoardRulesModelTest, TheWinComesWithTheLastSafeCellAndFlagsEveryMine) {
  rules = Board({"ooo", "oom"});
  // This opens four cells. (1, 0) and (1, 1) touch the mine at (2, 0) and count 1, so the cascade
  // ends there and (2, 1) stays closed for the next move.
  Open(0, 0);
  EXPECT_FALSE(rules.AllSafeCellsOpen());
  Open(2, 1);
  EXPECT_EQ(rules.OpenCount(), 5);
  ASSERT_TRUE(rules.AllSafeCellsOpen());
  // AllSafeCellsOpen() merely reports; the phase and the flags change when the caller calls Win().
  rules.Win();
  EXPECT_EQ(rules.Phase(), BoardPhase::Won);
  EXPECT_EQ(At(2, 0).State(), State::Flag);
  EXPECT_EQ(rules.RemainingMines(), 0);
}

// Both cells hold mines, so there is no free one to move to. The mine is dropped and the count
// falls from 2 to 1, which leaves the opened cell as the one safe cell and the game ready to be
// won.
TEST_F(BoardRulesModelTest, AFirstOpeningWithNowhereToMoveTheMineTakesItAway) {
  rules = Board({"mm"});
  ASSERT_EQ(rules.MineCount(), 2);
  const BoardMoveEvents& events = rules.Open(C(0, 0), NoDraw);
  EXPECT_TRUE(events.mineTakenAway);
  EXPECT_EQ(At(0, 0).State(), State::Open);
  EXPECT_EQ(rules.MineCount(), 1);
  EXPECT_EQ(rules.Mines(), (std::vector<engine::Vector2>{C(1, 0)}));
  EXPECT_TRUE(rules.AllSafeCellsOpen());
}

TEST_F(BoardRulesModelTest, RandomMinesAreDistinctCellsAndTheCountsMatch) {
  rules.Build("xoooooooooooooooooooooooxxoooooooooooooo", 10, 4);
  EXPECT_EQ(rules.PlaceRandomMines(12, Draw(random)), 12);
  // Pairs have an order of their own, so the set can hold them; a failed insert means the same
  // cell was given two mines.
  std::set<std::pair<float, float>> seen;
  for (const engine::Vector2& mine : rules.Mines()) {
    ASSERT_TRUE(rules.Tiles().Find(mine));
    EXPECT_TRUE(rules.Tiles().Find(mine)->IsMine());
    EXPECT_TRUE(seen.insert({mine.x, mine.y}).second);
  }
  EXPECT_EQ(static_cast<int>(rules.Mines().size()), rules.MineCount());
  for (const Tile& tile : rules.Tiles()) {
    if (tile.IsMine()) continue;
    // The count is worked out from the mine list by distance, at most 1 on each axis, and so does
    // not rely on the board's own search for neighbours.
    int around = 0;
    for (const engine::Vector2& mine : rules.Mines()) {
      if (std::abs(mine.x - tile.Coords().x) <= 1 && std::abs(mine.y - tile.Coords().y) <= 1) ++around;
    }
    EXPECT_EQ(tile.AroundMineCount(), around);
  }
}

// Of four cells at most three may hold a mine, so a wish for 4 or 122 places 3, and -2 places
// none. The return value tells the caller how many were really placed.
TEST_F(BoardRulesModelTest, RandomPlacementLeavesOneCellFreeAndTakesNoNegativeCount) {
  struct Case { int wanted; int placed; };
  for (const Case c : {Case{3, 3}, Case{4, 3}, Case{122, 3}, Case{-2, 0}}) {
    rules.Build("oooo", 2, 2);
    EXPECT_EQ(rules.PlaceRandomMines(c.wanted, Draw(random)), c.placed) << c.wanted;
    EXPECT_EQ(rules.MineCount(), c.placed);
    EXPECT_EQ(static_cast<int>(rules.Mines().size()), c.placed);
  }
}

TEST_F(BoardRulesModelTest, ARecordingsMinesAndARestartOnTheSameCells) {
  rules = Board({"oooo", "oooo"});
  rules.PlaceMinesAt({C(0, 0), C(3, 1)});
  EXPECT_EQ(rules.MineCount(), 2);
  EXPECT_EQ(At(1, 0).AroundMineCount(), 1);
  // A placement replaces the mines there were.
  rules.PlaceMinesAt({C(3, 1)});
  // The count at (1, 0) must fall back to 0 too: counts left over from the first placement would
  // show here.
  EXPECT_EQ(rules.Mines(), (std::vector<engine::Vector2>{C(3, 1)}));
  EXPECT_FALSE(At(0, 0).IsMine());
  EXPECT_EQ(At(1, 0).AroundMineCount(), 0);
  rules.PlaceMinesAt({C(0, 0), C(3, 1)});
  Open(2, 0);
  rules.CycleMark(C(0, 0));
  // The cells stay, while the mines, marks and openings go and the first opening is protected
  // again. Mines have to be placed anew before the next game.
  rules.ResetCells();
  EXPECT_EQ(rules.Tiles().Count(), 8);
  EXPECT_EQ(rules.MineCount(), 0);
  EXPECT_TRUE(rules.Mines().empty());
  EXPECT_FALSE(rules.FirstOpeningDone());
  for (const Tile& tile : rules.Tiles()) {
    EXPECT_EQ(tile.State(), State::Lock);
    EXPECT_FALSE(tile.IsMine());
  }
}

TEST_F(BoardRulesModelTest, ARestoreWithoutASnapshotOrAfterANewBoardChangesNoCell) {
  rules = Board({"ooom"});
  Open(0, 0);
  const std::vector<State> opened = States();
  rules.RestoreSnapshot();
  EXPECT_EQ(States(), opened) << "no snapshot was taken";
  rules.TakeSnapshot();
  // Building drops the snapshot. The old one held four cells, three of them open, and must not be
  // laid over the six new ones.
  rules.Build("oooooo", 6, 1);
  rules.RestoreSnapshot();
  EXPECT_EQ(States(), std::vector<State>(6, State::Lock)) << "the snapshot was of another board";
}

// Random games on random boards: after every move the board must still add up.
class BoardRulesGameCheck {
 public:
  // The board is held by reference and must outlive the check, which looks at its present state at
  // each call.
  explicit BoardRulesGameCheck(BoardRules& rules) : rules_(rules) {}

  // Most checks recount from the board itself; the events add what the last move claims to have
  // done. Events with empty lists are allowed and leave the checks of the whole board in force.
  void AfterMove(const BoardMoveEvents& events) {
    ExpectMinesAddUp();
    ExpectNoOpenMine();
    ExpectCascadesComplete(events.cascadeOpened);
    ExpectCascadesComplete(events.openedAround);
    std::set<std::pair<float, float>> seen;
    for (const engine::Vector2& cell : events.checked) {
      EXPECT_TRUE(seen.insert({cell.x, cell.y}).second) << "looked at twice: " << cell.x << "," << cell.y;
    }
    EXPECT_EQ(rules_.RemainingMines(), rules_.MineCount() - rules_.FlagCount());
    EXPECT_EQ(rules_.AllSafeCellsOpen(), rules_.OpenCount() == rules_.Tiles().Count() - rules_.MineCount());
    // The marks of a loss may stand while it is pending or final, but in a game that goes on they
    // would mean that a restore left something behind.
    if (rules_.Phase() == BoardPhase::Playing) ExpectNoLossMarks();
  }

 private:
  int MinesAround(const Tile& tile) const {
    int around = 0;
    // This recount is the yardstick for the counts the tiles store, so it reads nothing but the
    // mine flags.
    ForEachNeighbour(tile, [&around](const Tile& neighbour) { around += neighbour.IsMine() ? 1 : 0; });
    return around;
  }
  template <typename Visit>
  void ForEachNeighbour(const Tile& tile, Visit&& visit) const {
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        if (dx == 0 && dy == 0) continue;
        const Tile* neighbour = rules_.Tiles().Find(
            {tile.Coords().x + static_cast<float>(dx), tile.Coords().y + static_cast<float>(dy)});
        if (neighbour != nullptr) visit(*neighbour);
      }
    }
  }
  void ExpectMinesAddUp() const {
    int marked = 0;
    for (const Tile& tile : rules_.Tiles()) {
      marked += tile.IsMine() ? 1 : 0;
      // Mine cells are left out because a mine counts none, even with others beside it.
      if (!tile.IsMine()) {
        EXPECT_EQ(tile.AroundMineCount(), MinesAround(tile));
      }
    }
    EXPECT_EQ(marked, rules_.MineCount());
    EXPECT_EQ(static_cast<int>(rules_.Mines().size()), rules_.MineCount());
    for (const engine::Vector2& mine : rules_.Mines()) {
      // A failed ASSERT leaves just this helper, not the whole test, and keeps the next line from
      // following a null pointer.
      ASSERT_NE(rules_.Tiles().Find(mine), nullptr);
      EXPECT_TRUE(rules_.Tiles().Find(mine)->IsMine());
    }
  }
  void ExpectNoOpenMine() const {
    for (const Tile& tile : rules_.Tiles()) {
      if (tile.IsMine()) {
        // A mine that was hit shows GameOverMine, so an open mine would mean that a move opened it
        // like a safe cell.
        EXPECT_NE(tile.State(), State::Open);
      }
    }
  }
  // Around a cell just opened that touches no mine, nothing is left closed without a mark.
  void ExpectCascadesComplete(const std::vector<engine::Vector2>& opened) const {
    for (const engine::Vector2& cell : opened) {
      const Tile& tile = *rules_.Tiles().Find(cell);
      // A mine hit ends the opening around a number midway, so a finished cascade can be expected
      // only while the game goes on.
      if (tile.AroundMineCount() != 0 || rules_.Phase() != BoardPhase::Playing) continue;
      ForEachNeighbour(tile, [&cell](const Tile& neighbour) {
        EXPECT_NE(neighbour.State(), State::Lock) << "left closed beside " << cell.x << "," << cell.y;
      });
    }
  }
  void ExpectNoLossMarks() const {
    for (const Tile& tile : rules_.Tiles()) {
      EXPECT_TRUE(tile.State() != State::Mine && tile.State() != State::NotMine &&
                  tile.State() != State::GameOverMine);
    }
  }

  BoardRules& rules_;
};

TEST(BoardRulesGameTest, RandomGamesOnRandomBoardsKeepTheBoardConsistent) {
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The dice choose the board and the moves, while the engine's generator draws the mines; both
    // start from the seed, so the number in the trace is enough to repeat a game.
    std::mt19937 dice(seed);
    auto roll = [&dice](int below) { return static_cast<int>(dice() % static_cast<std::uint32_t>(below)); };
    const int cols = 2 + roll(14), rows = 2 + roll(14);
    const bool fixedMines = roll(2) == 0;
    std::string grid;
    for (int i = 0; i < cols * rows; ++i) {
      const int r = roll(100);
      // One roll decides each cell: below 10 a hole, 10 to 27 a mine on boards with fixed mines,
      // and otherwise a plain cell.
      grid += r < 10 ? 'x' : (fixedMines && r < 28 ? 'm' : 'o');
    }
    engine::Random random;
    random.InitState(seed);
    BoardRules rules;
    rules.Build(grid, cols, rows);
    // A small board may come out as holes alone, and picking a cell below would then take a
    // remainder by zero.
    if (rules.Tiles().Count() == 0) continue;
    if (fixedMines) {
      rules.PlaceFixedMines(grid);
    } else {
      // The wish can exceed the number of cells by up to 2, so the limit on placement is tried as
      // well.
      rules.PlaceRandomMines(roll(rules.Tiles().Count() + 3), Draw(random));
    }
    BoardRulesGameCheck check(rules);
    bool firstOpening = true;
    for (int move = 0; move < 80 && rules.Phase() == BoardPhase::Playing; ++move) {
      const Tile& tile = rules.Tiles()[roll(rules.Tiles().Count())];
      const engine::Vector2 cell = tile.Coords();
      const int kind = roll(10);
      // Taken before every move, so that whichever one hits a mine can be undone.
      rules.TakeSnapshot();
      if (kind < 3) {
        rules.CycleMark(cell);
        check.AfterMove(rules.LastMove());
      } else if (tile.State() == State::Open) {
        check.AfterMove(rules.OpenAround(cell));
      } else {
        // Read before the opening, because tile refers to the live board and its state changes
        // with the move. An opening on a flag is ignored and must not count as the first one.
        const bool closed = tile.State() == State::Lock || tile.State() == State::Question;
        const BoardMoveEvents& events = rules.Open(cell, Draw(random));
        if (firstOpening && closed) {
          EXPECT_NE(events.outcome, Outcome::MineHit) << "the first opening is protected";
          firstOpening = false;
        }
        check.AfterMove(events);
      }
      if (rules.Phase() == BoardPhase::MineHit) {
        // Every other loss is taken back; the rest are accepted.
        if (move % 2 == 0) {
          rules.RestoreSnapshot();
          // After a restore the last move's events no longer describe the board, so empty ones are
          // passed and the board alone is checked.
          check.AfterMove(BoardMoveEvents{});
        } else {
          rules.ConfirmLoss(rules.HitCell());
        }
      }
      if (rules.Phase() == BoardPhase::Playing && rules.AllSafeCellsOpen()) rules.Win();
    }
  }
}

// A pthread entry function takes a single untyped pointer, so the board travels in this small
// struct.
struct CascadeJob {
  BoardRules* rules;
};

void* RunCascade(void* arg) {
  auto* job = static_cast<CascadeJob*>(arg);
  // The board has no mines, so even the first opening draws nothing, and from the middle the
  // cascade reaches all cells.
  job->rules->Open(C(50, 50), NoDraw);
  return nullptr;
}

TEST_F(BoardRulesModelTest, ACascadeOverTenThousandCellsRunsOnASmallStack) {
  rules = Board(std::vector<std::string>(100, std::string(100, 'o')));
  ASSERT_EQ(rules.Tiles().Count(), 10000);
  ASSERT_EQ(rules.MineCount(), 0);
  // 256 KiB of stack: a walk nesting one call per cell would need several times that.
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // The thread is started through pthread because std::thread offers no way to choose the stack
  // size.
  pthread_attr_setstacksize(&attributes, 256 * 1024);
  CascadeJob job{&rules};
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attributes, RunCascade, &job), 0);
  // The join must come before the checks: it makes the other thread's changes visible here, and
  // job lives on this function's stack until then.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  EXPECT_EQ(rules.LastMove().cascadeOpenedCount, 10000);
  EXPECT_EQ(rules.OpenCount(), 10000);
  EXPECT_EQ(rules.LastMove().checked.size(), 10000u);
  EXPECT_TRUE(rules.AllSafeCellsOpen());
}

}  // namespace
}  // namespace quillmap::testing
