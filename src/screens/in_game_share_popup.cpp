/*
 * Fits the common share flow to the board: it sizes the loading placeholder and its frame, and
 * passes two events of the flow, picture taken and popup closed, on to the board if there is one.
 */
#include "screens/in_game_share_popup.h"

#include "board/tile_manager.h"
#include "engine/engine.h"
#include "engine/screen.h"
#include "ui/ui_sprite.h"

namespace quillmap {

void InGameSharePopup::Awake() {
  SharePopupFlow::Awake();
  SizePlaceholder();
}

// The placeholder has the screen's shape, as the picture will.
void InGameSharePopup::SizePlaceholder() {
  const engine::Screen& screen = engine()->screen();
  // The height stays at IMAGE_HEIGHT; just the width follows the shape of the window.
  const int width = ShownWidth(screen.width(), screen.height());
  if (imageLoading) imageLoading->SetDimensions(width, IMAGE_HEIGHT);
  if (imageFrame) imageFrame->SetDimensions(width + FRAME_PADDING, IMAGE_HEIGHT + FRAME_PADDING);
}

void InGameSharePopup::OnPictureTaken() {
  if (TileManager* board = TileManager::Instance()) board->OnMakeScreenShotCompleteButtonClicked();
}

void InGameSharePopup::OnClosed() {
  if (TileManager* board = TileManager::Instance()) board->OnShareCompleteButtonClicked();
}

}  // namespace quillmap
