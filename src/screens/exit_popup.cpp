/*
 * Registers its two button handlers by name. Both play the click and destroy the popup, and exit
 * then asks the application to quit.
 */
#include "screens/exit_popup.h"

#include <any>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "services/game_scene_sound.h"

namespace quillmap {

namespace {

void PlayClick() {
  // Without a sound service the popup still works, silently.
  if (GameSceneSound* sounds = GameSceneSound::Instance()) sounds->PlaySound(EGameSceneSound::ButtonClick);
}

}  // namespace

void ExitPopup::Awake() {
  Expose("OnExitButtonClicked", [this](const std::any&) { OnExitButtonClicked(); });
  Expose("OnCancelButtonClicked", [this](const std::any&) { OnCancelButtonClicked(); });
}

void ExitPopup::OnExitButtonClicked() {
  PlayClick();
  Destroy(gameObject());
  engine()->application().Quit();
}

void ExitPopup::OnCancelButtonClicked() {
  PlayClick();
  Destroy(gameObject());
}

}  // namespace quillmap
