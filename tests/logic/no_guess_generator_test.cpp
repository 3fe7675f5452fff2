#include "logic/no_guess_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>

#include "logic/deduction_solver.h"
#include "logic/drawn_board.h"
#include "logic/nation_boards.h"
#include "logic/proof_checker.h"

namespace quillmap::logic {
namespace {

using logic_test::CheckProof;

int MinesOf(const NoGuessBoard& board) {
  return static_cast<int>(std::count(board.mines.begin(), board.mines.end(), 1));
}

// Everything a no-guess board promises, checked without trusting the generator.
void ExpectNoGuessBoard(const BoardShape& shape, const NoGuessBoard& board, int mineCount,
                        int firstCell) {
  ASSERT_TRUE(board.made) << board.whyNotMade;
  EXPECT_EQ(board.whyNotMade, "");
  ASSERT_EQ(static_cast<int>(board.mines.size()), shape.CellCount());
  EXPECT_EQ(MinesOf(board), mineCount);
  ASSERT_FALSE(board.openings.empty());
  EXPECT_EQ(board.openings.front(), firstCell);
  // One start per island, each a zero.
  std::set<int> islands;
  const std::vector<int> numbers = CountMinesAround(shape, board.mines);
  for (int opening : board.openings) {
    EXPECT_TRUE(islands.insert(shape.IslandOf(opening)).second) << "two starts on one island";
    EXPECT_FALSE(board.mines[opening]);
    EXPECT_EQ(numbers[opening], 0) << "a start that is not a zero";
  }
  EXPECT_EQ(static_cast<int>(islands.size()), shape.IslandCount());
  const SolveResult solved = SolveByDeduction(shape, board.mines, board.openings);
  EXPECT_TRUE(solved.cleared);
  EXPECT_EQ(CheckProof(shape, board.mines, board.openings, solved.proof), "");
}

struct HandShape {
  const char* name;
  std::vector<std::string> rows;
  int mines;
};

const HandShape kHandShapes[] = {
    {"a rectangle at expert density",
     {"oooooooooooooooo", "oooooooooooooooo", "oooooooooooooooo", "oooooooooooooooo",
      "oooooooooooooooo", "oooooooooooooooo", "oooooooooooooooo", "oooooooooooooooo"},
     26},
    {"a ring around a hole", {"ooooooo", "ooooooo", "oo...oo", "oo...oo", "ooooooo", "ooooooo"}, 5},
    {"two blocks and a one-cell strait", {"oooo.oooo", "oooooooooo", "oooo.oooo", "oooo.oooo"}, 5},
    // Each island's start and its neighbours stay clear, which leaves three cells for mines.
    {"islands, one of a single cell", {"ooo..o..oooo", "ooo.....oooo", "ooo.....oooo"}, 2},
    {"a thin diagonal strip",
     {"oo......", ".oo.....", "..oo....", "...oo...", "....oo..", ".....oo.", "......oo"},
     2},
};

TEST(NoGuessGenerator, LaysOutHandMadeShapesThatClearWithoutAGuess) {
  for (const HandShape& hand : kHandShapes) {
    const BoardShape shape = BoardShape::FromRows(hand.rows);
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(std::string(hand.name) + ", seed " + std::to_string(seed));
      const int first = static_cast<int>(seed * 31 % shape.CellCount());
      ExpectNoGuessBoard(shape, MakeNoGuessBoard(shape, hand.mines, first, seed), hand.mines,
                         first);
    }
  }
}

TEST(NoGuessGenerator, TheSameSeedLaysOutTheSameBoard) {
  const logic_test::NationBoard& nation = logic_test::NationBoardNamed("Indonesia");
  const int first = nation.shape.CellCount() / 3;
  const NoGuessBoard a = MakeNoGuessBoard(nation.shape, nation.mines[2], first, 42);
  const NoGuessBoard b = MakeNoGuessBoard(nation.shape, nation.mines[2], first, 42);
  ASSERT_TRUE(a.made);
  EXPECT_EQ(a.mines, b.mines);
  EXPECT_EQ(a.openings, b.openings);
  EXPECT_EQ(a.perturbations, b.perturbations);
  std::set<std::vector<char>> layouts;
  for (std::uint64_t seed = 1; seed <= 5; ++seed)
    layouts.insert(MakeNoGuessBoard(nation.shape, nation.mines[2], first, seed).mines);
  EXPECT_EQ(layouts.size(), 5u) << "different seeds should lay out different boards";
}

TEST(NoGuessGenerator, ReportsNotMadeInsteadOfStalling) {
  const BoardShape strip = BoardShape::FromRows({"ooo", "ooo"});
  // Starting at the left edge keeps the first two columns clear: the one mine must go into the
  // last column, where its two cells are always a 50/50.
  const int first = strip.CellAt(0, 1);
  const NoGuessBoard fifty = MakeNoGuessBoard(strip, 1, first, 3);
  EXPECT_FALSE(fifty.made);
  EXPECT_NE(fifty.whyNotMade, "");
  EXPECT_GE(fifty.tries, 1);

  const BoardShape small = BoardShape::FromRows({"ooo", "ooo", "ooo"});
  const NoGuessBoard crowded = MakeNoGuessBoard(small, 1, small.CellAt(1, 1), 3);
  EXPECT_FALSE(crowded.made) << "every cell neighbours the first opening";
  EXPECT_FALSE(MakeNoGuessBoard(small, 1, 9, 3).made);
  EXPECT_FALSE(MakeNoGuessBoard(small, 1, -1, 3).made);
  EXPECT_FALSE(MakeNoGuessBoard(small, -2, 0, 3).made);

  // Far more mines than any level places: no try succeeds, so the bounds decide the end.
  const logic_test::NationBoard& russia = logic_test::NationBoardNamed("Russia");
  const int tooMany = russia.shape.CellCount() * 2 / 5;
  const int middle = russia.shape.CellCount() / 2;
  NoGuessOptions bounded;
  bounded.maxPerturbations = 150;
  const NoGuessBoard spent = MakeNoGuessBoard(russia.shape, tooMany, middle, 9, bounded);
  EXPECT_FALSE(spent.made);
  EXPECT_EQ(spent.perturbations, 150);
  EXPECT_NE(spent.whyNotMade, "");

  // The caller's stop (the game's clock) ends the work at the next step, and nothing is asked
  // after it said stop.
  int asked = 0;
  NoGuessOptions stopping;
  stopping.shouldStop = [&asked] { return ++asked >= 3; };
  const NoGuessBoard stopped = MakeNoGuessBoard(russia.shape, tooMany, middle, 9, stopping);
  EXPECT_FALSE(stopped.made);
  EXPECT_EQ(stopped.whyNotMade, "stopped before a layout was proved");
  EXPECT_EQ(asked, 3);
  EXPECT_LE(stopped.perturbations, 2);
}

TEST(NoGuessGenerator, NoMinesLeavesNothingToProve) {
  const BoardShape shape = BoardShape::FromRows({"oooo", "o..o", "oooo"});
  ExpectNoGuessBoard(shape, MakeNoGuessBoard(shape, 0, 0, 1), 0, 0);
}

// Every nation's real shape at every level, proved by the second checker. Each board is laid
// out from two first openings (the board's middle and a cell chosen by the seed).
TEST(NoGuessGenerator, EveryNationAtEveryLevelIsLaidOutWithoutAGuess) {
  const auto started = std::chrono::steady_clock::now();
  int boards = 0;
  for (const logic_test::NationBoard& nation : logic_test::AllNationBoards()) {
    const int cells = nation.shape.CellCount();
    for (int level = 0; level < 3; ++level) {
      for (std::uint64_t seed : {11u, 12u}) {
        SCOPED_TRACE(nation.name + " " + logic_test::kLevelNames[level] + " seed " +
                     std::to_string(seed));
        const int first = seed == 11u ? cells / 2 : static_cast<int>(seed * 7919 % cells);
        ExpectNoGuessBoard(nation.shape,
                           MakeNoGuessBoard(nation.shape, nation.mines[level], first, seed),
                           nation.mines[level], first);
        ++boards;
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  RecordProperty("boards", boards);
  std::printf("%d boards laid out and checked in %.2f s\n", boards, seconds);
}

}  // namespace
}  // namespace quillmap::logic
