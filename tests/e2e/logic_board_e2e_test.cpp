// A logic board played with the real binary, headless on a fixed clock: with the option
// stored on, the first opening on Chile at Crazy opens a zero, keeps the level's mine count,
// and the board the dump shows clears by deduction alone from the cells it opened.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "board_dump.h"
#include "logic/board_shape.h"
#include "logic/deduction_solver.h"
#include "run_quillmap.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kRevealed = 150;  // frames by which Chile's board has been revealed
constexpr int kZoomedIn = 200;  // the first tap on the far board zooms in

class LogicBoardRun : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("quillmap-logic-board-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "data");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  json Run(const std::string& name, int frames, const std::vector<std::string>& script) {
    const fs::path scriptFile = root_ / (name + ".txt");
    std::ofstream(scriptFile) << [&] {
      std::string text;
      for (const std::string& line : script) text += line + "\n";
      return text;
    }();
    const fs::path dump = root_ / (name + ".json");
    const e2e::Outcome outcome = e2e::RunQuillmap(
        {"--headless", "--fixed-dt", "--seed", "5", "--frames", std::to_string(frames), "--window", "640x400",
         "--data-dir", (root_ / "data").string(), "--play", "Chile", "--level", "crazy", "--script",
         scriptFile.string(), "--dump-state", dump.string()},
        root_);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output.substr(0, 2000);
    lastOutput_ = outcome.output;
    std::ifstream file(dump);
    if (!file) return json();
    return json::parse(file);
  }

  // A closed cell near the middle of the window.
  static const e2e::Cell* MiddleCell(const e2e::Board& cells) {
    const e2e::Cell* best = nullptr;
    float bestDistance = 1e9f;
    for (const auto& [at, cell] : cells) {
      const float dx = cell.screen[0].get<float>() - 320, dy = cell.screen[1].get<float>() - 200;
      if (dx * dx + dy * dy < bestDistance) {
        bestDistance = dx * dx + dy * dy;
        best = &cell;
      }
    }
    return best;
  }

  fs::path root_;
  std::string lastOutput_;
};

TEST_F(LogicBoardRun, TheFirstOpeningOnChileAtCrazyIsAZeroOfABoardTheSolverClears) {
  std::ofstream(root_ / "data" / "option_logic_board") << "True";

  const json far = Run("far", kRevealed, {});
  ASSERT_FALSE(far.is_null());
  const int levelMines = static_cast<int>(far["board"]["mineList"].size());
  ASSERT_GT(levelMines, 0);
  const e2e::Board farCells = e2e::Cells(far);
  const e2e::Cell* aim = MiddleCell(farCells);
  ASSERT_NE(aim, nullptr);
  const std::string zoomTap = e2e::Tap(kRevealed, aim->screen);

  const json near = Run("near", kZoomedIn, {zoomTap});
  ASSERT_FALSE(near.is_null());
  ASSERT_FALSE(near["board"]["firstTouch"].get<bool>()) << "the first tap only zooms in";
  const e2e::Board nearCells = e2e::Cells(near);
  const e2e::Cell* target = MiddleCell(nearCells);
  ASSERT_NE(target, nullptr);
  const int tx = target->x, ty = target->y;

  const json played = Run("played", kZoomedIn + 10, {zoomTap, e2e::Tap(kZoomedIn, target->screen)});
  ASSERT_FALSE(played.is_null());
  EXPECT_NE(lastOutput_.find("logic board for Chile laid out"), std::string::npos);
  const json& board = played["board"];
  ASSERT_TRUE(board["firstTouch"].get<bool>());
  const e2e::Board cells = e2e::Cells(played);
  const e2e::Cell& first = cells.at({tx, ty});
  EXPECT_EQ(first.state, "Open");
  EXPECT_FALSE(first.mine);
  EXPECT_EQ(first.around, 0) << "the first opening opens a zero";
  EXPECT_EQ(static_cast<int>(board["mineList"].size()), levelMines) << "the level's mine count is kept";

  // The board as the player got it, in the logic library's terms.
  const int rows = board["rows"], cols = board["cols"];
  std::string grid(static_cast<std::size_t>(rows * cols), '.');
  for (const auto& [at, cell] : cells) grid[static_cast<std::size_t>((rows - 1 - cell.y) * cols + cell.x)] = 'o';
  const quillmap::logic::BoardShape shape = quillmap::logic::BoardShape::FromGrid(rows, cols, grid);
  ASSERT_EQ(shape.CellCount(), static_cast<int>(cells.size()));
  std::vector<char> mines(static_cast<std::size_t>(shape.CellCount()), 0);
  // One open zero per island reproduces its whole opening.
  std::vector<int> starts;
  std::set<int> islandsStarted;
  for (int c = 0; c < shape.CellCount(); ++c) {
    const e2e::Cell& cell = cells.at({shape.X(c), shape.Y(c)});
    mines[static_cast<std::size_t>(c)] = cell.mine ? 1 : 0;
    if (cell.state == "Open" && cell.around == 0 && islandsStarted.insert(shape.IslandOf(c)).second) {
      starts.push_back(c);
    }
  }
  EXPECT_EQ(static_cast<int>(islandsStarted.size()), shape.IslandCount()) << "every island opened a start";
  const quillmap::logic::SolveResult solved = quillmap::logic::SolveByDeduction(shape, mines, starts);
  EXPECT_TRUE(solved.cleared) << "the board clears without a guess";
  EXPECT_FALSE(solved.contradicted);
}

}  // namespace
