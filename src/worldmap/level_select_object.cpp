/*
 * Paints one entry from two questions, whether its level is unlocked and whether it is the one
 * being played. UpdateUI hides the stamp and the lock, lets the unlock branch set button, colours
 * and text number, then fills in what depends on the level number alone. Without a world map or
 * player progress the helpers fall back to level 0.
 */
#include "worldmap/level_select_object.h"

#include <fmt/format.h>

#include "engine/game_object.h"
#include "engine/log.h"
#include "ui/ui_button.h"
#include "ui/ui_label.h"
#include "ui/ui_sprite.h"
#include "worldmap/user_data_manager.h"
#include "worldmap/world_map_manager.h"

namespace quillmap {

namespace {

// The pattern is a runtime value here, so fmt::runtime is needed to get past fmt's compile-time
// format check.
std::string Format(const char* pattern, int number) { return fmt::format(fmt::runtime(pattern), number); }

// The level the world map plays; the stored one when the scene has no world map.
int WorldMapLevel() {
  if (const WorldMapManager* worldMap = WorldMapManager::Instance()) return worldMap->currentLevel;
  if (const UserDataManager* userData = UserDataManager::Instance()) return userData->CurrentLevel();
  engine::Log::Info("LevelSelectObject: no world map; level 0 stands for the current level");
  return 0;
}

bool IsUnlocked(int level) {
  if (const UserDataManager* userData = UserDataManager::Instance()) return userData->IsUnlockLevel(level);
  engine::Log::Info("LevelSelectObject: no player progress; only level 0 is open");
  return level == 0;
}

// Without player progress nothing is complete, although level 0 still counts as open.
bool IsComplete(int level) {
  const UserDataManager* userData = UserDataManager::Instance();
  return userData != nullptr && userData->IsCompleteLevel(level);
}

void SetShown(const engine::Ref<ui::UISprite>& widget, bool shown) {
  if (widget) widget->gameObject()->SetActive(shown);
}

}  // namespace

void LevelSelectObject::UpdateUI(int lv) {
  level = lv;
  SetShown(completeImage, false);
  if (lockObject) lockObject->SetActive(false);

  int textKey = LOCKED_TEXT;
  if (IsUnlocked(level)) {
    if (button) button->SetIsEnabled(true);
    // A level beyond the colour list keeps the label colour it had.
    if (levelLabel && level >= 0 && static_cast<std::size_t>(level) < labelColorList.size()) {
      levelLabel->SetColor(labelColorList[static_cast<std::size_t>(level)]);
    }
    // With level 2 being played, entry 2 turns yellow with the text "LevelSelect_Bt_2", while an
    // open entry 1 stays gray with "LevelSelect_Bt_1".
    const bool current = level == WorldMapLevel();
    if (buttonImage) buttonImage->SetSpriteName(current ? yellowStr : grayStr);
    if (buttonLabel) buttonLabel->SetColor(current ? engine::Color{1, 1, 1, 1} : grayColor);
    textKey = current ? CURRENT_TEXT : SELECTABLE_TEXT;
  } else {
    if (button) button->SetIsEnabled(false);
    if (lockObject) lockObject->SetActive(true);
    if (buttonImage) buttonImage->SetSpriteName(grayStr);
    if (buttonLabel) buttonLabel->SetColor(grayColor);
  }

  if (buttonLabel) buttonLabel->SetLocalizationKey(Format(buttonStr, textKey));
  if (IsComplete(level)) SetShown(completeImage, true);

  if (background) background->SetSpriteName(Format(unlock_back_str, level));
  if (levelLabel) levelLabel->SetLocalizationKey(Format(levelStr, level));
  if (subLabel) subLabel->SetLocalizationKey(Format(descStr, level));
}

}  // namespace quillmap
