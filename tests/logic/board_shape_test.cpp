#include "logic/board_shape.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "logic/nation_boards.h"

namespace quillmap::logic {
namespace {

TEST(BoardShape, ReadsTheGridFromTheTopRowDownAsTheBoardDoes) {
  // Two rows of three: o o x over x o o.
  const BoardShape shape = BoardShape::FromGrid(2, 3, "ooxxoo");
  ASSERT_EQ(shape.CellCount(), 4);
  EXPECT_EQ(shape.CellAt(0, 1), 0);
  EXPECT_EQ(shape.CellAt(1, 1), 1);
  EXPECT_EQ(shape.CellAt(1, 0), 2);
  EXPECT_EQ(shape.CellAt(2, 0), 3);
  EXPECT_EQ(shape.CellAt(2, 1), -1);
  EXPECT_EQ(shape.CellAt(0, 0), -1);
  EXPECT_EQ(shape.CellAt(-1, 0), -1);
  EXPECT_EQ(shape.CellAt(3, 0), -1);
  EXPECT_EQ(shape.X(3), 2);
  EXPECT_EQ(shape.Y(3), 0);
}

TEST(BoardShape, CountsMarkedMineCellsAndIgnoresAShortOrLongGrid) {
  EXPECT_EQ(BoardShape::FromGrid(2, 2, "omo").CellCount(), 3);     // last position missing
  EXPECT_EQ(BoardShape::FromGrid(1, 2, "oooooo").CellCount(), 2);  // extra characters
  EXPECT_EQ(BoardShape::FromGrid(0, 5, "ooooo").CellCount(), 0);
  EXPECT_EQ(BoardShape::FromGrid(-3, 5, "ooooo").CellCount(), 0);
}

TEST(BoardShape, AHugeGridInAMapFileCostsNoMoreThanItsText) {
  // A damaged map claiming two billion positions in each direction: only the four characters
  // of its string are looked at; the cells sit in the top row.
  const BoardShape shape = BoardShape::FromGrid(2000000000, 2000000000, "oxoo");
  ASSERT_EQ(shape.CellCount(), 3);
  EXPECT_EQ(shape.CellAt(0, 1999999999), 0);
  EXPECT_EQ(shape.CellAt(2, 1999999999), 1);
  EXPECT_EQ(shape.CellAt(1, 1999999999), -1);
  EXPECT_EQ(shape.CellAt(0, 0), -1);
  EXPECT_EQ(shape.Neighbours(1).size(), 1u);
}

TEST(BoardShape, NeighboursAreTheEightAroundThatHoldACellInTheBoardsOrder) {
  // o o o
  // o . o    (a hole in the middle)
  // o o o
  const BoardShape shape = BoardShape::FromRows({"ooo", "o.o", "ooo"});
  const int corner = shape.CellAt(0, 0);
  std::vector<int> around(shape.Neighbours(corner).begin(), shape.Neighbours(corner).end());
  EXPECT_EQ(around, (std::vector<int>{shape.CellAt(0, 1), shape.CellAt(1, 0)}));
  const int top = shape.CellAt(1, 2);
  around.assign(shape.Neighbours(top).begin(), shape.Neighbours(top).end());
  // dx outside, dy inside: (0,1) (0,2) (2,1) (2,2); (1,1) is the hole.
  EXPECT_EQ(around, (std::vector<int>{shape.CellAt(0, 1), shape.CellAt(0, 2), shape.CellAt(2, 1),
                                      shape.CellAt(2, 2)}));
}

TEST(BoardShape, IslandsAreJoinedThroughDiagonalsButNotAcrossAGap) {
  struct Case {
    std::vector<std::string> rows;
    int islands;
  };
  const Case cases[] = {
      {{"oo.oo"}, 2},
      {{"o.", ".o"}, 1},  // a diagonal touch joins
      {{"o..", "..o"}, 2},
      {{"ooo", "o.o", "ooo"}, 1},  // a ring around a hole
      {{"o.o.o", ".....", "o...o"}, 5},
      {{}, 0},
  };
  for (const Case& c : cases) {
    const BoardShape shape = BoardShape::FromRows(c.rows);
    EXPECT_EQ(shape.IslandCount(), c.islands) << ::testing::PrintToString(c.rows);
  }
  const BoardShape two = BoardShape::FromRows({"oo.o"});
  EXPECT_EQ(two.IslandOf(0), two.IslandOf(1));
  EXPECT_NE(two.IslandOf(1), two.IslandOf(2));
}

TEST(BoardShape, EveryNationsMapHasTheCellsTheBoardAndTheTableCountWithMutualNeighbours) {
  for (const logic_test::NationBoard& nation : logic_test::AllNationBoards()) {
    EXPECT_EQ(nation.shape.CellCount(), nation.mapCells) << nation.name;
    EXPECT_EQ(nation.shape.CellCount(), nation.tableCells) << nation.name;
    int neighbourTotal = 0;
    for (int cell = 0; cell < nation.shape.CellCount(); ++cell) {
      for (int other : nation.shape.Neighbours(cell)) {
        ++neighbourTotal;
        const auto back = nation.shape.Neighbours(other);
        EXPECT_NE(std::find(back.begin(), back.end(), cell), back.end()) << nation.name;
      }
    }
    EXPECT_EQ(neighbourTotal % 2, 0) << nation.name;
  }
  EXPECT_EQ(logic_test::AllNationBoards().size(), 234u);
}

}  // namespace
}  // namespace quillmap::logic
