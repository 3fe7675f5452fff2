/*
 * Counts the clicks a drawn minesweeper board needs: one for each opening of zeros, plus one for
 * each number that no opening reaches. Each case's rows become a shape and a mine set, and
 * ThreeBV's count must match.
 */
#include "logic/three_bv.h"

#include <gtest/gtest.h>

#include "logic/drawn_board.h"

namespace quillmap::logic {
namespace {

TEST(ThreeBV, CountsOpeningsAndTheNumbersNoOpeningReaches) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    int clicks;
  };
  // The island case gives 4: the left 2 x 2 block is one opening, and the right block's three free
  // cells all touch its mine.
  const Case cases[] = {
      {"no mines: one opening", {"ooo", "ooo", "ooo"}, 1},
      {"a mine in the corner: the opening reaches every number", {"ooo", "ooo", "oo*"}, 1},
      {"no zero at all: one click per number", {"o*o"}, 2},
      {"two openings and a number between them", {"oo*o*oo"}, 3},
      {"a hole splits one opening into two", {"o.o"}, 2},
      {"an island with no zero costs a click per number", {"oo.oo", "oo.o*"}, 4},
      {"every cell a mine", {"**", "**"}, 0},
      {"a number wedged between mines", {"*o*", "***"}, 1},
      {"a numbered cell next to an opening costs nothing",
       {"ooooo", "ooooo", "oo*oo", "ooooo", "ooooo"},
       1},
      {"an empty board", {}, 0},
  };
  for (const Case& c : cases) {
    const logic_test::DrawnBoard board = logic_test::Draw(c.rows);
    EXPECT_EQ(ThreeBV(board.shape, board.mines), c.clicks) << c.name;
  }
}

}  // namespace
}  // namespace quillmap::logic
