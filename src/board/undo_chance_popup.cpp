#include "board/undo_chance_popup.h"

#include <any>

#include "board/tile_manager.h"

namespace quillmap {

void UndoChancePopup::Awake() {
  Expose("OnShowAdButtonClicked", [this](const std::any&) { OnShowAdButtonClicked(); });
  Expose("OnCancelButtonClicked", [this](const std::any&) { OnCancelButtonClicked(); });
}

// The undo follows when the video has been watched to the end.
void UndoChancePopup::OnShowAdButtonClicked() {
  if (TileManager* board = TileManager::Instance()) board->OnShowAdButtonClicked();
  Destroy(gameObject());
}

// Giving up the undo is the final loss.
void UndoChancePopup::OnCancelButtonClicked() {
  if (TileManager* board = TileManager::Instance()) board->OnCancelUndoChance();
  Destroy(gameObject());
}

}  // namespace quillmap
