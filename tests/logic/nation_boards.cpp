/*
 * Builds the nation boards that tests run on, from the nation table and one map file per row. The
 * list is loaded once and shared, and lookups by name search that same list. An unreadable file or
 * an unknown name ends in a std::runtime_error.
 */
#include "logic/nation_boards.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "board/raw_map_data.h"

namespace quillmap::logic_test {

namespace {

// Binary mode keeps a "\r\n" line end as it is on every platform, which is why LoadAll strips the
// '\r'.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> SplitCsvLine(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  std::string field;
  while (std::getline(stream, field, ',')) fields.push_back(field);
  return fields;
}

std::vector<NationBoard> LoadAll() {
  const std::string assets = QUILLMAP_ASSETS_DIR;
  std::istringstream table(ReadFile(assets + "/CSV/World/NationInfoData.csv"));
  std::string line;
  std::getline(table, line);  // index,name,tile,grade,...
  std::vector<NationBoard> boards;
  while (std::getline(table, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> fields = SplitCsvLine(line);
    // A blank line splits into no fields and is skipped here, like a row too short to hold a
    // grade.
    if (fields.size() < 4) continue;
    NationBoard board;
    board.name = fields[1];
    board.grade = std::stoi(fields[3]);
    board.tableCells = std::stoi(fields[2]);
    const std::string path = assets + "/Json/World/" + board.name + ".txt";
    std::optional<RawMapData> map = RawMapData::FromJson(ReadFile(path), path);
    if (!map) throw std::runtime_error("unreadable map " + path);
    map->difficulty = board.grade;  // as the board does before play
    board.shape = BoardShape::FromGrid(map->rows, map->cols, map->rawTileData);
    board.mapCells = map->TileCount();
    for (int level = 0; level < 3; ++level)
      board.mines[level] = map->GetMineCount(RawMapData::LevelFactor(level));
    boards.push_back(std::move(board));
  }
  return boards;
}

}  // namespace

const std::vector<NationBoard>& AllNationBoards() {
  // If LoadAll throws, the static stays unset and the next call loads again. Once set, references
  // into it last until the program exits.
  static const std::vector<NationBoard> boards = LoadAll();
  return boards;
}

const NationBoard& NationBoardNamed(const std::string& name) {
  for (const NationBoard& board : AllNationBoards())
    if (board.name == name) return board;
  throw std::runtime_error("no nation " + name);
}

}  // namespace quillmap::logic_test
