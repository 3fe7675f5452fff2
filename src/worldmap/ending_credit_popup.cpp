/*
 * Rolls the end credits up the screen in a routine started by Start, then brings the world map
 * back and destroys its own object. The cancel button's handler takes the same way out early,
 * through Close.
 */
#include "worldmap/ending_credit_popup.h"

#include <any>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "services/game_scene_sound.h"
#include "worldmap/world_map_manager.h"

namespace quillmap {

void EndingCreditPopup::Awake() {
  Expose("OnCancelButtonClicked", [this](const std::any&) { OnCancelButtonClicked(); });
}

void EndingCreditPopup::Start() {
  if (creditObj) creditObj->transform()->SetLocalPosition({0, START_Y, 0});
  if (cancelButton) cancelButton->SetActive(false);
  StartRoutine("CreditRoutine", CreditRoutine());
}

// The roll moves by frames: at the game's 30 frames per second it lasts about 21 s.
engine::Routine EndingCreditPopup::CreditRoutine() {
  co_await engine::Seconds{START_DELAY};
  // Checked again after each frame's wait; if the credits object is gone, the popup still closes
  // after the end delay.
  while (creditObj) {
    engine::Transform* credits = creditObj->transform();
    engine::Vector3 position = credits->localPosition();
    position.y += speed;
    credits->SetLocalPosition(position);
    // Tested after the move: 623 steps of 3.5 lead from -280 to 1900.5.
    if (position.y >= END_Y) break;
    co_await engine::NextFrame{};
  }
  co_await engine::Seconds{END_DELAY};
  Close();
}

void EndingCreditPopup::OnCancelButtonClicked() {
  if (GameSceneSound* sounds = GameSceneSound::Instance()) sounds->PlaySound(EGameSceneSound::ButtonClick);
  Close();
}

void EndingCreditPopup::Close() {
  // The routine and the button can both get here, and the world map must be shown again only once.
  if (gameObject()->isPendingDestroy()) return;
  StopRoutine("CreditRoutine");
  if (WorldMapManager* worldMap = WorldMapManager::Instance()) {
    worldMap->OnWorldMapUiAndBlur();
  } else {
    engine::Log::Info("EndingCreditPopup: no world map to show again");
  }
  Destroy(gameObject());
}

}  // namespace quillmap
