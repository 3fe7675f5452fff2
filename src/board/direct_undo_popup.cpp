/*
 * Registers two handlers by name. Each plays a click if a sound object exists, passes the player's
 * answer to the board if there is one, and destroys the popup's game object, so either answer
 * closes it even without a board.
 */
#include "board/direct_undo_popup.h"

#include <any>

#include "board/tile_manager.h"
#include "services/game_scene_sound.h"

namespace quillmap {

namespace {
void PlayClick() {
  if (GameSceneSound* sounds = GameSceneSound::Instance()) sounds->PlaySound(EGameSceneSound::ButtonClick);
}
}  // namespace

void DirectUndoPopup::Awake() {
  Expose("OnAcceptButtonClicked", [this](const std::any&) { OnAcceptButtonClicked(); });
  Expose("OnCancelButtonClicked", [this](const std::any&) { OnCancelButtonClicked(); });
}

void DirectUndoPopup::OnAcceptButtonClicked() {
  PlayClick();
  if (TileManager* board = TileManager::Instance()) board->OnExcuteDirectUndo();
  Destroy(gameObject());
}

void DirectUndoPopup::OnCancelButtonClicked() {
  PlayClick();
  if (TileManager* board = TileManager::Instance()) board->OnCancelUndoChance();
  Destroy(gameObject());
}

}  // namespace quillmap
