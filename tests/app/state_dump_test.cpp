// The world map's side of --dump-state, read from the real game scene built on the
// three-nation world of tests/fixtures/worldmap3: what it says must be what the player sees
// and where a script must tap.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/state_dump.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "engine/sdl/sdl_image_codec.h"
#include "scenes/game_world_scene.h"
#include "shell/object_pool.h"
#include "storage/option_manager.h"
#include "support/scene_harness.h"
#include "support/world_map_fixture_assets.h"
#include "ui/ui_texture.h"
#include "worldmap/nation.h"
#include "worldmap/nation_info_ui.h"
#include "worldmap/user_data_manager.h"
#include "worldmap/world_map_manager.h"

namespace {

using nlohmann::json;
using quillmap::WorldMapManager;

constexpr int kWidth = 960;
constexpr int kHeight = 600;

// Assembled once per test program and removed when it ends.
struct AssembledAssets {
  std::filesystem::path folder = quillmap_test::AssembleWorldMap3Assets(
      std::filesystem::temp_directory_path() / ("quillmap-state-dump-assets-" + std::to_string(getpid())));
  ~AssembledAssets() {
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
  }
};

std::filesystem::path FixtureAssets() {
  static const AssembledAssets assets;
  return assets.folder;
}

engine::testing::HarnessOptions Options() {
  engine::testing::HarnessOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.assetsPath = FixtureAssets().string();
  return options;
}

class WorldMapDumpTest : public ::testing::Test {
 protected:
  WorldMapDumpTest() : h(Options()) {}

  void SetUp() override {
    ASSERT_FALSE(FixtureAssets().empty());
    quillmap::ObjectPool::Clear();
    quillmap::OptionManager::DropInstance();
    h.platform().UseImageCodec(&codec);
    h.engine().resources().Configure(FixtureAssets().string(), &codec);
    scenes::RegisterGameWorldScene(h.engine());
    ASSERT_TRUE(h.engine().LoadSceneNow(scenes::kGameWorldSceneName));
    h.Step();
    map = WorldMapManager::Instance();
    progress = quillmap::UserDataManager::Instance();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(progress, nullptr);
    // The intro and the letter that follows it on a first start.
    ASSERT_TRUE(h.StepUntil([&] { return !map->bPlayAni; }, 400));
  }
  void TearDown() override { quillmap::ObjectPool::Clear(); }

  json WorldMap() { return app::DumpGameState(h.engine())["worldMap"]; }

  quillmap::Nation* NationNamed(const std::string& key) {
    for (const auto& nation : map->nationList) {
      if (nation && nation->NationName() == key) return nation.get();
    }
    return nullptr;
  }

  // Dumps count from the top-left, the engine's pointer from the bottom-left.
  void TapScreenPoint(const json& screen) {
    h.Tap(screen[0].get<float>(), static_cast<float>(kHeight) - screen[1].get<float>());
  }

  engine::sdl::SdlImageCodec codec;
  engine::testing::SceneHarness h;
  WorldMapManager* map = nullptr;
  quillmap::UserDataManager* progress = nullptr;
};

TEST_F(WorldMapDumpTest, AFirstStartShowsEveryNationUnclearedAndTheLetter) {
  const json state = WorldMap();
  EXPECT_EQ(state["mode"], "NationSelectMode");
  EXPECT_EQ(state["currentLevel"], 0);
  EXPECT_EQ(state["unlockedLevels"], json::array({0}));
  EXPECT_FALSE(state["bPlayAni"].get<bool>());
  EXPECT_TRUE(state["viewedLetter"].get<bool>());
  EXPECT_EQ(state["popups"], json::array({"IntroLetterPopup"}));
  EXPECT_EQ(state["progress"], "0 / [FFF441]3[-]");
  EXPECT_FALSE(state["infoPanelShown"].get<bool>());
  EXPECT_TRUE(state["selectedNation"].is_null());
  ASSERT_EQ(state["nations"].size(), 3u) << state["nations"].dump();
  for (const char* key : {"Avalon", "Brigadoon", "Cockaigne"}) {
    const json& nation = state["nations"][key];
    EXPECT_EQ(nation["colourState"], "notCleared") << key;
    EXPECT_EQ(nation["colour"], quillmap::Nation::noClearColor.ToHex()) << key;
    EXPECT_TRUE(nation["onScreen"].get<bool>()) << key;
    EXPECT_EQ(nation["bestTimes"], json::array({json::array(), json::array(), json::array()})) << key;
  }
}

// The colour state is read off the shape as drawn, per level, and the best times per level
// off the player's records.
TEST_F(WorldMapDumpTest, ColoursFollowTheCurrentLevelAndTimesEveryLevel) {
  progress->SetClearNationData("Avalon", "61.03125:83.5");
  NationNamed("Avalon")->UpdateUI();
  json state = WorldMap();
  EXPECT_EQ(state["nations"]["Avalon"]["colourState"], "cleared");
  EXPECT_EQ(state["nations"]["Avalon"]["colour"], quillmap::Nation::clearColor.ToHex());
  EXPECT_EQ(state["nations"]["Avalon"]["bestTimes"], json::parse("[[61.03125, 83.5], [], []]"));
  EXPECT_EQ(state["nations"]["Brigadoon"]["colourState"], "notCleared");

  // A nation whose shape is tinted with neither colour says so rather than passing for one.
  NationNamed("Cockaigne")->NationTexture()->SetColor(engine::Color{1, 0, 0, 1});
  EXPECT_EQ(WorldMap()["nations"]["Cockaigne"]["colourState"], "other");

  progress->UnLockNextLevel(1);
  map->ChangeLevel(1);
  ASSERT_TRUE(h.StepUntil([&] { return !map->bPlayAni; }, 400));
  state = WorldMap();
  EXPECT_EQ(state["currentLevel"], 1);
  EXPECT_EQ(state["unlockedLevels"], json::array({0, 1}));
  EXPECT_EQ(state["nations"]["Avalon"]["colourState"], "notCleared");
  EXPECT_EQ(state["nations"]["Avalon"]["bestTimes"][0], json::parse("[61.03125, 83.5]"));
}

// A tap on the screen point the dump gives for a nation picks that nation, wherever the
// camera has been moved since.
TEST_F(WorldMapDumpTest, ATapOnANationsScreenPointPicksIt) {
  h.Key(engine::Key::Escape);  // the letter
  h.Step();
  ASSERT_TRUE(WorldMap()["popups"].empty()) << WorldMap()["popups"].dump();
  for (const char* key : {"Cockaigne", "Avalon", "Brigadoon"}) {
    SCOPED_TRACE(key);
    map->nationInfoUI->CloseUI();
    h.Step();
    const json before = WorldMap();
    ASSERT_TRUE(before["nations"][key]["onScreen"].get<bool>()) << before["nations"].dump();
    TapScreenPoint(before["nations"][key]["screen"]);
    h.StepSeconds(1.2);
    const json after = WorldMap();
    EXPECT_EQ(after["selectedNation"], key);
    EXPECT_TRUE(after["nations"][key]["selected"].get<bool>());
    EXPECT_TRUE(after["infoPanelShown"].get<bool>());
    EXPECT_EQ(after["infoPanelNation"], key);
  }
}

TEST_F(WorldMapDumpTest, PopupsAndModesAsTheyOpenAndClose) {
  map->OnLevelSelectButtonClicked();
  h.Step();
  // In the order they opened, the letter of the first start under the level select.
  EXPECT_EQ(WorldMap()["popups"], json::array({"IntroLetterPopup", "LevelSelectPopup"}));
  h.Key(engine::Key::Escape);
  h.Step();
  // A popup on its way out (destroyed at the end of the frame, or back in the pool) is gone.
  EXPECT_EQ(WorldMap()["popups"], json::array({"IntroLetterPopup"}));

  map->OnShareButtonClicked();
  h.Step();
  const json state = WorldMap();
  EXPECT_EQ(state["mode"], "ScreenShotMode");
  EXPECT_EQ(state["popups"], json::array({"IntroLetterPopup", "SharePopup"}));
  map->OnMakeScreenShotCompleteButtonClicked();
  EXPECT_EQ(WorldMap()["mode"], "ShareMode");
  map->OnShareCompleteButtonClicked();
  EXPECT_EQ(WorldMap()["mode"], "NationSelectMode");
}

TEST(StateDumpWithoutWorldMap, ASceneWithoutAMapHasNone) {
  engine::testing::SceneHarness h;
  h.scene().CreateGameObject("Nothing");
  h.Step();
  const json dump = app::DumpGameState(h.engine());
  EXPECT_TRUE(dump.contains("worldMap"));
  EXPECT_TRUE(dump["worldMap"].is_null());
  EXPECT_EQ(dump["mode"], "none");
}

}  // namespace
