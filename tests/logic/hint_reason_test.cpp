#include "logic/hint_reason.h"

#include <gtest/gtest.h>

#include "logic/deduction_solver.h"
#include "logic/drawn_board.h"

namespace quillmap::logic {
namespace {

// What the player sees after the starting cells open (and their cascades).
std::vector<int> ShownAfterStart(const logic_test::DrawnBoard& board) {
  DeductionSolver solver(board.shape, board.mines);
  for (int start : board.starts) solver.OpenStart(start);
  std::vector<int> shown(board.shape.CellCount(), kClosedCell);
  for (int cell = 0; cell < board.shape.CellCount(); ++cell)
    if (solver.Engine().View(cell) == CellView::Open) shown[cell] = solver.NumberAt(cell);
  return shown;
}

TEST(HintReason, NamesACellTheOpenNumbersProveAndTheRule) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    int x, y;
    bool mine;
    ProofRule rule;
  };
  const Case cases[] = {
      {"a 1 with one closed cell", {"@oo*o"}, 3, 0, true, ProofRule::SingleCell},
      {"a 1-2-1 against a wall", {"*o*", "ooo", "o@o"}, 0, 2, true, ProofRule::Pair},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const logic_test::DrawnBoard board = logic_test::Draw(c.rows);
    const std::optional<Deduction> hint =
        FindProvableCell(board.shape, ShownAfterStart(board), board.MineCount());
    ASSERT_TRUE(hint.has_value());
    EXPECT_EQ(hint->mine, static_cast<bool>(board.mines[hint->cell]));
    EXPECT_EQ(hint->rule, c.rule);
    EXPECT_EQ(hint->mine, c.mine);
    // The numbers named as the reason: one for a single cell, two for a pair, each open.
    const std::vector<int> shown = ShownAfterStart(board);
    const int named = (hint->firstNumber >= 0 ? 1 : 0) + (hint->secondNumber >= 0 ? 1 : 0);
    EXPECT_EQ(named, c.rule == ProofRule::Pair ? 2 : 1);
    for (int number : {hint->firstNumber, hint->secondNumber}) {
      if (number >= 0) {
        EXPECT_NE(shown[number], kClosedCell);
      }
    }
    if (c.rule != ProofRule::Pair) {
      EXPECT_EQ(hint->cell, board.shape.CellAt(c.x, c.y));
      EXPECT_EQ(hint->firstNumber, board.shape.CellAt(c.x - 1, c.y));
    }
  }
}

TEST(HintReason, OffersASafeCellBeforeAMineTheSameRuleProves) {
  // closed, 1, 0, closed: the 1 proves the first cell a mine, the 0 the last one safe.
  const BoardShape strip = BoardShape::FromRows({"oooo"});
  const std::optional<Deduction> hint =
      FindProvableCell(strip, {kClosedCell, 1, 0, kClosedCell}, 1);
  ASSERT_TRUE(hint.has_value());
  EXPECT_EQ(*hint, (Deduction{3, false, ProofRule::SingleCell, 2, -1}));
}

TEST(HintReason, FindsNothingInA5050AndTrustsNoFlag) {
  const logic_test::DrawnBoard fifty = logic_test::Draw({"@oo", "oo*"});
  EXPECT_FALSE(FindProvableCell(fifty.shape, ShownAfterStart(fifty), 1).has_value());
  // Nothing open yet: nothing to reason from (unless the count settles it).
  const logic_test::DrawnBoard closed = logic_test::Draw({"ooo", "oo*"});
  EXPECT_FALSE(FindProvableCell(closed.shape, std::vector<int>(6, kClosedCell), 1).has_value());
  const std::optional<Deduction> none =
      FindProvableCell(closed.shape, std::vector<int>(6, kClosedCell), 0);
  ASSERT_TRUE(none.has_value());
  EXPECT_FALSE(none->mine);
  EXPECT_EQ(none->rule, ProofRule::GlobalCount);
}

}  // namespace
}  // namespace quillmap::logic
