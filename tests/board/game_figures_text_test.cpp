#include "board/game_figures_text.h"

#include <gtest/gtest.h>

namespace quillmap {
namespace {

TEST(GameFiguresText, FillsTheThreeFiguresIntoTheLanguagesPattern) {
  struct Case {
    const char* pattern;
    FinishedGameFigures figures;
    const char* text;
  };
  const Case cases[] = {
      {"3BV {0}   {1} 3BV/s   Efficiency {2}%", {12, 16, 4.0}, "3BV 12   3.00 3BV/s   Efficiency 75%"},
      {"{2}% / {1} / {0}", {2, 3, 3.0}, "67% / 0.67 / 2"},  // any order; the percent rounds
      {"3BV {0}", {5, 0, 0.0}, "3BV 5"},                     // no clicks and no clock yet
      {"{3} {x} {0", {1, 1, 1.0}, "{3} {x} {0"},              // not a slot: left as written
  };
  for (const Case& c : cases) EXPECT_EQ(GameFiguresText(c.pattern, c.figures), c.text) << c.pattern;
}

}  // namespace
}  // namespace quillmap
