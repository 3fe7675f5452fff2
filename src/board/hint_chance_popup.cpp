#include "board/hint_chance_popup.h"

#include <any>

#include "board/tile_manager.h"
#include "services/game_scene_sound.h"

namespace quillmap {

void HintChancePopup::Awake() {
  Expose("OnShowAdButtonClicked", [this](const std::any&) { OnShowAdButtonClicked(); });
  Expose("OnCancelButtonClicked", [this](const std::any&) { OnCancelButtonClicked(); });
}

// Hint mode follows when the video has been watched to the end.
void HintChancePopup::OnShowAdButtonClicked() {
  if (TileManager* board = TileManager::Instance()) board->OnHintAdButtonClicked();
  Destroy(gameObject());
}

void HintChancePopup::OnCancelButtonClicked() {
  if (GameSceneSound* sounds = GameSceneSound::Instance()) sounds->PlaySound(EGameSceneSound::ButtonClick);
  Destroy(gameObject());
}

}  // namespace quillmap
