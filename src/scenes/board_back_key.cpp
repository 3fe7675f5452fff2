/*
 * Turns one press into at most one board action. OnBackKey tests in order for a running game, open
 * popups, a share picture, hint mode and a pause, and the first match decides.
 */
#include "scenes/board_back_key.h"

#include "board/tile_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "screens/back_key.h"
#include "shell/game_manager.h"

namespace scenes {

void BoardBackKey::Update() {
  if (engine()->input().GetKeyDown(engine::Key::Escape)) OnBackKey();
}

bool BoardBackKey::PopupOpen() const {
  // Popups carry back-key handlers of their own; the topmost one takes the press.
  if (quillmap::BackKey::Top() != nullptr) return true;
  if (!popupParent) return false;
  for (const engine::GameObject* child : popupParent->children()) {
    // A closed popup may still be among the children until it is destroyed, so one awaiting
    // destruction does not count as open.
    if (child->activeSelf() && !child->isPendingDestroy()) return true;
  }
  return false;
}

bool BoardBackKey::OnBackKey() {
  const quillmap::GameManager* game = quillmap::GameManager::Instance();
  quillmap::TileManager* board = quillmap::TileManager::Instance();
  if (game == nullptr || board == nullptr || !game->isGameMode || PopupOpen()) return false;
  using Mode = quillmap::ETileMode;
  if (board->tileMode == Mode::ScreenShotMode || board->tileMode == Mode::ShareMode) return false;
  // Tested before game_paused, so the press leaves hint mode even if the game is paused.
  if (hintUI && hintUI->activeSelf()) {
    board->OnHintExitButtonClicked();
    return true;
  }
  if (board->game_paused) return false;
  board->OnOptionButtonClicked();
  return true;
}

}  // namespace scenes
