#pragma once
// One CSV text through the table reader and into the game's two world tables, as the loading
// of CSV/World/ZoneData and CSV/World/NationInfoData does it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/csv_reader.h"
#include "engine/log.h"
#include "fuzz_check.h"
#include "shell/nation_info_data.h"
#include "shell/zone_data.h"

namespace quillmap::fuzz {

inline int CsvEntry(const std::uint8_t* data, std::size_t size) {
  engine::Log::Capture quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<engine::CsvTable> table = engine::CsvReader::Parse(text, "fuzz.csv");
  if (!table) return 0;
  int previousLine = 0;
  for (const engine::CsvRow& row : table->rows) {
    QUILLMAP_FUZZ_CHECK(row.fields.size() <= table->header.size());
    QUILLMAP_FUZZ_CHECK(row.line > previousLine);
    previousLine = row.line;
  }
  QUILLMAP_FUZZ_CHECK(ZoneData::FromCsv(*table, "fuzz.csv").size() <= table->rows.size());
  QUILLMAP_FUZZ_CHECK(NationInfoData::FromCsv(*table, "fuzz.csv").size() <= table->rows.size());
  return 0;
}

}  // namespace quillmap::fuzz
