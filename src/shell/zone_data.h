#pragma once
// One row of the zone table (CSV/<data set>/ZoneData).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/csv_reader.h"

namespace quillmap {

struct ZoneData {
  std::int32_t index = 0;         // not used
  std::string zone;               // the zone key
  std::string continent;          // the continent the zone lies in
  std::int32_t unlock_price = 0;  // loaded, never read: no zone is ever locked

  std::int32_t Index() const { return index; }
  const std::string& Zone() const { return zone; }
  const std::string& Continent() const { return continent; }
  std::int32_t UnlockPrice() const { return unlock_price; }

  // Every row of the table that fills a record, in file order; a repeated zone keeps the first.
  static std::vector<ZoneData> FromCsv(const engine::CsvTable& table,
                                       const std::string& sourceName);
};

}  // namespace quillmap
