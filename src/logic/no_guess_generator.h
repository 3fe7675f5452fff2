#pragma once
// Lays out a board that can be cleared without a guess.
//
// The first opening opens a zero. A board that falls apart into islands also opens one zero
// on every other island at the first opening: a player cannot reach another island by
// deduction (every cell of it is as likely as any other), so without a safe start of its own
// its first cell would be a guess. The game opens all of `openings` at the first click.
//
// Method: mines are scattered at random outside the starting cells and their neighbours; the
// solver plays the board; where it gets stuck, a mine next to the open area is moved to a
// closed cell away from it (a perturbation) and play goes on from there. When play clears
// the board, the final layout is solved once more from the start, which is the proof; if that
// play gets stuck, perturbing goes on from where it stopped. A try that needs too many
// perturbations starts again from a new scatter. Everything follows from the seed.
//
// For the board: build the shape with BoardShape::FromGrid(rows, cols, rawTileData) (its cell
// numbers are the board's cell order), pass the level's mine count and the cell of the first
// opening, and a shouldStop that reads the game's clock. When `made` is false, lay out a normal
// board instead; when it is true, place exactly `mines` and open every cell of `openings`.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "logic/board_shape.h"
#include "logic/deduction_engine.h"

namespace quillmap::logic {

struct NoGuessOptions {
  DeductionLimits limits;
  int maxTries = 8;
  // Perturbations one try may make before it starts again: this many plus a quarter of the
  // cells.
  int perturbationsPerTry = 100;
  // Perturbations over every try: bounds the work on a board that cannot be made (about a
  // second on the largest nation at twice Crazy's density, where every try fails).
  int maxPerturbations = 2000;
  // Asked between steps; true gives up ("not made"). The game passes its clock here.
  std::function<bool()> shouldStop;
};

struct NoGuessBoard {
  bool made = false;
  std::string whyNotMade;     // empty when made
  std::vector<char> mines;    // one per cell of the shape, exactly mineCount set
  std::vector<int> openings;  // the first opening first, then a zero for each other island
  int tries = 0;              // scatters started
  int perturbations = 0;      // mines moved, over every try
  int replays = 0;            // plays from the start made to prove a layout
};

NoGuessBoard MakeNoGuessBoard(const BoardShape& shape, int mineCount, int firstCell,
                              std::uint64_t seed, const NoGuessOptions& options = {});

}  // namespace quillmap::logic
