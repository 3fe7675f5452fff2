/*
 * Connects the replay screen's two buttons to the game. The time scale in engine::Time is the only
 * record of the speed: a click reads it, steps it and writes it back, and UpdateUI then draws from
 * it. Leaving is handed to the board.
 */
#include "replay/replay_controller_ui.h"

#include <fmt/format.h>

#include <any>

#include "board/tile_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "services/game_scene_sound.h"
#include "ui/ui_label.h"
#include "ui/ui_sprite.h"

namespace quillmap {

void ReplayControllerUI::Awake() {
  Expose("OnPlaySpeedButtonClicked", [this](const std::any&) { OnPlaySpeedButtonClicked(); });
  Expose("OnExitButtonClicked", [this](const std::any&) { OnExitButtonClicked(); });
  // Shows the scale already in force, which need not be 1.
  UpdateUI();
}

float ReplayControllerUI::NextTimeScale(float scale) {
  // Exact comparison works because floats hold 1, 2 and 4 exactly.
  if (scale == 1) return 2;
  if (scale == 2) return 4;
  if (scale == 4) return 1;
  return scale;
}

std::string ReplayControllerUI::SpeedText(float scale) {
  // The cast drops fractions: 0.5 would read "0X".
  return fmt::format("{}X", static_cast<int>(scale));
}

void ReplayControllerUI::UpdateUI() {
  const float scale = engine()->time().timeScale();
  if (lableSpeed) lableSpeed->SetText(SpeedText(scale));
  if (spriteSpeed) spriteSpeed->SetSpriteName(scale == 1 ? SPRITE_PLAY_1X : SPRITE_PLAY_2X);
}

void ReplayControllerUI::OnPlaySpeedButtonClicked() {
  if (GameSceneSound* sounds = GameSceneSound::Instance()) sounds->PlaySound(EGameSceneSound::ButtonClick);
  engine::Time& time = engine()->time();
  time.SetTimeScale(NextTimeScale(time.timeScale()));
  UpdateUI();
}

// The board's world map handler plays the click and ends the game (and with it the replay).
void ReplayControllerUI::OnExitButtonClicked() {
  TileManager* board = TileManager::Instance();
  if (board == nullptr) {
    engine::Log::Error("ReplayControllerUI: no board to leave");
    return;
  }
  board->OnWorldMapButtonClicked();
}

}  // namespace quillmap
