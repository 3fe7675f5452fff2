#pragma once
// One map file through the loader's JSON reading, then every figure the board and the result
// screen take from a map. A map that reads must write and read back as the same map.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "board/raw_map_data.h"
#include "engine/log.h"
#include "fuzz_check.h"

namespace quillmap::fuzz {

inline int MapFileEntry(const std::uint8_t* data, std::size_t size) {
  engine::Log::Capture quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<RawMapData> map = RawMapData::FromJson(text, "Json/World/Fuzz");
  if (!map) return 0;

  const std::string written = map->ToJson();
  std::optional<RawMapData> back = RawMapData::FromJson(written, "written");
  QUILLMAP_FUZZ_CHECK(back.has_value());
  QUILLMAP_FUZZ_CHECK(back->ToJson() == written);

  map->TileCount();
  map->FixedMineCount();
  for (int level = 0; level < 3; ++level) map->GetMineCount(RawMapData::LevelFactor(level));
  map->GetMineCount();
  map->CalcPivotTime();
  for (std::int32_t grade = 0; grade <= 3; ++grade) map->GetGradeTime(grade);
  map->CalcWinGrade(0.0);
  map->CalcWinGrade(1e9);
  RawMapData::GetMineCount(map->TileCount(), map->difficulty, 1.3f);
  return 0;
}

}  // namespace quillmap::fuzz
