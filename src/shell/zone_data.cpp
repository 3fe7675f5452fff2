/*
 * Binds four named CSV columns to the fields of a zone record and gives the table filler the zone
 * text as each row's key.
 */
#include "shell/zone_data.h"

namespace quillmap {

std::vector<ZoneData> ZoneData::FromCsv(const engine::CsvTable& table,
                                        const std::string& sourceName) {
  engine::CsvColumns<ZoneData> columns;
  columns.Int("index", &ZoneData::index)
      .Text("zone", &ZoneData::zone)
      .Text("continent", &ZoneData::continent)
      .Int("unlock_price", &ZoneData::unlock_price);
  return columns.Fill(table, sourceName, [](const ZoneData& row) { return row.zone; });
}

}  // namespace quillmap
