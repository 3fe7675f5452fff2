/*
 * Runs the solver on small drawn boards, then turns to the proof checker itself. A board goes
 * through Draw, SolveByDeduction and CheckProof in turn, so the solver's verdict and the steps
 * behind it are judged separately, the steps by a replay against the real mines. One test drives
 * DeductionSolver by hand to move a mine between opening and running. The ProofChecker tests
 * mostly take a genuine proof, alter it and expect a complaint.
 */
#include "logic/deduction_solver.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "logic/drawn_board.h"
#include "logic/proof_checker.h"

namespace quillmap::logic {
namespace {

using logic_test::CheckProof;
using logic_test::Draw;
using logic_test::DrawnBoard;

bool Uses(const SolveResult& result, ProofRule rule) {
  return std::any_of(result.proof.begin(), result.proof.end(),
                     [rule](const Deduction& step) { return step.rule == rule; });
}

struct HandBoard {
  const char* name;
  std::vector<std::string> rows;
  // True when every safe cell can be opened without a guess.
  bool cleared;
  std::vector<ProofRule> needs;  // rules the proof must use
};

// In the plain 50/50 the start is a zero, and its cascade opens two 1s that see the same two
// closed cells, so either may hold the mine. In the 1-2-1 the 2 sees three closed cells and a 1
// sees two of them, so the third holds 2 - 1 = 1 mine.
const HandBoard kHandBoards[] = {
    {"an open field clears in one cascade", {"@oo", "ooo", "oo*"}, true, {ProofRule::Cascade}},
    {"a 50/50 at the edge needs a guess", {"@oo", "oo*"}, false, {}},
    {"a 1-2-1 is settled by the subset of two numbers",
     {"*o*", "ooo", "o@o"},
     true,
     {ProofRule::Pair}},
    {"the mine count settles a cell no number touches",
     {"@oo*o"},
     true,
     {ProofRule::SingleCell, ProofRule::GlobalCount}},
    {"a ring around a hole clears from both sides", {"@oooo", "o...o", "o...o", "oo*oo"}, true, {}},
    {"a one-cell strait leads to a block its numbers settle",
     {"ooo.o*", "@ooooo", "ooo.o*"},
     true,
     {ProofRule::Pair}},
    {"a one-cell strait leads to a 50/50", {"ooo..*", "@ooooo", "ooo..."}, false, {}},
    {"an island with no start of its own needs a guess", {"oo.ooo", "@o.ooo", "oo.oo*"}, false, {}},
    {"an island with its own start clears", {"oo.@oo", "@o.ooo", "oo.oo*"}, true, {}},
    {"three mines in a row under a wall of numbers", {"***o", "oooo", "@ooo"}, true, {}},
};

TEST(DeductionSolver, HandMadeBoardsAreClearedOrNeedAGuessAsExpected) {
  for (const HandBoard& hand : kHandBoards) {
    SCOPED_TRACE(hand.name);
    const DrawnBoard board = Draw(hand.rows);
    const SolveResult result = SolveByDeduction(board.shape, board.mines, board.starts);
    EXPECT_FALSE(result.contradicted);
    EXPECT_EQ(result.cleared, hand.cleared);
    for (ProofRule rule : hand.needs) EXPECT_TRUE(Uses(result, rule)) << ProofRuleName(rule);
    // Cleared or not, every step taken must be forced; a cleared proof must open every safe cell.
    const std::string problem = CheckProof(board.shape, board.mines, board.starts, result.proof);
    if (hand.cleared) {
      EXPECT_EQ(problem, "");
    } else {
      // CheckProof gives this message only after the last step has passed, so finding it shows
      // that the steps held and that a safe cell stayed closed.
      EXPECT_NE(problem.find("leaves safe cell"), std::string::npos) << problem;
    }
  }
}

TEST(DeductionSolver, ProvesEachCellOnceAndNeverOpensAMine) {
  const DrawnBoard board = Draw({"*o*", "ooo", "o@o"});
  const SolveResult result = SolveByDeduction(board.shape, board.mines, board.starts);
  ASSERT_TRUE(result.cleared);
  std::vector<int> seen(board.shape.CellCount(), 0);
  for (const Deduction& step : result.proof) {
    ++seen[step.cell];
    EXPECT_EQ(step.mine, static_cast<bool>(board.mines[step.cell]));
  }
  // Zero is allowed, since a proof has to open the safe cells but need not mark every mine.
  for (int count : seen) EXPECT_LE(count, 1);
}

TEST(DeductionSolver, StartingOnAMineIsReportedNotPlayed) {
  const DrawnBoard board = Draw({"*oo", "ooo"});
  // The drawing has no '@', so the start is passed by hand; the result depends on index 0 being
  // the drawn mine.
  const SolveResult result = SolveByDeduction(board.shape, board.mines, {0});
  EXPECT_TRUE(result.contradicted);
  EXPECT_FALSE(result.cleared);
}

TEST(DeductionSolver, MovingAMineShowsTheOpenCellsTheirNewNumbers) {
  // A 1x5 strip: after the start the strip shows 0 0 1 and two closed cells.
  const DrawnBoard board = Draw({"@oo*o"});
  DeductionSolver solver(board.shape, board.mines);
  solver.OpenStart(board.starts[0]);
  EXPECT_EQ(solver.Engine().Number(2), 1);
  // Cell 2 touches cell 3 but not cell 4, so its number drops from 1 to 0. Cell 3 becomes safe and
  // touches the moved mine, which gives it 1.
  solver.MoveMine(3, 4);
  EXPECT_EQ(solver.Engine().Number(2), 0);
  EXPECT_EQ(solver.NumberAt(3), 1);
  EXPECT_TRUE(solver.Mines()[4]);
  EXPECT_FALSE(solver.Mines()[3]);
  EXPECT_TRUE(solver.Run());  // the zero now proves cell 3 safe
}

TEST(ProofChecker, RejectsAGuessDressedAsADeduction) {
  // The 50/50: both closed cells share the same two numbers.
  const DrawnBoard board = Draw({"@oo", "oo*"});
  SolveResult result = SolveByDeduction(board.shape, board.mines, board.starts);
  ASSERT_FALSE(result.cleared);
  const int safeCorner = board.shape.CellAt(2, 1);
  for (ProofRule rule : {ProofRule::SingleCell, ProofRule::Pair, ProofRule::GlobalCount}) {
    std::vector<Deduction> forged = result.proof;
    // The claim is true, so it gets past the comparison with the real mines and has to be refused
    // on its reasoning. For GlobalCount, the one mine left would fit in this corner just as well.
    forged.push_back({safeCorner, false, rule});
    EXPECT_NE(CheckProof(board.shape, board.mines, board.starts, forged), "")
        << ProofRuleName(rule);
  }
  // A false claim, a cell opened twice and a start that was not given are rejected too.
  std::vector<Deduction> wrong = result.proof;
  wrong.push_back({board.shape.CellAt(2, 0), false, ProofRule::SingleCell});
  EXPECT_NE(CheckProof(board.shape, board.mines, board.starts, wrong), "");
  std::vector<Deduction> twice = result.proof;
  twice.push_back(result.proof.back());
  EXPECT_NE(CheckProof(board.shape, board.mines, board.starts, twice), "");
  EXPECT_NE(CheckProof(board.shape, board.mines, {}, result.proof), "");
}

TEST(ProofChecker, AcceptsTheMineCountOnlyWhereItDecides) {
  const DrawnBoard board = Draw({"@oo*o"});
  const SolveResult result = SolveByDeduction(board.shape, board.mines, board.starts);
  ASSERT_TRUE(result.cleared);
  EXPECT_EQ(CheckProof(board.shape, board.mines, board.starts, result.proof), "");
  // The last cell is settled by the count; claimed from the numbers alone it is not forced.
  std::vector<Deduction> relabelled = result.proof;
  // With cell 3 marked as the only mine, none is left for cell 4, which touches no open number.
  // The relabelling needs that step to be the last one.
  ASSERT_EQ(relabelled.back().rule, ProofRule::GlobalCount);
  relabelled.back().rule = ProofRule::SingleCell;
  EXPECT_NE(CheckProof(board.shape, board.mines, board.starts, relabelled), "");
}

}  // namespace
}  // namespace quillmap::logic
