#pragma once
// The map of one nation's board as the game's resources hold it: a rows x cols grid string,
// one character per position from the top row down ('o' a cell, 'm' a cell holding a fixed
// mine at grade 0, anything else no cell), the mine-density grade and a few values only the
// map editor uses.
//
// Mine counts scale with the level chosen on the world map: Easy 0.7, Hard 1.0, Crazy 1.3.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillmap {

class RawMapData {
 public:
  static constexpr int MAX_JSON_DEPTH = 64;
  // The largest board the game plays: the map editor's grid side, and a cell budget that
  // keeps the board's meshes and per-cell tables small. The board refuses a map beyond either
  // before anything of it is built.
  static constexpr std::int32_t MAX_SIDE = 256;
  static constexpr std::int32_t MAX_CELLS = 65536;

  std::int32_t rows = 0;
  std::int32_t cols = 0;
  std::int32_t difficulty = 1;  // grade 0 to 5; the board puts the nation's grade here
  std::string rawTileData;
  std::optional<std::string> nation;  // the key the map editor saved it under
  std::string bgImageName;            // map editor only
  float bgPostionX = 0;               // map editor only
  float bgPostionY = 0;               // map editor only
  std::int32_t tileCount = -1;        // cached cell count; -1 until counted

  // The number of 'o' and 'm' among the rows x cols positions of the grid (the ones the
  // board builds; the whole grid while rows or cols is not set), counted once. A stored count of 0 or more is trusted as it stands (the
  // grid is not watched for later changes); FromJson counts afresh whatever the file says.
  std::int32_t CountCells() const;
  // Whether rows and cols stay within MAX_SIDE and MAX_CELLS.
  bool FitsBoardLimits() const;
  std::int32_t TileCount();

  // The mines of this map at the world map's current level. Grade 0 maps place a mine on
  // every 'm', whatever the level, so their count is the number of 'm' unscaled: a scaled
  // count would never match the mines on the board and the game could not be won.
  std::int32_t GetMineCount();
  std::int32_t Mines() { return GetMineCount(); }
  std::int32_t GetMineCount(float levelFactor);

  // The same rule for a nation known only by its table row (tile, grade); grade 0 counts 3
  // mines as a table row cannot know the fixed ones.
  static std::int32_t GetMineCount(std::int32_t tileCount, std::int32_t grade);
  static std::int32_t GetMineCount(std::int32_t tileCount, std::int32_t grade, float levelFactor);

  static float GetMineCountControlInHarrowdale(float mine_count);

  // 0.7 for Easy, 1.3 for Crazy, 1.0 for Hard and anything else.
  static float LevelFactor(int level);
  // The factor of the world map's current level; 1.0 when the scene has no world map.
  static float CurrentLevelFactor();

  // Grading of a finished game by its time.
  float CalcPivotTime();
  std::int32_t GetGradeTime(std::int32_t grade);
  std::int32_t CalcWinGrade(double time);

  std::int32_t FixedMineCount() const;  // the 'm' characters of the grid

  // Builds a record from a map file's JSON object, member by member; a member the text lacks
  // keeps the new-record value. None (and an error line naming sourceName) for a text that is
  // not a JSON object, a member of the wrong type or nesting deeper than MAX_JSON_DEPTH. A
  // stored tileCount is not trusted: the record's count is the grid's own. The sides are
  // read as they stand: the board refuses a map beyond FitsBoardLimits before building
  // anything, the editor says what it can hold.
  static std::optional<RawMapData> FromJson(std::string_view text, const std::string& sourceName);
  // The form the map editor writes: every field, by name.
  std::string ToJson() const;
};

}  // namespace quillmap
