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
    if (c.rule != ProofRule::Pair) {
      EXPECT_EQ(hint->cell, board.shape.CellAt(c.x, c.y));
    }
  }
}

TEST(HintReason, OffersASafeCellBeforeAMineTheSameRuleProves) {
  // closed, 1, 0, closed: the 1 proves the first cell a mine, the 0 the last one safe.
  const BoardShape strip = BoardShape::FromRows({"oooo"});
  const std::optional<Deduction> hint =
      FindProvableCell(strip, {kClosedCell, 1, 0, kClosedCell}, 1);
  ASSERT_TRUE(hint.has_value());
  EXPECT_EQ(*hint, (Deduction{3, false, ProofRule::SingleCell}));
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
