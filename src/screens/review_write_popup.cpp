/*
 * Handles the two answers to the rating request. Awake publishes both handlers under string names
 * for the buttons; each handler plays the click and ends by giving up the popup's object, and the
 * writing answer first opens the store page and sets the review option.
 */
#include "screens/review_write_popup.h"

#include <any>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "services/game_scene_sound.h"
#include "services/game_settings.h"
#include "shell/object_pool.h"
#include "storage/option_manager.h"

namespace quillmap {

namespace {

void PlayClick() {
  if (GameSceneSound* sounds = GameSceneSound::Instance()) sounds->PlaySound(EGameSceneSound::ButtonClick);
}

}  // namespace

void ReviewWritePopup::Awake() {
  // This string must match the one BuildReview gives its write button, odd spelling included; the
  // compiler does not compare them.
  Expose("OnWriteReviewButtionClicked", [this](const std::any&) { OnWriteReviewButtionClicked(); });
  Expose("OnCancelButtonClicked", [this](const std::any&) { OnCancelButtonClicked(); });
}

void ReviewWritePopup::OnWriteReviewButtionClicked() {
  PlayClick();
  OpenStorePage();
  OptionManager::Instance().SetReview(true);
  ObjectPool::Destroy(gameObject());
}

// Only the address from the settings goes out, and only as a web address (OpenURL refuses
// anything else).
void ReviewWritePopup::OpenStorePage() {
  const GameSettings settings = GameSettings::Load(*engine());
  if (settings.storePageUrl.empty()) {
    engine::Log::Warning("ReviewWritePopup: the settings name no store page");
    return;
  }
  engine()->application().OpenURL(settings.storePageUrl);
}

void ReviewWritePopup::OnCancelButtonClicked() {
  PlayClick();
  ObjectPool::Destroy(gameObject());
}

}  // namespace quillmap
