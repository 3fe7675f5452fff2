/*
 * Turns the nation table into records by tying column names to members and letting the column
 * reader fill one record per row.
 */
#include "shell/nation_info_data.h"

namespace quillmap {

std::vector<NationInfoData> NationInfoData::FromCsv(const engine::CsvTable& table,
                                                    const std::string& sourceName) {
  engine::CsvColumns<NationInfoData> columns;
  columns.Int("index", &NationInfoData::index)
      .Text("name", &NationInfoData::name)
      .Int("tile", &NationInfoData::tile)
      .Int("grade", &NationInfoData::grade)
      .Int("mine", &NationInfoData::mine)
      .Text("zone", &NationInfoData::zone)
      .Int("maptype", &NationInfoData::maptype)
      .Int("mapversion", &NationInfoData::mapversion)
      .Int("package", &NationInfoData::package);
  // The name serves as the row's key, which is what makes a second row with the same name a
  // repeat.
  return columns.Fill(table, sourceName, [](const NationInfoData& row) { return row.name; });
}

}  // namespace quillmap
