// Which way the level select lays out its three levels on a screen of a given shape.

#include <gtest/gtest.h>

#include "worldmap/level_select_layout.h"

namespace {

TEST(LevelSelectLayout, StacksTheLevelsOnlyWhereThatShowsThemClearlyLarger) {
  const quillmap::LevelSelectLayout layout;
  struct Case {
    int width, height;
    bool column;
  };
  const Case cases[] = {
      {390, 844, true},  {412, 915, true},   {720, 1280, true},  // phones held upright
      {800, 1280, false},                                        // a tablet: the row still fills it
      {844, 390, false}, {1280, 800, false}, {1280, 720, false}, {1920, 1080, false}, {0, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(layout.ShowsLargerInAColumn(c.width, c.height), c.column) << c.width << "x" << c.height;
  }
}

}  // namespace
