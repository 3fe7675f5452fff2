#include "board/board_key_cursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmap {
namespace {

// Rows drawn from the top, as a map is; 'o' a cell, '.' a hole.
struct DrawnShape {
  std::vector<std::string> rowsFromTop;
  int Cols() const { return rowsFromTop.empty() ? 0 : static_cast<int>(rowsFromTop[0].size()); }
  int Rows() const { return static_cast<int>(rowsFromTop.size()); }
  BoardKeyCursor::HasCell HasCell() const {
    return [this](int x, int y) {
      const std::string& row = rowsFromTop[rowsFromTop.size() - 1 - static_cast<std::size_t>(y)];
      return x < static_cast<int>(row.size()) && row[static_cast<std::size_t>(x)] == 'o';
    };
  }
};

TEST(BoardKeyCursor, StartsOnTheCellNearestTheMiddle) {
  const DrawnShape full{{"ooo", "ooo", "ooo"}};
  BoardKeyCursor cursor;
  ASSERT_TRUE(cursor.Reset(full.Cols(), full.Rows(), full.HasCell()));
  EXPECT_EQ(cursor.X(), 1);
  EXPECT_EQ(cursor.Y(), 1);

  const DrawnShape ring{{"ooo", "o.o", "ooo"}};  // the middle is a hole
  ASSERT_TRUE(cursor.Reset(ring.Cols(), ring.Rows(), ring.HasCell()));
  EXPECT_TRUE(ring.HasCell()(cursor.X(), cursor.Y()));

  const DrawnShape none{{"...", "..."}};
  EXPECT_FALSE(cursor.Reset(none.Cols(), none.Rows(), none.HasCell()));
  EXPECT_FALSE(cursor.Move(1, 0, none.HasCell()));
}

TEST(BoardKeyCursor, StepsSkipHolesAndStopAtTheEdge) {
  // y = 2 is the top row. The cursor starts on (1, 1).
  const DrawnShape shape{{"o..oo",
                          "oo..o",
                          "o...o"}};
  struct Step {
    int dx, dy;
    bool moved;
    int x, y;
  };
  const Step steps[] = {
      {1, 0, true, 4, 1},    // over the two holes to the right edge
      {1, 0, false, 4, 1},   // nothing further right: it stays
      {0, 1, true, 4, 2},
      {-1, 0, true, 3, 2},
      {-1, 0, true, 0, 2},   // over a hole pair to the far cell
      {0, -1, true, 0, 1},
      {0, -1, true, 0, 0},
      {0, -1, false, 0, 0},  // the bottom edge
      {1, 0, true, 4, 0},    // the whole bottom row of holes at once
  };
  BoardKeyCursor cursor;
  ASSERT_TRUE(cursor.Reset(shape.Cols(), shape.Rows(), shape.HasCell()));
  ASSERT_EQ(cursor.X(), 1);
  ASSERT_EQ(cursor.Y(), 1);
  for (const Step& step : steps) {
    EXPECT_EQ(cursor.Move(step.dx, step.dy, shape.HasCell()), step.moved)
        << step.dx << "," << step.dy << " to " << step.x << "," << step.y;
    EXPECT_EQ(cursor.X(), step.x);
    EXPECT_EQ(cursor.Y(), step.y);
  }
}

}  // namespace
}  // namespace quillmap
