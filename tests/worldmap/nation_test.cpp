// The map's own pieces: a nation's colour after its record at the current level and its
// outline under "WorldEdge", what a nation without pictures or row does, the continents'
// intro positions and the zone labels; and the two label formats of the nation panel.

#include "worldmap/nation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/texture2d.h"
#include "engine/transform.h"
#include "shell/game_manager.h"
#include "shell/world_map_view.h"
#include "support/scene_harness.h"
#include "ui/ui_label.h"
#include "ui/ui_panel.h"
#include "ui/ui_texture.h"
#include "worldmap/continent_object.h"
#include "worldmap/nation_info_ui.h"
#include "worldmap/user_data_manager.h"
#include "worldmap/zone_object.h"
#include "support/level_world_map.h"

namespace quillmap::testing {
namespace {

using engine::testing::SceneHarness;

// Hands over one opaque white Color32 per pixel, so a test has to choose nothing but the size:
// Picture(10, 4) fills 40 pixels.
std::shared_ptr<engine::Texture2D> Picture(int width, int height) {
  auto texture = engine::Texture2D::Create(width, height);
  texture->SetPixels32(std::vector<engine::Color32>(static_cast<size_t>(width * height), {255, 255, 255, 255}));
  return texture;
}

void ExpectColour(const engine::Color& actual, const engine::Color& expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-4);
  EXPECT_NEAR(actual.g, expected.g, 1e-4);
  EXPECT_NEAR(actual.b, expected.b, 1e-4);
  EXPECT_NEAR(actual.a, expected.a, 1e-4);
}

// A scene with the tables, the player's progress, a level holder and the outline widget.
class WorldPieces : public ::testing::Test {
 protected:
  // The outline pointer is a static of Nation and outlives a test's scene, so it is cleared before
  // the new scene is filled. Otherwise a nation could meet a widget of the scene before.
  void SetUp() override {
    Nation::worldEdgeWiget = nullptr;
    level_ = h.scene().CreateGameObject("WorldMap")->AddComponent<LevelWorldMap>();
    engine::GameObject* managers = h.scene().CreateGameObject("Managers");
    // The managers stay inactive until both components are attached, so neither comes to life
    // while the other is still missing.
    managers->SetActive(false);
    managers->AddComponent<GameManager>("World");
    progress_ = managers->AddComponent<UserDataManager>();
    managers->SetActive(true);
    engine::GameObject* map = h.scene().CreateGameObject("Map");
    map->AddComponent<ui::UIPanel>();
    // No test hands this widget to a nation, yet the outline test expects it as the outline's
    // parent. It therefore has to exist before AddNation is called.
    edge_ = h.scene().CreateGameObject("WorldEdge", map)->AddComponent<ui::UIWidget>();
    map_ = map;
  }

  // Builds the nation on an inactive object, so its position, texture and both pictures are in
  // place when it wakes, and then steps one frame to let it start. Null pictures are allowed. The
  // scene keeps the object, and the returned pointer is borrowed.
  Nation* AddNation(const std::string& key, engine::Vector3 at, std::shared_ptr<engine::Texture2D> cover,
                    std::shared_ptr<engine::Texture2D> edge) {
    engine::GameObject* object = h.scene().CreateGameObject(key, map_);
    object->SetActive(false);
    object->transform()->SetLocalPosition(at);
    object->AddComponent<ui::UITexture>();
    auto* nation = object->AddComponent<Nation>();
    nation->preloadedCover = std::move(cover);
    nation->preloadedEdge = std::move(edge);
    object->SetActive(true);
    h.Step();
    return nation;
  }

  // The harness holds the scene, and the pointers below are borrowed from it. They last for one
  // test, since the framework builds a new fixture for the next.
  SceneHarness h;
  LevelWorldMap* level_ = nullptr;
  UserDataManager* progress_ = nullptr;
  engine::GameObject* map_ = nullptr;
  ui::UIWidget* edge_ = nullptr;
};

TEST(NationInfoLabels, BestTimesShowMinutesSecondsAndThousandths) {
  // The last field counts thousandths but is padded to two digits: 61.03125 leaves 0.03125, shown
  // as 31, and a whole second shows 00. Minutes do not turn into hours, so 6000 / 60 gives 100.
  const std::vector<std::pair<double, const char*>> cases = {
      {83.5, "01:23:500"},   {61.03125, "01:01:31"}, {725.25, "12:05:250"},
      {6000, "100:00:00"},   {0, "00:00:00"},        {59.999, "00:59:999"},
      {3599.5, "59:59:500"}, {60.0, "01:00:00"},
  };
  for (const auto& [seconds, text] : cases) {
    SCOPED_TRACE(seconds);
    EXPECT_EQ(NationInfoUI::FormatBestTime(seconds), text);
  }
}

TEST(NationInfoLabels, CountsGroupThousands) {
  // The digits are grouped from the right, so the first comma comes at 1000. A minus sign is not a
  // digit of the group: -1234 gives "-1,234".
  const std::vector<std::pair<long long, const char*>> cases = {
      {0, "0"}, {7, "7"}, {999, "999"}, {1000, "1,000"}, {2500, "2,500"}, {1234567, "1,234,567"}, {-1234, "-1,234"},
  };
  for (const auto& [value, text] : cases) {
    SCOPED_TRACE(value);
    EXPECT_EQ(NationInfoUI::FormatCount(value), text);
  }
}

TEST_F(WorldPieces, ANationTakesTheColourOfItsRecordAtTheCurrentLevel) {
  // SetClearNationData takes no level and files the record under the current one. The level is
  // therefore 1 while Chile's time is stored and goes back to 0 before the nation is made.
  level_->currentLevel = 1;
  progress_->SetClearNationData("Chile", "83.5");
  level_->currentLevel = 0;
  Nation* chile = AddNation("Chile", {120, -300, 0}, Picture(8, 6), Picture(8, 6));

  EXPECT_EQ(chile->NationName(), "Chile");
  ASSERT_TRUE(chile->nationInfoData.has_value());
  EXPECT_EQ(chile->nationInfoData->name, "Chile");
  EXPECT_FALSE(chile->clearNationData.has_value());
  ExpectColour(chile->NationTexture()->color(), Nation::noClearColor);

  // The level changes first and UpdateUI follows, because it is the refresh that looks the record
  // up again and recolours the nation.
  level_->currentLevel = 1;
  chile->UpdateUI();
  ASSERT_TRUE(chile->clearNationData.has_value());
  ExpectColour(chile->NationTexture()->color(), Nation::clearColor);

  // Selecting changes nothing to look at; it refreshes after the level all the same.
  level_->currentLevel = 2;
  chile->SetSelect(true);
  EXPECT_TRUE(chile->selected);
  ExpectColour(chile->NationTexture()->color(), Nation::noClearColor);
}

TEST_F(WorldPieces, TheOutlineSitsUnderWorldEdgeAtTheNationsPlace) {
  // The two pictures differ in size on purpose: an outline of 10 by 4 proves that it was measured
  // from the edge picture and not from the 8 by 6 cover.
  Nation* chile = AddNation("Chile", {120, -300, 0}, Picture(8, 6), Picture(10, 4));
  ui::UITexture* outline = chile->coverTexture.get();
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(outline->gameObject()->parent(), edge_->gameObject());
  // The outline repeats the nation's local position under another parent, so the two line up only
  // while WorldEdge itself stays at the map's origin.
  EXPECT_EQ(outline->transform()->localPosition(), (engine::Vector3{120, -300, 0}));
  EXPECT_EQ(outline->width(), 10);
  EXPECT_EQ(outline->height(), 4);
  EXPECT_EQ(outline->depth(), 10);
  // Grey 0.1, made opaque by the refresh.
  ExpectColour(outline->color(), {0.1f, 0.1f, 0.1f, 1.0f});
}

TEST_F(WorldPieces, ANationWithoutPicturesOrRowStaysBlankAndNeverFails) {
  // The capture has to be in place before the nation is made, since the message about it is logged
  // while it is set up.
  engine::Log::Capture log;
  Nation* lost = AddNation("Atlantis", {}, nullptr, nullptr);
  EXPECT_EQ(lost->clearImage, nullptr);
  EXPECT_EQ(lost->NationTexture()->mainTexture(), nullptr);
  EXPECT_FALSE(lost->nationInfoData.has_value());
  ASSERT_NE(lost->coverTexture.get(), nullptr);
  EXPECT_EQ(lost->coverTexture->mainTexture(), nullptr);
  ExpectColour(lost->coverTexture->color(), Nation::lineColor);
  lost->UpdateUI();  // nothing to colour
  ExpectColour(lost->NationTexture()->color(), {1, 1, 1, 1});
  bool toldWhy = false;
  // One entry that mentions the key is enough, so the wording and level of the message may change.
  for (const auto& entry : log.entries()) toldWhy |= entry.message.find("Atlantis") != std::string::npos;
  EXPECT_TRUE(toldWhy);
}

TEST_F(WorldPieces, AContinentResetTwiceThenFilledRestsAtFortyUp) {
  engine::GameObject* object = h.scene().CreateGameObject("Africa", map_);
  auto* continent = object->AddComponent<ContinentObject>();
  continent->continentName = "Africa";
  auto* area = h.scene().CreateGameObject("Area", object)->AddComponent<ui::UIWidget>();
  auto* edge = h.scene().CreateGameObject("Edge", object)->AddComponent<ui::UIWidget>();
  area->transform()->SetLocalPosition({0, 40, 0});
  edge->transform()->SetLocalPosition({0, 40, 0});
  continent->areaWidget = area;
  continent->areaEdgeWidget = edge;

  // The second reset shows that the position is set and not shifted: from 40 the first goes to
  // -40, and another shift by -80 would end at -120.
  continent->ResetBeforeAnimation();
  continent->ResetBeforeAnimation();
  EXPECT_EQ(area->transform()->localPosition(), (engine::Vector3{0, -40, 0}));
  EXPECT_EQ(edge->transform()->localPosition(), (engine::Vector3{0, -40, 0}));
  EXPECT_EQ(area->alpha(), 0);
  continent->FillColorWithoutAnimation();
  EXPECT_EQ(area->transform()->localPosition(), (engine::Vector3{0, 40, 0}));
  EXPECT_EQ(edge->transform()->localPosition(), (engine::Vector3{0, 40, 0}));
  EXPECT_EQ(area->alpha(), 1);
  EXPECT_EQ(continent->Continent(), "Africa");
}

TEST_F(WorldPieces, AZoneLabelShowsItsKeyAndFindsItsRow) {
  // Name and label are filled in after the component is added but before the first step, which is
  // when the zone looks for its row.
  auto make = [&](const std::string& key) {
    engine::GameObject* object = h.scene().CreateGameObject(key, map_);
    auto* label = h.scene().CreateGameObject("Label", object)->AddComponent<ui::UILabel>();
    auto* zone = object->AddComponent<ZoneObject>();
    zone->zoneName = key;
    zone->nameLabel = label;
    return zone;
  };
  ZoneObject* south = make("SouthAmerica");
  ZoneObject* lost = make("Lemuria");
  h.Step();
  ASSERT_TRUE(south->zoneData.has_value());
  EXPECT_EQ(south->zoneData->Continent(), "SouthAmerica");
  EXPECT_EQ(south->nameLabel->text(), "SouthAmerica");
  // A key without a row leaves zoneData empty, and the label still gets its text.
  EXPECT_FALSE(lost->zoneData.has_value());
  EXPECT_EQ(lost->nameLabel->text(), "Lemuria");
}

}  // namespace
}  // namespace quillmap::testing
