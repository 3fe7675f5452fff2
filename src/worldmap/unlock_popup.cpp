/*
 * Fills the unlock popup for one level and, when it closes, marks the world map's level button.
 * Awake exposes the methods by name, so the level arrives as an int inside a std::any and the
 * buttons reach the closing method by string.
 */
#include "worldmap/unlock_popup.h"

#include <any>

#include <fmt/format.h>

#include "engine/game_object.h"
#include "engine/log.h"
#include "services/game_scene_sound.h"
#include "ui/ui_label.h"
#include "ui/ui_sprite.h"
#include "worldmap/world_map_manager.h"

namespace quillmap {

void UnlockPopup::Awake() {
  Expose("InitPopup", [this](const std::any& arg) {
    if (const int* unlockLv = std::any_cast<int>(&arg)) {
      InitPopup(*unlockLv);
    } else {
      engine::Log::Warning("UnlockPopup: InitPopup without a level");
    }
  });
  Expose("OnCancelButtonClicked", [this](const std::any&) { OnCancelButtonClicked(); });
  Expose("OnNewMark", [this](const std::any&) { OnNewMark(); });
}

void UnlockPopup::InitPopup(int unlockLv) {
  if (paper) paper->SetDepth(PAPER_DEPTH);
  if (title) title->SetDepth(TEXT_DEPTH);
  if (desc) desc->SetDepth(TEXT_DEPTH);
  if (paper) paper->SetSpriteName(fmt::format(fmt::runtime(spriteName), unlockLv));
  if (title) {
    title->SetLocalizationKey(fmt::format(fmt::runtime(titleStr), unlockLv));
    // A level beyond the three colours keeps the title's present colour; its picture and texts are
    // set all the same.
    if (unlockLv >= 0 && static_cast<std::size_t>(unlockLv) < labelColors.size()) {
      title->SetColor(labelColors[static_cast<std::size_t>(unlockLv)]);
    } else {
      engine::Log::Warning("UnlockPopup: no title colour for level {}", unlockLv);
    }
  }
  if (desc) desc->SetLocalizationKey(fmt::format(fmt::runtime(descStr), unlockLv));
}

void UnlockPopup::OnCancelButtonClicked() {
  if (GameSceneSound* sounds = GameSceneSound::Instance()) sounds->PlaySound(EGameSceneSound::ButtonClick);
  // The object outlives the Destroy call for a while, so a second click may still arrive; it plays
  // the sound but does not mark the button again.
  if (gameObject()->isPendingDestroy()) return;
  OnNewMark();
  Destroy(gameObject());
}

void UnlockPopup::OnNewMark() {
  if (WorldMapManager* worldMap = WorldMapManager::Instance()) {
    worldMap->OnNewMarkLevelSelectButton();
  } else {
    engine::Log::Info("UnlockPopup: no world map to mark the level button on");
  }
}

}  // namespace quillmap
