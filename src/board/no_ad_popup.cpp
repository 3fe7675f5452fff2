/*
 * Registers the OK handler by name; it plays a click if a sound object exists and destroys the
 * popup without calling the board.
 */
#include "board/no_ad_popup.h"

#include <any>

#include "services/game_scene_sound.h"

namespace quillmap {

void NoAdPopup::Awake() {
  Expose("OnOkButtonClicked", [this](const std::any&) { OnOkButtonClicked(); });
}

void NoAdPopup::OnOkButtonClicked() {
  if (GameSceneSound* sounds = GameSceneSound::Instance()) sounds->PlaySound(EGameSceneSound::ButtonClick);
  Destroy(gameObject());
}

}  // namespace quillmap
