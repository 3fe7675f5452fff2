/*
 * Turns clicks on the level entries into a level change on the world map. InitPopup must run for
 * each showing: it blurs the map, records the current level and repaints the entries. A pick or OK
 * then goes through ChangeToSelectedLevel, which changes the level and closes; Cancel only closes.
 * Closing lifts the blur and hands the object to ObjectPool.
 */
#include "worldmap/level_select_popup.h"

#include <any>

#include "engine/game_object.h"
#include "engine/log.h"
#include "services/game_scene_sound.h"
#include "shell/object_pool.h"
#include "ui/event_delegate.h"
#include "ui/ui_button.h"
#include "worldmap/level_select_object.h"
#include "worldmap/world_map_manager.h"

namespace quillmap {

namespace {

void PlayClick() {
  if (GameSceneSound* sounds = GameSceneSound::Instance()) sounds->PlaySound(EGameSceneSound::ButtonClick);
}

WorldMapManager* WorldMap(const char* what) {
  WorldMapManager* worldMap = WorldMapManager::Instance();
  if (worldMap == nullptr) engine::Log::Info("LevelSelectPopup: no world map for {}", what);
  return worldMap;
}

}  // namespace

void LevelSelectPopup::Awake() {
  Expose("InitPopup", [this](const std::any& arg) {
    // The pointer form of any_cast gives null instead of throwing when the argument is not exactly
    // an int.
    if (const int* level = std::any_cast<int>(&arg)) {
      InitPopup(*level);
    } else {
      engine::Log::Warning("LevelSelectPopup: InitPopup without a level");
    }
  });
  Expose("OnLevelButtonClicked", [this](const std::any& arg) {
    if (const int* level = std::any_cast<int>(&arg)) OnLevelButtonClicked(*level);
  });
  Expose("OnOkButtonClicked", [this](const std::any&) { OnOkButtonClicked(); });
  Expose("OnCancelButtonClicked", [this](const std::any&) { OnCancelButtonClicked(); });
  BindLevelButtons();
}

// Each entry's button picks its own level.
void LevelSelectPopup::BindLevelButtons() {
  for (std::size_t i = 0; i < levelObjectList.size(); ++i) {
    LevelSelectObject* entry = levelObjectList[i].get();
    if (entry == nullptr || !entry->button) continue;
    // The cast matters: the handler reads its argument with any_cast<int>, which would not match a
    // std::size_t.
    const int level = static_cast<int>(i);
    ui::EventDelegate::Add(entry->button->onClick, ui::EventDelegate(this, "OnLevelButtonClicked", std::any(level)));
  }
}

void LevelSelectPopup::InitPopup(int level) {
  if (WorldMapManager* worldMap = WorldMap("the blur")) worldMap->PlayBlurEffect(true);
  // Both start out equal, so OK before any pick passes the current level to ChangeLevel.
  currentLevel = level;
  selectLevel = level;
  for (std::size_t i = 0; i < levelObjectList.size(); ++i) {
    if (LevelSelectObject* entry = levelObjectList[i].get()) entry->UpdateUI(static_cast<int>(i));
  }
}

void LevelSelectPopup::OnLevelButtonClicked(int level) {
  PlayClick();
  // The click is heard, but the popup stays open.
  if (level == currentLevel) return;
  selectLevel = level;
  ChangeToSelectedLevel();
}

void LevelSelectPopup::OnOkButtonClicked() {
  PlayClick();
  ChangeToSelectedLevel();
}

void LevelSelectPopup::OnCancelButtonClicked() {
  PlayClick();
  Close();
}

// Gone or back in its pool: a second click in the closing frame changes nothing.
bool LevelSelectPopup::IsClosed() const {
  return gameObject()->isPendingDestroy() || !gameObject()->activeSelf();
}

void LevelSelectPopup::ChangeToSelectedLevel() {
  if (IsClosed()) return;
  // Without a world map the change is only logged, and the popup still closes.
  if (WorldMapManager* worldMap = WorldMap("the level change")) worldMap->ChangeLevel(selectLevel);
  Close();
}

void LevelSelectPopup::Close() {
  // Cancel comes here directly, so the check is repeated to keep the blur and the pool from being
  // handled twice.
  if (IsClosed()) return;
  if (WorldMapManager* worldMap = WorldMap("the blur")) worldMap->PlayBlurEffect(false);
  ObjectPool::Destroy(gameObject());
}

}  // namespace quillmap
