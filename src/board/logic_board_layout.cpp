/*
 * Turns a board request into mine and opening coordinates by running the no-guess generator on the
 * map's shape until it succeeds, gives up or the time budget ends. A failure comes back as a
 * layout with made false and a reason.
 */
#include "board/logic_board_layout.h"

#include <chrono>

#include "logic/board_shape.h"
#include "logic/no_guess_generator.h"

namespace quillmap {

namespace {

engine::Vector2 CellCoords(const logic::BoardShape& shape, int cell) {
  return {static_cast<float>(shape.X(cell)), static_cast<float>(shape.Y(cell))};
}

}  // namespace

LogicBoardLayout LayOutLogicBoard(const LogicBoardRequest& request) {
  const std::function<double()> now = request.now ? request.now : [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  };
  // Taken before the shape is built, so that work counts against the budget too.
  const double start = now();
  LogicBoardLayout layout;

  const logic::BoardShape shape = logic::BoardShape::FromGrid(request.rows, request.cols, request.grid);
  const int firstCell =
      shape.CellAt(static_cast<int>(request.firstCell.x), static_cast<int>(request.firstCell.y));
  if (firstCell < 0) {
    layout.whyNotMade = "the first opening is not a cell of the board";
    return layout;
  }

  const double deadline = start + request.budgetSeconds;
  logic::NoGuessOptions options;
  // The generator polls this: started at 12.0 with a budget of 1.0, it is told to stop from 13.0
  // on.
  options.shouldStop = [&now, deadline] { return now() >= deadline; };
  const logic::NoGuessBoard board =
      logic::MakeNoGuessBoard(shape, request.mineCount, firstCell, request.seed, options);

  // Copied before the check on made, so a failed attempt also reports its effort and time.
  layout.tries = board.tries;
  layout.perturbations = board.perturbations;
  layout.seconds = now() - start;
  if (!board.made) {
    layout.whyNotMade = board.whyNotMade.empty() ? "no layout found" : board.whyNotMade;
    return layout;
  }
  layout.made = true;
  for (int cell = 0; cell < shape.CellCount(); ++cell) {
    if (board.mines[static_cast<std::size_t>(cell)] != 0) layout.mines.push_back(CellCoords(shape, cell));
  }
  for (int cell : board.openings) layout.openings.push_back(CellCoords(shape, cell));
  return layout;
}

}  // namespace quillmap
