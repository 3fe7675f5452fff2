/*
 * Answers the pause menu's buttons. Awake exposes the handlers under their names, because the
 * buttons are bound to method names and not to functions. A switch handler flips the value in
 * OptionManager and then calls ResetOption, which redraws the switches from the saved options, so
 * the popup keeps no copy of them. The handlers that leave the menu go through TileManager and
 * destroy the popup's own game object.
 */
#include "screens/option_popup.h"

#include <any>

#include "board/tile_manager.h"
#include "engine/game_object.h"
#include "services/game_scene_sound.h"
#include "storage/option_manager.h"
#include "ui/ui_sprite.h"

namespace quillmap {

namespace {

// Hides the sprite's parent, so the caption and the back plate go with the switch. An unset sprite
// or one without a parent is passed over.
void ShowRow(const engine::Ref<ui::UISprite>& sprite, bool shown) {
  if (!sprite) return;
  engine::GameObject* row = sprite->gameObject()->parent();
  if (row != nullptr) row->SetActive(shown);
}

}  // namespace

void OptionPopup::Awake() {
  // These strings must match the method names the template gives its buttons; the compiler does
  // not check them. The event argument is ignored.
  Expose("OnCancelButtonClicked", [this](const std::any&) { OnCancelButtonClicked(); });
  Expose("OnWorldMapButtonClicked", [this](const std::any&) { OnWorldMapButtonClicked(); });
  Expose("OnRestartButtonClicked", [this](const std::any&) { OnRestartButtonClicked(); });
  Expose("OnSfxButtonClicked", [this](const std::any&) { OnSfxButtonClicked(); });
  Expose("OnVibrateButtonClicked", [this](const std::any&) { OnVibrateButtonClicked(); });
  Expose("OnFullScreenButtonClicked", [this](const std::any&) { OnFullScreenButtonClicked(); });
  Expose("OnLogicBoardButtonClicked", [this](const std::any&) { OnLogicBoardButtonClicked(); });
}

void OptionPopup::Start() {
  ShowRow(vibrateSprite, true);
  // The full-screen and logic board rows are laid out at the same height, so one must be hidden
  // whenever the other shows.
  ShowRow(fullscreenSprite, false);
  ShowRow(logicBoardSprite, true);
  ResetOption();
}

void OptionPopup::ResetOption() {
  const OptionManager& options = OptionManager::Instance();
  if (vibrateSprite) vibrateSprite->SetSpriteName(options.Vibrate() ? SPRITE_VIBRATE_ON : SPRITE_VIBRATE_OFF);
  if (sfxSprite) sfxSprite->SetSpriteName(options.SFX() ? SPRITE_SOUND_ON : SPRITE_SOUND_OFF);
  if (logicBoardCheck) logicBoardCheck->gameObject()->SetActive(options.LogicBoard());
}

void OptionPopup::PlayClick() {
  if (GameSceneSound* sounds = GameSceneSound::Instance()) sounds->PlaySound(EGameSceneSound::ButtonClick);
}

void OptionPopup::ResumeBoard() {
  if (TileManager* board = TileManager::Instance()) board->OnResumeGame();
}

void OptionPopup::OnCancelButtonClicked() {
  PlayClick();
  ResumeBoard();
  Destroy(gameObject());
}

// The board plays the click, ends the game and goes back to the world map.
void OptionPopup::OnWorldMapButtonClicked() {
  if (TileManager* board = TileManager::Instance()) board->OnWorldMapButtonClicked();
  Destroy(gameObject());
}

// The board plays the click and restarts (or makes the undo offer after a mine).
void OptionPopup::OnRestartButtonClicked() {
  if (TileManager* board = TileManager::Instance()) board->OnRestartButtonClicked();
  Destroy(gameObject());
  // ResumeBoard is static and uses nothing of this popup, so it can follow Destroy. Coming after
  // the restart, it clears the pause last.
  ResumeBoard();
}

// The click comes before the switch, so switching sound on is silent.
void OptionPopup::OnSfxButtonClicked() {
  PlayClick();
  OptionManager& options = OptionManager::Instance();
  options.SetSFX(!options.SFX());
  ResetOption();
}

void OptionPopup::OnVibrateButtonClicked() {
  PlayClick();
  OptionManager& options = OptionManager::Instance();
  options.SetVibrate(!options.Vibrate());
  ResetOption();
}

void OptionPopup::OnLogicBoardButtonClicked() {
  PlayClick();
  OptionManager& options = OptionManager::Instance();
  options.SetLogicBoard(!options.LogicBoard());
  ResetOption();
}

void OptionPopup::OnFullScreenButtonClicked() {
  PlayClick();
  if (fullScreenHandler) fullScreenHandler->SendMessage("OnFullScreenButtonClicked");
}

}  // namespace quillmap
