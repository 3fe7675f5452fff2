#pragma once
// One row of the nation table (CSV/<data set>/NationInfoData).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/csv_reader.h"

namespace quillmap {

struct NationInfoData {
  std::int32_t index = 0;  // row number; not used by the game
  std::string name;        // the nation's key: world map object, localisation key, map file
  std::int32_t tile = 0;   // cells of the nation's board
  std::int32_t grade = 0;  // mine-density grade 0 to 5
  std::int32_t mine = 0;   // replaced at load by the mine count rule
  std::string zone;        // joins ZoneData::zone
  std::int32_t maptype = 0;
  std::int32_t mapversion = 0;
  std::int32_t package = 0;

  const std::string& Name() const { return name; }
  std::int32_t Tile() const { return tile; }
  std::int32_t Grade() const { return grade; }
  std::int32_t Mine() const { return mine; }
  void SetMine(std::int32_t value) { mine = value; }
  const std::string& Zone() const { return zone; }
  std::int32_t Maptype() const { return maptype; }
  std::int32_t Mapversion() const { return mapversion; }
  std::int32_t Package() const { return package; }

  // Every row of the table that fills a record, in file order; a repeated name keeps the first.
  static std::vector<NationInfoData> FromCsv(const engine::CsvTable& table,
                                             const std::string& sourceName);
};

}  // namespace quillmap
