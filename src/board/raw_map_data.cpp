/*
 * Reads and writes map records as JSON and derives cell counts, mine counts and target times from
 * them. FromJson parses the text, checks members one by one through MemberReader and recounts a
 * stored cell total; a refusal is logged and gives no map. The mine formulas multiply cells by a
 * density for the grade and by a factor for the world map's current level, while the time formulas
 * use cells and grade alone. Both go through TileCount, which keeps its result in the record.
 */
#include "board/raw_map_data.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/log.h"
#include "shell/world_map_view.h"

namespace quillmap {

namespace {

using Json = nlohmann::json;

// Mines per cell by grade, 1 to 5.
float GradeDensity(std::int32_t grade) {
  switch (grade) {
    case 1:
      return 0.1f;
    case 2:
      return 0.11f;
    case 3:
      return 0.115f;
    case 4:
      return 0.12f;
    case 5:
      return 0.122f;
    default:
      // An unknown grade has no density, so the formulas give it zero mines.
      return 0.0f;
  }
}

// The pivot time factor by grade, 1 to 5; other grades leave it out.
float PivotFactor(std::int32_t grade) {
  switch (grade) {
    case 1:
      return 1.0f;
    case 2:
      return 1.15f;
    case 3:
      return 1.3f;
    case 4:
      return 1.45f;
    case 5:
      return 1.6f;
    default:
      return 1.0f;
  }
}

// Drops the fraction towards zero, never rounding up: 22.9 gives 22.
std::int32_t Truncate(float value) {
  return static_cast<std::int32_t>(value);
}

// Derives from runtime_error so that the handler in FromJson catches it together with the parser's
// own errors.
struct TooDeep : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads optional members into fields. An absent member leaves its field as it was and counts as
// success; false means a wrong value, already logged. It keeps references only, so the JSON object
// and the source name must outlive it.
class MemberReader {
 public:
  MemberReader(const Json& object, const std::string& sourceName)
      : object_(object), sourceName_(sourceName) {}

  bool Int(const char* name, std::int32_t& field) {
    const Json* member = Find(name);
    if (member == nullptr) return true;
    if (member->is_number_integer()) {
      // Unsigned values are checked apart: one beyond the int64 range would turn negative if read
      // as int64 and could slip past the limits below.
      if (member->is_number_unsigned()) {
        std::uint64_t value = member->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
          return Wrong(name, "a number out of range");
        }
        field = static_cast<std::int32_t>(value);
        return true;
      }
      std::int64_t value = member->get<std::int64_t>();
      if (value < std::numeric_limits<std::int32_t>::min() ||
          value > std::numeric_limits<std::int32_t>::max()) {
        return Wrong(name, "a number out of range");
      }
      field = static_cast<std::int32_t>(value);
      return true;
    }
    if (member->is_number_float()) {
      double value = member->get<double>();
      // 12.0 passes as 12, while 12.5 is refused. The range is checked before the cast, which is
      // undefined for a double that does not fit.
      if (std::trunc(value) != value || value < std::numeric_limits<std::int32_t>::min() ||
          value > std::numeric_limits<std::int32_t>::max()) {
        return Wrong(name, "a whole number");
      }
      field = static_cast<std::int32_t>(value);
      return true;
    }
    return Wrong(name, "a number");
  }

  bool Float(const char* name, float& field) {
    const Json* member = Find(name);
    if (member == nullptr) return true;
    if (!member->is_number()) return Wrong(name, "a number");
    // Beyond float range it would become infinity, which JSON cannot write back.
    const float value = member->get<float>();
    if (!std::isfinite(value)) return Wrong(name, "a number within float range");
    field = value;
    return true;
  }

  bool Text(const char* name, std::string& field) {
    const Json* member = Find(name);
    if (member == nullptr) return true;
    if (!member->is_string()) return Wrong(name, "a string");
    field = member->get<std::string>();
    return true;
  }

  // null is how a map without a nation key is written.
  bool OptionalText(const char* name, std::optional<std::string>& field) {
    const Json* member = Find(name);
    if (member == nullptr) return true;
    if (member->is_null()) {
      field.reset();
      return true;
    }
    if (!member->is_string()) return Wrong(name, "a string");
    field = member->get<std::string>();
    return true;
  }

 private:
  // A member written as null is found, not absent, so the readers other than OptionalText refuse
  // it.
  const Json* Find(const char* name) const {
    auto found = object_.find(name);
    return found != object_.end() ? &*found : nullptr;
  }

  bool Wrong(const char* name, const char* expected) const {
    engine::Log::Error("RawMapData: {}: member '{}' should be {}; map not loaded", sourceName_,
                       name, expected);
    return false;
  }

  const Json& object_;
  const std::string& sourceName_;
};

}  // namespace

bool RawMapData::FitsBoardLimits() const {
  // Widened to 64 bits before multiplying, so the product of two large sides cannot overflow.
  return rows <= MAX_SIDE && cols <= MAX_SIDE && std::int64_t{rows} * cols <= MAX_CELLS;
}

std::int32_t RawMapData::CountCells() const {
  // A record without its sides yet (made in code) counts its whole grid.
  const std::size_t positions = rows > 0 && cols > 0
                                    ? static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols)
                                    : rawTileData.size();
  // The smaller size keeps the end inside a grid text shorter than rows * cols, and text beyond
  // that product is not counted: 2 x 3 with "oxmoxoo" looks at six characters and finds 4 cells.
  const auto end = rawTileData.begin() + static_cast<std::ptrdiff_t>(std::min(positions, rawTileData.size()));
  return static_cast<std::int32_t>(
      std::count_if(rawTileData.begin(), end, [](char c) { return c == 'o' || c == 'm'; }));
}

// A negative tileCount means not counted yet. Once counted, the number is kept, so later changes
// to the grid do not show in it.
std::int32_t RawMapData::TileCount() {
  if (tileCount >= 0) return tileCount;
  tileCount = CountCells();
  return tileCount;
}

std::int32_t RawMapData::FixedMineCount() const {
  return static_cast<std::int32_t>(std::count(rawTileData.begin(), rawTileData.end(), 'm'));
}

std::int32_t RawMapData::GetMineCount() {
  return GetMineCount(CurrentLevelFactor());
}

std::int32_t RawMapData::GetMineCount(float levelFactor) {
  // Difficulty 0 takes the mines marked in the grid itself, and the level factor does not touch
  // them.
  if (difficulty == 0) return FixedMineCount();
  const float base = static_cast<float>(TileCount()) * GradeDensity(difficulty);
  // 150 cells at grade 3 make 17.25; a factor of 1.3 gives 22.425, so 22 mines, and 0.7 gives 12.
  return Truncate(base * levelFactor);
}

std::int32_t RawMapData::GetMineCount(std::int32_t tileCount, std::int32_t grade) {
  return GetMineCount(tileCount, grade, CurrentLevelFactor());
}

std::int32_t RawMapData::GetMineCount(std::int32_t tileCount, std::int32_t grade,
                                      float levelFactor) {
  // With no grid to count marks in, grade 0 starts from 3 mines here, and the factor does apply:
  // 1.3 gives 3.9, cut to 3, and 0.7 gives 2.
  const float base = grade == 0 ? 3.0f : static_cast<float>(tileCount) * GradeDensity(grade);
  return Truncate(base * levelFactor);
}

float RawMapData::GetMineCountControlInHarrowdale(float mine_count) {
  // Scales without truncating, so the caller receives any fraction.
  return mine_count * CurrentLevelFactor();
}

float RawMapData::LevelFactor(int level) {
  switch (level) {
    case 0:
      return 0.7f;
    case 2:
      return 1.3f;
    default:
      return 1.0f;
  }
}

float RawMapData::CurrentLevelFactor() {
  // Looked up anew on each call, so the same map can give another mine count after the level
  // changes. A scene without a world map counts as factor 1.
  const IWorldMapView* worldMap = IWorldMapView::FindInCurrentScene();
  return worldMap != nullptr ? LevelFactor(worldMap->GetCurrentLevel()) : 1.0f;
}

float RawMapData::CalcPivotTime() {
  // 150 cells at grade 3 give 150 * 0.5 * 1.3 = 97.5.
  return static_cast<float>(TileCount()) * 0.5f * PivotFactor(difficulty);
}

std::int32_t RawMapData::GetGradeTime(std::int32_t grade) {
  const float pivot = CalcPivotTime();
  // Grade 1 must finish in half the pivot and any other grade in the whole of it: a pivot of 97.5
  // gives 48 and 97.
  return Truncate(grade == 1 ? pivot * 0.5f : pivot * 1.0f);
}

std::int32_t RawMapData::CalcWinGrade(double time) {
  const float pivot = CalcPivotTime();
  // The limits are truncated as in GetGradeTime and are inclusive. With a pivot of 97.5, a time of
  // 48 earns grade 1, 48.5 and 97 earn 2, and 97.2 earns 3.
  if (Truncate(pivot * 0.5f) >= time) return 1;
  if (Truncate(pivot) >= time) return 2;
  return 3;
}

std::optional<RawMapData> RawMapData::FromJson(std::string_view text,
                                               const std::string& sourceName) {
  Json parsed;
  try {
    auto refuseDeepNesting = [](int depth, Json::parse_event_t event, Json&) {
      const bool opens =
          event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
      // The outermost bracket arrives at depth 0, so MAX_JSON_DEPTH levels pass and the next one
      // throws. Returning false would only discard that value and let the parser go on.
      if (opens && depth >= MAX_JSON_DEPTH) throw TooDeep("nested too deeply");
      return true;
    };
    parsed = Json::parse(text.begin(), text.end(), refuseDeepNesting);
  } catch (const std::exception& failure) {
    engine::Log::Error("RawMapData: {} is not a readable map ({})", sourceName, failure.what());
    return std::nullopt;
  }
  // Needed because find() on an array or a number simply finds nothing, and such a text would pass
  // as a map of default values.
  if (!parsed.is_object()) {
    engine::Log::Error("RawMapData: {} does not hold a JSON object; map not loaded", sourceName);
    return std::nullopt;
  }

  RawMapData map;
  MemberReader read(parsed, sourceName);
  // The chain stops at the first wrong member, so one error is logged and the half-filled map is
  // dropped.
  const bool complete =
      read.Int("rows", map.rows) && read.Int("cols", map.cols) &&
      read.Int("difficulty", map.difficulty) && read.Text("rawTileData", map.rawTileData) &&
      read.OptionalText("nation", map.nation) && read.Text("bgImageName", map.bgImageName) &&
      read.Float("bgPostionX", map.bgPostionX) && read.Float("bgPostionY", map.bgPostionY) &&
      read.Int("tileCount", map.tileCount);
  if (!complete) return std::nullopt;
  // A stored count is only a cache of the grid's: it is counted again, never trusted. A
  // file without one (or with -1, "not counted yet") keeps it for later, as a new record does.
  if (map.tileCount >= 0) {
    // Relies on rows, cols and the grid having been read above.
    const std::int32_t counted = map.CountCells();
    if (map.tileCount != counted) {
      engine::Log::Warning("RawMapData: {} says it has {} cells but its grid has {}; the grid's count is used",
                           sourceName, map.tileCount, counted);
    }
    map.tileCount = counted;
  }
  return map;
}

std::string RawMapData::ToJson() const {
  // The ordered type writes members in the order they are set here; the plain one would sort them
  // by name.
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  object["rows"] = rows;
  object["cols"] = cols;
  object["difficulty"] = difficulty;
  object["rawTileData"] = rawTileData;
  if (nation) {
    object["nation"] = *nation;
  } else {
    // Written as null rather than left out, which OptionalText reads back as no nation.
    object["nation"] = nullptr;
  }
  object["bgImageName"] = bgImageName;
  object["bgPostionX"] = bgPostionX;
  object["bgPostionY"] = bgPostionY;
  object["tileCount"] = tileCount;
  return object.dump();
}

}  // namespace quillmap
