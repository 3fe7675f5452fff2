// The board model: cell counts, mine counts and the level factor, cell sprite names, the
// grading times, map files (and every map file the game ships).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/mangle.h"
#include "board/guide_tile.h"
#include "board/map_loader.h"
#include "board/raw_map_data.h"
#include "board/tile.h"
#include "engine/camera.h"
#include "engine/csv_reader.h"
#include "engine/log.h"
#include "shell/nation_info_data.h"
#include "shell/world_map_view.h"
#include "support/scene_harness.h"
#include "support/level_world_map.h"

namespace quillmap::testing {
namespace {

using engine::LogLevel;
using engine::Vector2;
using engine::testing::SceneHarness;

// The default tileCount of -1 means the count is not known yet, so TileCount() has to work it out
// from the grid. A value of 0 or more stands for a count stored with the map.
RawMapData MapWith(std::string grid, std::int32_t difficulty, std::int32_t tileCount = -1) {
  RawMapData map;
  map.rawTileData = std::move(grid);
  map.difficulty = difficulty;
  map.tileCount = tileCount;
  return map;
}

// In the first case "ooxmx?o" holds three 'o' and one 'm', which makes 4; the 'x' and the unknown
// '?' are passed over. The two stored cases use a grid that disagrees with the stored number, so a
// recount would show up as 3.
TEST(RawMapData, CountsCellsOnceAndTrustsAStoredCount) {
  struct CountCase {
    const char* label;
    std::string grid;
    std::int32_t stored;
    std::int32_t expected;
  };
  const std::vector<CountCase> cases = {
      {"counted: o and m only", "ooxmx?o", -1, 4},
      {"120 cells", std::string(100, 'o') + std::string(20, 'm') + "xxxx", -1, 120},
      {"empty grid", "", -1, 0},
      {"stored count trusted", "ooo", 7, 7},
      {"stored zero trusted", "ooo", 0, 0},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.label);
    RawMapData map = MapWith(c.grid, 1, c.stored);
    EXPECT_EQ(map.TileCount(), c.expected);
    // The field is checked after the call because TileCount() writes its result back: a map that
    // starts at -1 holds 4 afterwards. The stored 0 must stay 0, so it may not be mistaken for
    // "not counted".
    EXPECT_EQ(map.tileCount, c.expected);
  }

  // The count is cached: later changes of the grid are not seen.
  RawMapData map = MapWith("oo", 1);
  EXPECT_EQ(map.TileCount(), 2);
  map.rawTileData = "oooo";
  EXPECT_EQ(map.TileCount(), 2);
}

// The factor is applied before the fraction is dropped. At grade 3, 150 cells give 17 at factor
// 1.0 but 12 at 0.7, whereas 17 x 0.7 = 11.9 would have been cut to 11. Grade 0 shows the cut
// itself: 3 mines become 2.1, 3.0 and 3.9, hence 2, 3 and 3. Grades outside 0 to 5, and a board
// without cells, give no mines.
TEST(RawMapData, TableMineCountsFollowGradeAndLevel) {
  struct MineCase {
    std::int32_t tiles;
    std::int32_t grade;
    std::int32_t easy, hard, crazy;
  };
  const std::vector<MineCase> cases = {
      {150, 1, 10, 15, 19},
      {150, 3, 12, 17, 22},
      {400, 5, 34, 48, 63},
      {150, 2, 11, 16, 21},
      {963, 4, 80, 115, 150},
      {150, 0, 2, 3, 3},  // a table row cannot know fixed mines: 3 of them,
                          // scaled
      {150, 6, 0, 0, 0},
      {150, -1, 0, 0, 0},
      {0, 5, 0, 0, 0},
  };
  for (const MineCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.tiles << " cells, grade " << c.grade);
    EXPECT_EQ(RawMapData::GetMineCount(c.tiles, c.grade, RawMapData::LevelFactor(0)), c.easy);
    EXPECT_EQ(RawMapData::GetMineCount(c.tiles, c.grade, RawMapData::LevelFactor(1)), c.hard);
    EXPECT_EQ(RawMapData::GetMineCount(c.tiles, c.grade, RawMapData::LevelFactor(2)), c.crazy);
  }
}

// Levels 3 and -1 are not pulled to the nearest known level; they fall back to 1.0, so an
// unexpected level leaves the mine count unscaled.
TEST(RawMapData, LevelFactorIsOneExceptForEasyAndCrazy) {
  EXPECT_FLOAT_EQ(RawMapData::LevelFactor(0), 0.7f);
  EXPECT_FLOAT_EQ(RawMapData::LevelFactor(1), 1.0f);
  EXPECT_FLOAT_EQ(RawMapData::LevelFactor(2), 1.3f);
  EXPECT_FLOAT_EQ(RawMapData::LevelFactor(3), 1.0f);
  EXPECT_FLOAT_EQ(RawMapData::LevelFactor(-1), 1.0f);
}

// The member overload takes the cells and the grade from the map, and for the same 150 cells it
// must agree with the static one: 10, 15 and 19 at grade 1. They part at grade 0, where the map
// can count its own 'm' cells. "ooomm" gives 2 at each of the three levels, while the static form
// would scale a fixed 3.
TEST(RawMapData, MapMineCountsUseTheGridAndFixedMinesAreNeverScaled) {
  struct MapCase {
    const char* label;
    std::string grid;
    std::int32_t difficulty;
    std::int32_t easy, hard, crazy;
  };
  const std::vector<MapCase> cases = {
      {"grade 1 of 150 cells", std::string(150, 'o'), 1, 10, 15, 19},
      {"'m' is an ordinary cell at grade 3", std::string(100, 'o') + std::string(50, 'm'), 3, 12,
       17, 22},
      // Every 'm' holds a mine at grade 0, whatever the level, so the count is theirs.
      {"grade 0 counts m only", "ooomm", 0, 2, 2, 2},
      {"grade 0 without m", "oooo", 0, 0, 0, 0},
      {"empty grid", "", 3, 0, 0, 0},
      {"difficulty out of range", std::string(150, 'o'), 9, 0, 0, 0},
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE(c.label);
    RawMapData map = MapWith(c.grid, c.difficulty);
    EXPECT_EQ(map.GetMineCount(RawMapData::LevelFactor(0)), c.easy);
    EXPECT_EQ(map.GetMineCount(RawMapData::LevelFactor(1)), c.hard);
    EXPECT_EQ(map.GetMineCount(RawMapData::LevelFactor(2)), c.crazy);
  }
}

// The overloads without a factor look the level up in the scene at each call. That is why the same
// map goes from 15 to 10 to 19 while the test changes nothing but the world map. A change that
// caches the factor in the map would break this.
TEST(RawMapData, LevelFactorComesFromTheWorldMapOfTheScene) {
  SceneHarness h;
  // 150 cells at grade 1 make 15 mines at factor 1.0. Level 0 turns that into 10.5, cut to 10, and
  // level 2 into 19.5, cut to 19.
  RawMapData map = MapWith(std::string(150, 'o'), 1);
  // No world map in the scene: unscaled.
  EXPECT_FLOAT_EQ(RawMapData::CurrentLevelFactor(), 1.0f);
  EXPECT_EQ(map.GetMineCount(), 15);
  EXPECT_EQ(RawMapData::GetMineCount(150, 1), 15);
  EXPECT_FLOAT_EQ(RawMapData::GetMineCountControlInHarrowdale(10.0f), 10.0f);

  auto* worldMap = h.scene().CreateGameObject("WorldMap")->AddComponent<LevelWorldMap>();
  worldMap->currentLevel = 0;
  EXPECT_EQ(map.GetMineCount(), 10);
  EXPECT_EQ(map.Mines(), 10);
  EXPECT_EQ(RawMapData::GetMineCount(150, 1), 10);
  // This one returns a float: 10.0 x 0.7 = 7.0 at level 0, and the 10.0 comes back as it was while
  // the scene has no world map.
  EXPECT_FLOAT_EQ(RawMapData::GetMineCountControlInHarrowdale(10.0f), 7.0f);
  worldMap->currentLevel = 2;
  EXPECT_EQ(map.GetMineCount(), 19);
  // Grade 0 through the static form is the fixed 3 again, here 3 x 1.3 = 3.9, cut to 3.
  EXPECT_EQ(RawMapData::GetMineCount(150, 0), 3);

  // A hidden world map still holds the level.
  worldMap->gameObject()->SetActive(false);
  EXPECT_EQ(map.GetMineCount(), 19);
}

// The second grade time is the pivot in whole seconds and the first is half of the pivot with the
// fraction dropped: 115 / 2 = 57.5 gives 57, and 145 / 2 = 72.5 gives 72. Difficulties 0 and 7
// have no factor of their own and use 1.0.
TEST(RawMapData, GradingTimesFollowThePivot) {
  struct GradeCase {
    std::int32_t difficulty;
    float pivot;
    std::int32_t gradeTime1, gradeTime2;
  };
  // 200 cells: pivot = 100 x factor.
  const std::vector<GradeCase> cases = {
      {1, 100.0f, 50, 100}, {2, 115.0f, 57, 115}, {3, 130.0f, 65, 130}, {4, 145.0f, 72, 145},
      {5, 160.0f, 80, 160}, {0, 100.0f, 50, 100}, {7, 100.0f, 50, 100},
  };
  for (const GradeCase& c : cases) {
    SCOPED_TRACE(c.difficulty);
    RawMapData map = MapWith(std::string(200, 'o'), c.difficulty);
    EXPECT_NEAR(map.CalcPivotTime(), c.pivot, 1e-3);
    EXPECT_EQ(map.GetGradeTime(1), c.gradeTime1);
    EXPECT_EQ(map.GetGradeTime(2), c.gradeTime2);
  }
  RawMapData map = MapWith(std::string(200, 'o'), 2);  // half pivot 57, pivot 115
  // Both limits are inclusive, and the comparison uses the whole-number grade time, not the exact
  // half pivot. So 57.0 still earns grade 1, but 57.5 is already grade 2 although it equals half
  // of 115. Anything above 115 is grade 3, with no upper end.
  EXPECT_EQ(map.CalcWinGrade(30.0), 1);
  EXPECT_EQ(map.CalcWinGrade(57.0), 1);
  EXPECT_EQ(map.CalcWinGrade(57.5), 2);
  EXPECT_EQ(map.CalcWinGrade(115.0), 2);
  EXPECT_EQ(map.CalcWinGrade(115.01), 3);
}

// The coordinates are arbitrary, because the sprite name depends on the state, the mine and the
// count around. With the defaults the result is a cell without a mine and with nothing around it.
Tile TileIn(ETileState state, bool mine = false, int around = 0) {
  Tile tile(Vector2(1, 2));
  tile.SetState(state);
  tile.SetIsMine(mine);
  tile.SetAroundMineCount(around);
  return tile;
}

TEST(Tile, SpriteNameByStateModeAndZoom) {
  struct SpriteCase {
    const char* label;
    Tile tile;
    ETileMode mode;
    bool minimap;
    bool eventMap;
    std::optional<float> cameraSize;
    const char* expected;
  };
  const std::vector<SpriteCase> cases = {
      {"new cell", Tile(), ETileMode::Normal, false, false, 3.0f, "block_lock"},
      {"closed, zoomed out", TileIn(ETileState::Lock), ETileMode::Normal, false, false, 3.01f,
       "block_lock_16"},
      {"closed, minimap", TileIn(ETileState::Lock), ETileMode::Normal, true, false, 5.0f,
       "block_lock_minimap"},
      {"closed in flag mode", TileIn(ETileState::Lock), ETileMode::Flag, false, false, 3.0f,
       "block_flag_mode"},
      {"closed in flag mode, zoomed out", TileIn(ETileState::Lock), ETileMode::Flag, false, false,
       4.0f, "block_flag_mode_16"},
      {"closed, event map", TileIn(ETileState::Lock), ETileMode::Normal, false, true, 3.0f,
       "block_lock_white"},
      {"closed, event map in the minimap", TileIn(ETileState::Lock), ETileMode::Normal, true, true,
       3.0f, "block_lock_minimap"},
      {"open 3 at 3.0", TileIn(ETileState::Open, false, 3), ETileMode::Normal, false, false, 3.0f,
       "block_3"},
      {"open 3 at 3.01", TileIn(ETileState::Open, false, 3), ETileMode::Normal, false, false, 3.01f,
       "block_3_16"},
      {"open 3 in the minimap", TileIn(ETileState::Open, false, 3), ETileMode::Normal, true, false,
       3.0f, "block_3_minimap"},
      {"open 0", TileIn(ETileState::Open), ETileMode::Normal, false, false, 1.0f, "block_0"},
      {"open mine", TileIn(ETileState::Open, true), ETileMode::Normal, false, false, 1.0f,
       "block_mine"},
      {"flag ignores flag mode", TileIn(ETileState::Flag), ETileMode::Flag, false, false, 1.0f,
       "block_flag"},
      {"question", TileIn(ETileState::Question), ETileMode::Normal, false, false, 1.0f,
       "block_question"},
      {"mine", TileIn(ETileState::Mine, true), ETileMode::GameOver, false, false, 1.0f,
       "block_mine"},
      {"wrong flag", TileIn(ETileState::NotMine), ETileMode::GameOver, false, false, 1.0f,
       "block_mine_wrong"},
      {"the mine that ended it", TileIn(ETileState::GameOverMine, true), ETileMode::GameOver, true,
       false, 1.0f, "block_mine_gameover_minimap"},
      {"unknown state keeps the suffix", TileIn(static_cast<ETileState>(42)), ETileMode::Normal,
       false, false, 3.5f, "_16"},
      {"no main camera: full size", TileIn(ETileState::Flag), ETileMode::Normal, false, false,
       std::nullopt, "block_flag"},
  };
  // The camera size is passed in, so these cases need no scene. An empty optional stands for a
  // scene without a main camera and gives the full-size name.
  for (const SpriteCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.tile.GetTileSpriteName(c.mode, c.minimap, c.eventMap, c.cameraSize), c.expected);
  }
}

// The overload without a size must take it from the scene's main camera and keep the same limit at
// 3.0. The first call runs before any camera exists, and the last one shows the minimap suffix
// winning even while the camera is zoomed out at 3.01.
TEST(Tile, SpriteNameReadsTheMainCameraOfTheScene) {
  SceneHarness h;
  Tile tile = TileIn(ETileState::Open, false, 3);
  EXPECT_EQ(tile.GetTileSpriteName(ETileMode::Normal, false, false), "block_3");
  auto* camera = h.scene().CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
  camera->isMain = true;
  camera->orthographicSize = 3.0f;
  EXPECT_EQ(tile.GetTileSpriteName(ETileMode::Normal, false, false), "block_3");
  camera->orthographicSize = 3.01f;
  EXPECT_EQ(tile.GetTileSpriteName(ETileMode::Normal, false, false), "block_3_16");
  EXPECT_EQ(tile.GetTileSpriteName(ETileMode::Normal, true, false), "block_3_minimap");
}

TEST(GuideTile, SpriteNameByState) {
  EXPECT_EQ(GuideTile(Vector2(0, 0), EGuideTileState::NotExist).GetTileSpriteName(), "block_grid");
  EXPECT_EQ(GuideTile(Vector2(0, 0), EGuideTileState::Tile).GetTileSpriteName(), "block_lock");
  // 5 is not a value of the enum; the name is then empty instead of falling back to one of the two
  // sprites.
  EXPECT_EQ(GuideTile(Vector2(0, 0), static_cast<EGuideTileState>(5)).GetTileSpriteName(), "");
  EXPECT_EQ(GuideTile().State(), EGuideTileState::NotExist);
}

// Unknown members such as "extra" are skipped. The keys must match the member names letter for
// letter, bgPostionX and bgPostionY included, or the map files lose their positions.
TEST(RawMapDataJson, ReadsMembersByNameAndKeepsNewValuesForTheRest) {
  std::optional<RawMapData> map = RawMapData::FromJson(
      R"({"rows":2,"cols":3,"difficulty":0,"rawTileData":"ooxxoo","nation":"Chile",
          "bgImageName":"Chile","bgPostionX":1.5,"bgPostionY":-2,"tileCount":4,"extra":[1]})",
      "Json/World/Chile");
  ASSERT_TRUE(map.has_value());
  EXPECT_EQ(map->rows, 2);
  EXPECT_EQ(map->cols, 3);
  EXPECT_EQ(map->difficulty, 0);
  EXPECT_EQ(map->rawTileData, "ooxxoo");
  EXPECT_EQ(map->nation, std::optional<std::string>("Chile"));
  EXPECT_EQ(map->bgImageName, "Chile");
  EXPECT_FLOAT_EQ(map->bgPostionX, 1.5f);
  EXPECT_FLOAT_EQ(map->bgPostionY, -2.0f);
  EXPECT_EQ(map->tileCount, 4);

  // Members left out keep the values of a new RawMapData: difficulty 1, not 0, and tileCount -1.
  // The -1 matters, since it makes TileCount() count the grid and find 2 cells in "om".
  std::optional<RawMapData> sparse = RawMapData::FromJson(R"({"rawTileData":"om"})", "sparse");
  ASSERT_TRUE(sparse.has_value());
  EXPECT_EQ(sparse->rows, 0);
  EXPECT_EQ(sparse->cols, 0);
  EXPECT_EQ(sparse->difficulty, 1);
  EXPECT_FALSE(sparse->nation.has_value());
  EXPECT_EQ(sparse->bgImageName, "");
  EXPECT_EQ(sparse->tileCount, -1);
  EXPECT_EQ(sparse->TileCount(), 2);

  // A whole number written as 3.0 is accepted for an integer member. For nation null means "none",
  // while a null grid is refused in the next test.
  std::optional<RawMapData> whole = RawMapData::FromJson(R"({"rows":3.0,"nation":null})", "w");
  ASSERT_TRUE(whole.has_value());
  EXPECT_EQ(whole->rows, 3);
  EXPECT_FALSE(whole->nation.has_value());
}

// A single bad member refuses the whole map. 4294967296 is 2 to the power 32 and does not fit a
// 32-bit integer; 1e99 fits a double but not a float. The last case is 65 levels deep, the outer
// object plus 64 arrays.
TEST(RawMapDataJson, RefusesWhatIsNotAMapWithAnErrorLine) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"not JSON", "rows: 2"},
      {"empty", ""},
      {"truncated", R"({"rows":2,"cols":)"},
      {"an array", "[1,2]"},
      {"a number", "42"},
      {"null", "null"},
      {"rows as text", R"({"rows":"2"})"},
      {"rows fractional", R"({"rows":2.5})"},
      {"rows out of range", R"({"rows":4294967296})"},
      {"cols as bool", R"({"cols":true})"},
      {"grid as number", R"({"rawTileData":5})"},
      {"grid as null", R"({"rawTileData":null})"},
      {"nation as number", R"({"nation":7})"},
      {"position as text", R"({"bgPostionX":"left"})"},
      {"position beyond float range", R"({"bgPostionY":1e99})"},
      {"tileCount as object", R"({"tileCount":{}})"},
      {"nested too deep", R"({"extra":)" + std::string(64, '[') + std::string(64, ']') + "}"},
  };
  for (const auto& [label, text] : cases) {
    SCOPED_TRACE(label);
    // A new capture for each case keeps the count of error lines to that case, so exactly one line
    // per refusal can be required.
    engine::Log::Capture capture;
    EXPECT_FALSE(RawMapData::FromJson(text, "Json/World/Broken").has_value());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains("Json/World/Broken"));
  }
  // 64 levels of nesting, the object itself included, are still fine.
  const std::string deepest = R"({"extra":)" + std::string(63, '[') + std::string(63, ']') + "}";
  EXPECT_TRUE(RawMapData::FromJson(deepest, "deep").has_value());
}

// Comparing the two texts covers every member ToJson() writes, so a member that is written but not
// read back shows up. 12.25 and -3.5 have exact binary forms, which keeps rounding out of the
// comparison.
TEST(RawMapDataJson, WhatTheEditorWritesReadsBack) {
  RawMapData map;
  map.rows = 2;
  map.cols = 3;
  map.difficulty = 5;
  map.rawTileData = "oxmooo";
  map.nation = "Peru";
  map.bgImageName = "Peru";
  map.bgPostionX = 12.25f;
  map.bgPostionY = -3.5f;
  map.tileCount = 5;
  std::optional<RawMapData> back = RawMapData::FromJson(map.ToJson(), "round trip");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->ToJson(), map.ToJson());
  // rfind with start position 0 can match nowhere but at the beginning, so this pins the order of
  // the first members.
  EXPECT_EQ(map.ToJson().rfind(R"({"rows":2,"cols":3,"difficulty":5,)", 0), 0u);

  RawMapData fresh;
  std::optional<RawMapData> freshBack = RawMapData::FromJson(fresh.ToJson(), "fresh");
  ASSERT_TRUE(freshBack.has_value());
  EXPECT_FALSE(freshBack->nation.has_value());
  // Writing a map must not fill in its cell count: an uncounted map comes back uncounted.
  EXPECT_EQ(freshBack->tileCount, -1);
}

TEST(MapLoader, AMissingMapGivesNone) {
  SceneHarness h;
  engine::Log::Capture capture;
  EXPECT_FALSE(LoadRawMapData("World", "Atlantis").has_value());
  EXPECT_TRUE(capture.Contains("Json/World/Atlantis"));
  // Without a game manager there is no data set to look in.
  EXPECT_FALSE(LoadRawMapData("Chile").has_value());
  EXPECT_TRUE(capture.Contains("no game manager"));
}

// This reads the game's own resources, so the test run must be able to find them.
TEST(MapLoader, LoadsAShippedMapThroughTheResources) {
  SceneHarness h;
  EXPECT_EQ(RawMapDataPath("World", "Chile"), "Json/World/Chile");
  std::optional<RawMapData> chile = LoadRawMapData("World", "Chile");
  ASSERT_TRUE(chile.has_value());
  EXPECT_EQ(chile->nation, std::optional<std::string>("Chile"));
  EXPECT_GT(chile->TileCount(), 0);
}

// The shipped world: every nation of the table has a map whose grid matches the table, and
// both of its textures.
TEST(WorldAssets, EveryNationRowHasAMatchingMapAndItsTextures) {
  SceneHarness h;
  engine::Resources& resources = h.engine().resources();
  std::optional<engine::CsvTable> table =
      engine::CsvReader::LoadResource("CSV/World/NationInfoData");
  ASSERT_TRUE(table.has_value());
  engine::Log::Capture capture;
  std::vector<NationInfoData> nations = NationInfoData::FromCsv(*table, "NationInfoData");
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0) << "every row of the table reads";
  EXPECT_EQ(nations.size(), table->rows.size());
  // Without this, a nearly empty table would let the loop below pass while checking almost
  // nothing.
  ASSERT_GT(nations.size(), 100u);

  for (const NationInfoData& nation : nations) {
    SCOPED_TRACE(nation.name);
    std::optional<RawMapData> map = LoadRawMapData("World", nation.name);
    ASSERT_TRUE(map.has_value());
    // The cast makes the product a std::size_t, wide enough for the sizes and of the same type as
    // the grid's length.
    EXPECT_EQ(static_cast<std::size_t>(map->rows) * map->cols, map->rawTileData.size());
    // The cells are counted here independently of TileCount(), which would trust a count stored in
    // the file. Both numbers must equal the table's, so a stale stored count is found as well.
    const auto cells = std::count_if(map->rawTileData.begin(), map->rawTileData.end(),
                                     [](char c) { return c == 'o' || c == 'm'; });
    EXPECT_EQ(cells, nation.tile);
    EXPECT_EQ(map->TileCount(), nation.tile);
    // Outside 0 to 5 the mine count is 0, so a wrong grade in the table would give a board without
    // mines.
    EXPECT_GE(nation.grade, 0);
    EXPECT_LE(nation.grade, 5);
    EXPECT_TRUE(resources.Exists("Texture/World/Cover/" + nation.name));
    EXPECT_TRUE(resources.Exists("Texture/World/Edge/" + nation.name));
  }
}

TEST(WorldAssets, EveryZoneOfTheNationsIsInTheZoneTable) {
  SceneHarness h;
  std::optional<engine::CsvTable> zones = engine::CsvReader::LoadResource("CSV/World/ZoneData");
  std::optional<engine::CsvTable> nations =
      engine::CsvReader::LoadResource("CSV/World/NationInfoData");
  ASSERT_TRUE(zones.has_value());
  ASSERT_TRUE(nations.has_value());
  std::set<std::string> zoneKeys;
  for (const engine::CsvRow& row : zones->rows) zoneKeys.insert(*row.Find("zone"));
  // A set drops duplicates, so equal sizes mean that no zone key appears twice.
  EXPECT_EQ(zoneKeys.size(), zones->rows.size());
  for (const NationInfoData& nation : NationInfoData::FromCsv(*nations, "NationInfoData")) {
    EXPECT_TRUE(zoneKeys.count(nation.zone)) << nation.name << " in " << nation.zone;
  }
}

using test_support::Mangle;

// A refusal is a fine answer to a damaged text. What fails the test is a crash, or a map that was
// accepted but does not survive being written and read again. The seed is fixed, so a failing
// round can be repeated.
TEST(RawMapDataJson, DamagedMapFilesNeverCrash) {
  const std::string good =
      R"({"rows":2,"cols":3,"difficulty":0,"rawTileData":"ooxxmo","nation":"Chile",)"
      R"("bgImageName":"","bgPostionX":1.5,"bgPostionY":0,"tileCount":-1})";
  std::mt19937 random(5);
  engine::Log::Capture quiet;
  for (int i = 0; i < 3000; ++i) {
    std::optional<RawMapData> map = RawMapData::FromJson(Mangle(good, random), "damaged");
    if (!map) continue;
    // Whatever was read writes and reads back the same.
    std::optional<RawMapData> again = RawMapData::FromJson(map->ToJson(), "again");
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->ToJson(), map->ToJson());
    // The result is of no interest; the call just has to cope with whatever grid and difficulty
    // got through. The factor is given, so no scene is needed.
    map->GetMineCount(1.0f);
  }
}

}  // namespace
}  // namespace quillmap::testing
