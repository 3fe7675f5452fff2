#pragma once
// Shared by the end-to-end tests: reading the board out of a --dump-state dump, and the taps
// and controls the runs' scripts are made of.

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

// The board as the dump shows it, by cell.
struct Cell {
  int x = 0, y = 0;
  bool mine = false;
  int around = 0;
  nlohmann::json screen;
  std::string state;
};

using Board = std::map<std::pair<int, int>, Cell>;

inline Board Cells(const nlohmann::json& dump) {
  Board cells;
  for (const nlohmann::json& c : dump.at("board").at("cells")) {
    Cell cell{c["x"], c["y"], c["mine"], c["around"], c["screen"], c["state"]};
    cells[{cell.x, cell.y}] = cell;
  }
  return cells;
}

// Taps that open every safe cell not yet open: a tap on a cell with no mine around opens its
// neighbours too, so cells already opened that way are not tapped again (a tap on an open
// number would open around it).
inline std::vector<Cell> SafeTaps(const Board& cells) {
  std::set<std::pair<int, int>> open;
  for (const auto& [at, cell] : cells) {
    if (cell.state == "Open") open.insert(at);
  }
  std::vector<Cell> taps;
  for (const auto& [at, cell] : cells) {
    if (cell.mine || open.count(at) > 0) continue;
    taps.push_back(cell);
    std::vector<std::pair<int, int>> todo{at};
    while (!todo.empty()) {
      const auto next = todo.back();
      todo.pop_back();
      const auto found = cells.find(next);
      if (found == cells.end() || found->second.mine || !open.insert(next).second) continue;
      if (found->second.around != 0) continue;
      for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) todo.push_back({next.first + dx, next.second + dy});
      }
    }
  }
  return taps;
}

// The first cell in the board's order that has a mine, or that has none.
inline const Cell* FirstCell(const Board& cells, bool mine) {
  for (const auto& [at, cell] : cells) {
    if (cell.mine == mine) return &cell;
  }
  return nullptr;
}

// A line of the script: a tap (or another pointer command) on a point of the screen.
inline std::string Tap(int frame, const nlohmann::json& screen, const char* command = "tap") {
  return std::to_string(frame) + " " + command + " " + std::to_string(screen[0].get<float>()) + " " +
         std::to_string(screen[1].get<float>());
}

// A control of the dump whose path holds `inPath` and that shows the text or sprite.
inline nlohmann::json FindControl(const nlohmann::json& dump, const std::string& inPath,
                                  const std::string& textOrSprite) {
  for (const nlohmann::json& control : dump.at("controls")) {
    if (control["path"].get<std::string>().find(inPath) == std::string::npos) continue;
    for (const char* field : {"texts", "sprites"}) {
      for (const nlohmann::json& item : control[field]) {
        if (item.get<std::string>() == textOrSprite) return control;
      }
    }
  }
  return nullptr;
}

inline bool Contains(const nlohmann::json& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace e2e
