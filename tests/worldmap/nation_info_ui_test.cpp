// The nation panel: it fills and shows itself half a second after a pick (the camera's move),
// with the counts, the best time of every level and the nation's colour at the current level;
// the same nation again while shown changes nothing; closing hides it and its touch areas.

#include "worldmap/nation_info_ui.h"

#include <gtest/gtest.h>

#include <string>

#include "board/raw_map_data.h"
#include "engine/box_collider.h"
#include "engine/game_object.h"
#include "shell/game_manager.h"
#include "shell/world_map_view.h"
#include "storage/option_manager.h"
#include "support/scene_harness.h"
#include "ui/localization.h"
#include "ui/ui_label.h"
#include "ui/ui_panel.h"
#include "ui/ui_sprite.h"
#include "ui/ui_texture.h"
#include "worldmap/nation.h"
#include "worldmap/user_data_manager.h"
#include "support/level_world_map.h"

namespace quillmap::testing {
namespace {

using engine::testing::SceneHarness;

// Builds a small scene by hand for each test: a world map that holds the current level, the two
// managers that supply nation rows and progress, and a panel wired to bare labels, colliders and
// textures. The tests set currentLevel first, because progress is recorded under the level current
// at that moment, then pick a row through SetNationInfoData. They step the harness past the
// half-second delay before reading the widgets, and advance time only through the harness.
class NationPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    level_ = h.scene().CreateGameObject("WorldMap")->AddComponent<LevelWorldMap>();
    engine::GameObject* managers = h.scene().CreateGameObject("Managers");
    // Both managers are added while their object is inactive, so each already has the other beside
    // it when the object is switched on.
    managers->SetActive(false);
    game_ = managers->AddComponent<GameManager>("World");
    progress_ = managers->AddComponent<UserDataManager>();
    managers->SetActive(true);

    engine::GameObject* root = h.scene().CreateGameObject("NationInfoUI");
    root->AddComponent<ui::UIPanel>();
    // The panel stays inactive until every field below is assigned, so its start-up on activation
    // finds all its widgets in place. The step after activation runs one frame before the test
    // body begins.
    root->SetActive(false);
    panel_ = root->AddComponent<NationInfoUI>();
    panel_->clearColor = Nation::clearColor;
    panel_->noClearColor = Nation::noClearColor;
    panel_->lineColor = Nation::lineColor;
    auto* shown = h.scene().CreateGameObject("mapInfoObject", root)->AddComponent<ui::UIWidget>();
    panel_->mapInfoObject = shown;
    auto label = [&](const std::string& name, engine::GameObject* parent) {
      return h.scene().CreateGameObject(name, parent)->AddComponent<ui::UILabel>();
    };
    panel_->labelName = label("Name", shown->gameObject());
    panel_->labelTiles = label("Tiles", shown->gameObject());
    panel_->labelMines = label("Mines", shown->gameObject());
    panel_->labelStartLevel = label("Start Level", shown->gameObject());
    engine::GameObject* rank = h.scene().CreateGameObject("rankUIObject", shown->gameObject());
    panel_->rankUIObject = rank;
    // The position in the list is the level: entry 0 shows the time for level 0, entry 2 the time
    // for level 2.
    for (int i = 0; i < 3; ++i) panel_->labelBestTimeList.push_back(label("Time " + std::to_string(i), rank));
    auto collider = [&](const std::string& name) {
      return h.scene().CreateGameObject(name, shown->gameObject())->AddComponent<engine::BoxCollider>();
    };
    panel_->bgCollider = collider("Background");
    panel_->btnStartCollider = collider("Start");
    panel_->btnCloseCollider = collider("Close");
    panel_->nationTexture = h.scene().CreateGameObject("Shape", shown->gameObject())->AddComponent<ui::UITexture>();
    panel_->nationCoverTexture = h.scene().CreateGameObject("Outline", shown->gameObject())->AddComponent<ui::UITexture>();
    root->SetActive(true);
    h.Step();
  }

  // Dereferences the lookup without a check, so the key must name a nation that the game data
  // contains.
  const NationInfoData& Row(const std::string& key) const { return *game_->GetNationInfoData(key); }

  // True only when all three colliders are enabled; a false result means at least one of them is
  // off.
  bool TouchAreasEnabled() const {
    return panel_->bgCollider->enabled() && panel_->btnStartCollider->enabled() && panel_->btnCloseCollider->enabled();
  }

  // The scene inside the harness holds the objects; the pointers below are borrowed and the
  // fixture never deletes them.
  SceneHarness h;
  LevelWorldMap* level_ = nullptr;
  GameManager* game_ = nullptr;
  UserDataManager* progress_ = nullptr;
  NationInfoUI* panel_ = nullptr;
};

// SetUp never disables the colliders or the rank object itself, so the hidden state checked here
// comes from the panel's own start-up.
TEST_F(NationPanel, StartsHiddenWithItsTouchAreasOff) {
  EXPECT_FALSE(panel_->IsShowUI());
  EXPECT_FALSE(TouchAreasEnabled());
  EXPECT_FALSE(panel_->rankUIObject->activeSelf());
  EXPECT_EQ(panel_->labelName->text(), "");
}

TEST_F(NationPanel, ShowsThePickedNationAfterTheCameraMove) {
  level_->currentLevel = 1;
  // The record goes under level 1, the current level, and carries two times joined by a colon. The
  // label is later expected to show 61.03125, the smaller one.
  progress_->SetClearNationData("Chile", "61.03125:83.5");
  level_->currentLevel = 2;
  progress_->SetClearNationData("Chile", "6000");
  level_->currentLevel = 1;

  const NationInfoData& chile = Row("Chile");
  panel_->SetNationInfoData(&chile);
  EXPECT_EQ(panel_->labelName->text(), "Chile");
  EXPECT_FALSE(panel_->IsShowUI());
  // 0.4 s is still short of the half-second delay; the further 0.2 s brings the total to 0.6 s,
  // just past it.
  h.StepSeconds(0.4);
  EXPECT_FALSE(panel_->IsShowUI()) << "not before the camera has arrived";
  h.StepSeconds(0.2);
  ASSERT_TRUE(panel_->IsShowUI());
  EXPECT_TRUE(TouchAreasEnabled());
  EXPECT_TRUE(panel_->rankUIObject->activeSelf());

  EXPECT_EQ(panel_->labelTiles->text(), NationInfoUI::FormatCount(chile.tile));
  // The expected count comes from the same RawMapData function, so this checks that the panel
  // passes the right tiles, grade and level, not the formula itself.
  EXPECT_EQ(panel_->labelMines->text(),
            NationInfoUI::FormatCount(RawMapData::GetMineCount(chile.tile, chile.grade, RawMapData::LevelFactor(1))));
  EXPECT_EQ(panel_->labelBestTimeList[0]->text(), "--:--:--");
  // Times read minutes:seconds:milliseconds. 61.03125 s is 1 min, 1 s and 31.25 ms, shown as 31.
  // Minutes do not roll over into hours, so 6000 s gives 100:00:00.
  EXPECT_EQ(panel_->labelBestTimeList[1]->text(), "01:01:31");
  EXPECT_EQ(panel_->labelBestTimeList[2]->text(), "100:00:00");
  EXPECT_EQ(panel_->nationTexture->color(), Nation::clearColor) << "cleared at the current level";
  EXPECT_EQ(panel_->nationCoverTexture->color(), Nation::lineColor);
}

// The start button says which level it plays: the world map's level when the nation was picked.
TEST_F(NationPanel, TheStartButtonNamesTheLevelItPlays) {
  ASSERT_TRUE(ui::Localization::Load());
  const char* expected[] = {"Level: Easy", "Level: Hard", "Level: Crazy"};
  for (int level : {2, 0, 1}) {
    SCOPED_TRACE(level);
    level_->currentLevel = level;
    // Levels 2 and 0 both pick Chile, and a repeated pick is ignored while the panel is shown, so
    // it has to be closed before each new pick.
    panel_->CloseUI();
    panel_->SetNationInfoData(&Row(level == 1 ? "Japan" : "Chile"));
    EXPECT_EQ(panel_->labelStartLevel->text(), expected[level]) << "as soon as the nation is picked";
    h.StepSeconds(0.6);
    ASSERT_TRUE(panel_->IsShowUI());
    EXPECT_EQ(panel_->labelStartLevel->text(), expected[level]);
  }
  ui::Localization::SetLanguage("Japanese");
  // The cast lets the UTF-8 literal be compared as plain char text, since u8 literals have type
  // char8_t from C++20 on.
  EXPECT_EQ(NationInfoUI::StartLevelText(0), reinterpret_cast<const char*>(u8"\u30EC\u30D9\u30EB: \u304B\u3093\u305F\u3093"));
  // Language and loaded texts are static state shared beyond this fixture, so they are put back
  // for the tests that follow.
  ui::Localization::SetLanguage("English");
  ui::Localization::Clear();
}

// Colour and times follow different rules: the colour looks only at the current level, here 0,
// while the level 1 label still shows its 83.5 s.
TEST_F(NationPanel, ANationNotClearedAtTheCurrentLevelKeepsTheUnclearedColour) {
  level_->currentLevel = 1;
  progress_->SetClearNationData("Chile", "83.5");
  level_->currentLevel = 0;
  panel_->SetNationInfoData(&Row("Chile"));
  h.StepSeconds(0.6);
  ASSERT_TRUE(panel_->IsShowUI());
  EXPECT_EQ(panel_->nationTexture->color(), Nation::noClearColor);
  EXPECT_EQ(panel_->labelBestTimeList[1]->text(), "01:23:500");
}

TEST_F(NationPanel, TheSameNationAgainWhileShownChangesNothing) {
  panel_->SetNationInfoData(&Row("Chile"));
  h.StepSeconds(0.6);
  ASSERT_TRUE(panel_->IsShowUI());
  // A marker text that any refill would overwrite; the wait after the second pick also catches a
  // refill that comes late.
  panel_->labelTiles->SetText("untouched");
  panel_->SetNationInfoData(&Row("Chile"));
  EXPECT_TRUE(panel_->IsShowUI());
  h.StepSeconds(0.6);
  EXPECT_EQ(panel_->labelTiles->text(), "untouched");

  // Another nation hides the panel until its own load is done.
  panel_->SetNationInfoData(&Row("Peru"));
  // The name changes at once, but the tile count is checked only after the delay has run again.
  EXPECT_FALSE(panel_->IsShowUI());
  EXPECT_EQ(panel_->labelName->text(), "Peru");
  h.StepSeconds(0.6);
  EXPECT_TRUE(panel_->IsShowUI());
  EXPECT_EQ(panel_->labelTiles->text(), NationInfoUI::FormatCount(Row("Peru").tile));
}

TEST_F(NationPanel, ClosingHidesThePanelAndItsTouchAreas) {
  panel_->SetNationInfoData(&Row("Chile"));
  h.StepSeconds(0.6);
  ASSERT_TRUE(panel_->IsShowUI());
  panel_->CloseUI();
  EXPECT_FALSE(panel_->IsShowUI());
  EXPECT_FALSE(TouchAreasEnabled());
  EXPECT_FALSE(panel_->rankUIObject->activeSelf());
}

// The wait shows that a null row starts no delayed opening either, and the stored row stays empty.
TEST_F(NationPanel, NoRowChangesNothing) {
  panel_->SetNationInfoData(nullptr);
  h.StepSeconds(0.6);
  EXPECT_FALSE(panel_->IsShowUI());
  EXPECT_FALSE(panel_->nationInfoData.has_value());
}

}  // namespace
}  // namespace quillmap::testing

namespace quillmap::testing {
namespace {

TEST_F(NationPanel, LogicBoardBestTimesShowBesideTheNormalOnesOnlyWhereKept) {
  for (int i = 0; i < 3; ++i) {
    // The fixture leaves this list empty, so the other tests run the panel without logic labels.
    panel_->labelLogicBestTimeList.push_back(
        h.scene().CreateGameObject("Logic " + std::to_string(i), panel_->rankUIObject.get())->AddComponent<ui::UILabel>());
  }
  level_->currentLevel = 1;
  progress_->SetClearNationData("Chile", "83.5");
  progress_->RecordLogicClearTime("Chile", 61.5);
  // 70 s is slower than the stored 61.5 s and must not replace it.
  progress_->RecordLogicClearTime("Chile", 70);
  level_->currentLevel = 2;
  progress_->RecordLogicClearTime("Chile", 5);  // a logic record alone is not a clear

  panel_->SetNationInfoData(&Row("Chile"));
  h.StepSeconds(0.7);
  ASSERT_TRUE(panel_->IsShowUI());
  // No logic time exists for level 0, so its label object is switched off rather than filled with
  // dashes.
  EXPECT_FALSE(panel_->labelLogicBestTimeList[0]->gameObject()->activeSelf());
  ASSERT_TRUE(panel_->labelLogicBestTimeList[1]->gameObject()->activeSelf());
  // Searches for the time within the text, so the label may carry other wording around it.
  EXPECT_NE(panel_->labelLogicBestTimeList[1]->text().find("01:01:500"), std::string::npos)
      << panel_->labelLogicBestTimeList[1]->text();
  EXPECT_EQ(panel_->labelBestTimeList[1]->text(), "01:23:500") << "the normal best stays beside it";
  EXPECT_NE(panel_->labelLogicBestTimeList[2]->text().find("00:05:00"), std::string::npos);
  EXPECT_EQ(panel_->labelBestTimeList[2]->text(), "--:--:--");
  // Level 2 was current at the pick and has only a logic record, so the normal time stays dashes
  // and the colour stays uncleared.
  EXPECT_EQ(panel_->nationTexture->color(), Nation::noClearColor) << "level 2 is not cleared by a logic board";
}

}  // namespace
}  // namespace quillmap::testing

namespace quillmap::testing {
namespace {

TEST_F(NationPanel, TheLogicBoardSwitchShowsTheOptionAndFlipsIt) {
  OptionManager::DropInstance();
  OptionManager::Instance().SetLogicBoard(false);
  panel_->logicBoardCheck =
      h.scene().CreateGameObject("Check", panel_->mapInfoObject->gameObject())->AddComponent<ui::UISprite>();
  panel_->SetNationInfoData(&Row("Chile"));
  // No time is stepped in this test, so the check mark has to be set at the pick itself, not when
  // the panel opens.
  EXPECT_FALSE(panel_->logicBoardCheck->gameObject()->activeSelf());

  panel_->OnLogicBoardSwitchClicked();
  EXPECT_TRUE(panel_->logicBoardCheck->gameObject()->activeSelf());
  // Dropping the instance forces the next read to come from what was stored, not from the object
  // that was just changed.
  OptionManager::DropInstance();
  EXPECT_TRUE(OptionManager::Instance().LogicBoard()) << "remembered";

  // Switched elsewhere (the board's pause menu), the panel shows it when it opens again.
  OptionManager::Instance().SetLogicBoard(false);
  panel_->CloseUI();
  panel_->SetNationInfoData(&Row("Chile"));
  EXPECT_FALSE(panel_->logicBoardCheck->gameObject()->activeSelf());
  OptionManager::DropInstance();
}

}  // namespace
}  // namespace quillmap::testing
