/*
 * Passes the choices made on the lost-game popup to the board or the replay screen, through
 * handlers that Awake exposes by name. Going to the map, restarting, cancelling and replaying
 * destroy the popup. Sharing and looking at the board hand its object to TileManager instead, so
 * that it can be shown again.
 */
#include "board/fail_popup.h"

#include <any>

#include "board/success_popup.h"
#include "board/tile_manager.h"
#include "engine/log.h"
#include "replay/replay_screen.h"
#include "services/game_scene_sound.h"

namespace quillmap {

// The exposed strings are separate from the C++ names: renaming a method leaves the name it is
// called by unchanged.
void FailPopup::Awake() {
  Expose("OnWorldMapButtonClicked", [this](const std::any&) { OnWorldMapButtonClicked(); });
  Expose("OnRestartButtonClicked", [this](const std::any&) { OnRestartButtonClicked(); });
  Expose("OnCancelButtonClicked", [this](const std::any&) { OnCancelButtonClicked(); });
  Expose("OnShareButtonClicked", [this](const std::any&) { OnShareButtonClicked(); });
  Expose("OnReplayButtonClicked", [this](const std::any&) { OnReplayButtonClicked(); });
  Expose("OnLookAtBoardButtonClicked", [this](const std::any&) { OnLookAtBoardButtonClicked(); });
  Expose("Shake", [this](const std::any&) { Shake(); });
}

void FailPopup::OnWorldMapButtonClicked() {
  Destroy(gameObject());
  if (TileManager* board = TileManager::Instance()) board->OnWorldMapButtonClicked();
}

void FailPopup::OnRestartButtonClicked() {
  Destroy(gameObject());
  if (TileManager* board = TileManager::Instance()) board->OnRestartButtonClicked();
}

// The board stays lost; a tap on it brings this popup back.
void FailPopup::OnCancelButtonClicked() {
  if (GameSceneSound* sounds = GameSceneSound::Instance()) sounds->PlaySound(EGameSceneSound::ButtonClick);
  Destroy(gameObject());
}

// The board hides this popup while the picture is taken and shows it again afterwards.
void FailPopup::OnShareButtonClicked() {
  if (TileManager* board = TileManager::Instance()) board->OnShareButtonClicked(gameObject());
}

void FailPopup::OnReplayButtonClicked() {
  if (GameSceneSound* sounds = GameSceneSound::Instance()) sounds->PlaySound(EGameSceneSound::ButtonClick);
  // The popup goes before the replay starts on the board; without a replay screen it is gone all
  // the same and only the error is logged.
  Destroy(gameObject());
  if (ReplayScreen* screen = ReplayScreen::Instance()) {
    screen->PlayLastGame();
  } else {
    engine::Log::Error("FailPopup: the scene has no replay screen");
  }
}

void FailPopup::Shake() { StartRoutine("Shake", SuccessPopup::ShakeFrame(popupObj, SHAKE_STRENGTH)); }

void FailPopup::OnLookAtBoardButtonClicked() {
  if (GameSceneSound* sounds = GameSceneSound::Instance()) sounds->PlaySound(EGameSceneSound::ButtonClick);
  if (TileManager* board = TileManager::Instance()) {
    // The object is handed over alive; with no board there is nothing to bring it back, so the
    // other branch destroys it.
    board->LookAtFinishedBoard(gameObject());
  } else {
    Destroy(gameObject());
  }
}

}  // namespace quillmap
