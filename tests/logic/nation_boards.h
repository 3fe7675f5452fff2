#pragma once
// Every nation's board as the game plays it: the shape from its map file and the mine count
// at each level, by the nation table's grade and the board's own mine count rule.

#include <string>
#include <vector>

#include "logic/board_shape.h"

namespace quillmap::logic_test {

using logic::BoardShape;

struct NationBoard {
  std::string name;
  int grade = 0;
  int tableCells = 0;  // the nation table's cell count
  int mapCells = 0;    // the map record's own count of its cells
  BoardShape shape;
  int mines[3] = {0, 0, 0};  // Easy, Hard, Crazy
};

// In the nation table's order; fails the calling test when a map is missing or unreadable.
const std::vector<NationBoard>& AllNationBoards();
const NationBoard& NationBoardNamed(const std::string& name);

inline constexpr const char* kLevelNames[3] = {"Easy", "Hard", "Crazy"};

}  // namespace quillmap::logic_test
