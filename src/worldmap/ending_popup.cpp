/*
 * Plays the ending scene shown after a level as a chain of steps, each held until the player taps.
 * InitPopup takes the cleared level, resets the pictures and starts the routine; the next button
 * only raises bNext, which the routine polls and lowers again. The boss appears first, then a
 * blank newspaper, its news text, and the boss's own text. The last tap or the cancel button leads
 * to Close, which hands control back to the world map and destroys the popup.
 */
#include "worldmap/ending_popup.h"

#include <any>
#include <memory>

#include <fmt/format.h>

#include "animation/transform_behaviour.h"
#include "animation/transform_data.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "services/game_scene_sound.h"
#include "ui/localization.h"
#include "ui/ui_label.h"
#include "ui/ui_sprite.h"
#include "worldmap/world_map_manager.h"

namespace quillmap {

namespace {

using animation::TransformBehaviour;
using animation::TransformData;
using animation::TransformMethod;
using engine::Vector3;

// The patterns are known only at run time, hence fmt::runtime; a malformed one throws
// fmt::format_error here instead of failing the build.
std::string Format(const std::string& pattern, int number) { return fmt::format(fmt::runtime(pattern), number); }

void PlayClick() {
  if (GameSceneSound* sounds = GameSceneSound::Instance()) sounds->PlaySound(EGameSceneSound::ButtonClick);
}

void SetText(const engine::Ref<ui::UILabel>& label, const std::string& text) {
  if (label) label->SetText(text);
}

// A uniform pop of a sprite's scale (the news and keeper text backs).
void PlayScale(const engine::Ref<TransformBehaviour>& tween, float from, float to, float time) {
  if (!tween) return;
  tween->PlayAnimation(tween->scaleFunc, std::make_shared<TransformData<float>>(from, to, time, TransformMethod::EaseIn));
}

}  // namespace

void EndingPopup::Awake() {
  Expose("InitPopup", [this](const std::any& arg) {
    // The pointer form of any_cast gives null for an empty argument or any type other than int, so
    // a wrong message is logged rather than thrown.
    if (const int* clearLv = std::any_cast<int>(&arg)) {
      InitPopup(*clearLv);
    } else {
      engine::Log::Warning("EndingPopup: InitPopup without a level");
    }
  });
  Expose("OnNextButtonClicked", [this](const std::any&) { OnNextButtonClicked(); });
  Expose("OnCancelButtonClicked", [this](const std::any&) { OnCancelButtonClicked(); });
  TakeTweens();
}

void EndingPopup::TakeTweens() {
  auto take = [](engine::Ref<TransformBehaviour>& tween, const engine::Ref<ui::UISprite>& sprite) {
    // Fills only empty references, so a tween that is already set is kept and calling this again
    // from InitPopup does no harm.
    if (!tween && sprite) tween = TransformBehaviour::GetTransformBehaviour(sprite->gameObject());
  };
  take(newsTB, newsSprite);
  take(bossTB, bossSprite);
  take(newsBackTB, newsBackSprite);
  take(bossBackTB, bossBackSprite);
}

void EndingPopup::Show(const engine::Ref<ui::UISprite>& sprite, bool shown) {
  if (sprite) sprite->gameObject()->SetActive(shown);
}

void EndingPopup::InitPopup(int clearLv) {
  lv = clearLv;
  bNext = false;
  if (mNextButton) mNextButton->SetActive(true);
  if (mCancelButton) mCancelButton->SetActive(false);
  // The newspaper starts blank: the pattern filled with nothing.
  if (newsSprite) newsSprite->SetSpriteName(fmt::format(fmt::runtime(endingSpriteName), ""));
  if (bossSprite) bossSprite->SetSpriteName(Format(bossSpriteName, 1));
  Show(newsSprite, false);
  Show(bossSprite, false);
  Show(newsBackSprite, false);
  Show(bossBackSprite, false);
  TakeTweens();
  // A second InitPopup must not leave an older routine running: both would wait on the same bNext
  // and take each other's taps.
  StopAllRoutines();
  StartRoutine("EndingRoutine", EndingRoutine());
}

// Each wait for a tap looks at bNext once per frame, starting at once: a tap made while a step
// still animated lets the next step follow right after it.
engine::Routine EndingPopup::EndingRoutine() {
  // Pictures and texts are numbered one above the level passed in: level 3 uses number 4. The boss
  // still opens with picture 1 and changes to number n only for his own text.
  const int n = lv + 1;

  if (bossSprite) bossSprite->SetSpriteName(Format(bossSpriteName, 1));
  Show(bossSprite, true);
  while (!bNext) co_await engine::NextFrame{};
  // Lowering the flag uses up the tap, so one tap passes one wait. Several taps during the same
  // animation count as one.
  bNext = false;

  // Flattened before it is shown, so the newspaper doesn't flash at full size before it unfolds
  // downward and upward from a line.
  if (newsSprite) newsSprite->transform()->SetLocalScale({1, 0, 0});
  Show(newsSprite, true);
  if (newsTB) {
    newsTB->PlayAnimation(newsTB->scaleVector3Func,
                          std::make_shared<TransformData<Vector3>>(Vector3{1, 0, 0}, Vector3{1, 1, 1}, SCALE_TIME,
                                                                   TransformMethod::EaseIn));
  }
  // PlayAnimation isn't awaited, so the routine waits out the tween's length itself before it
  // looks for a tap.
  co_await engine::Seconds{SCALE_TIME};
  while (!bNext) co_await engine::NextFrame{};
  bNext = false;

  if (newsSprite) newsSprite->SetSpriteName(Format(endingSpriteName, n));
  if (newsBackSprite) newsBackSprite->transform()->SetLocalScale(Vector3::zero);
  Show(newsBackSprite, true);
  PlayScale(newsBackTB, 0, 1, SCALE_TIME);
  co_await engine::Seconds{SCALE_TIME};
  // Set once the back has finished growing, so the text never stands without its back. The pattern
  // with the number filled in is the localisation key.
  SetText(newsLabel, ui::Localization::Get(Format(newsStr, n)));
  while (!bNext) co_await engine::NextFrame{};
  bNext = false;

  // The text goes before the back shrinks, for the same reason.
  SetText(newsLabel, "");
  PlayScale(newsBackTB, 1, 0, SCALE_TIME);
  co_await engine::Seconds{SCALE_TIME};
  if (bossSprite) bossSprite->SetSpriteName(Format(bossSpriteName, n));
  if (bossBackSprite) bossBackSprite->transform()->SetLocalScale(Vector3::zero);
  Show(bossBackSprite, true);
  PlayScale(bossBackTB, 0, 1, SCALE_TIME);
  co_await engine::Seconds{SCALE_TIME};
  SetText(bossLabel, ui::Localization::Get(Format(bossStr, n)));
  while (!bNext) co_await engine::NextFrame{};
  bNext = false;

  SetText(bossLabel, "");
  PlayScale(bossBackTB, 1, 0, SCALE_TIME);
  // Covers the shrinking of the boss's back; after it one more tap is still needed to close.
  co_await engine::Seconds{LAST_WAIT};
  while (!bNext) co_await engine::NextFrame{};
  bNext = false;

  Close();
}

void EndingPopup::OnNextButtonClicked() {
  PlayClick();
  // The click doesn't advance anything itself; the routine sees the flag the next time it checks,
  // at a wait or after the running step.
  if (!bNext) bNext = true;
}

void EndingPopup::OnCancelButtonClicked() {
  PlayClick();
  Close();
}

void EndingPopup::Close() {
  // A second close in the same frame would open the next popup twice.
  if (gameObject()->isPendingDestroy()) return;
  // Stopped before the world map is called, so no later step runs on a popup that is going away.
  StopRoutine("EndingRoutine");
  if (WorldMapManager* worldMap = WorldMapManager::Instance()) {
    worldMap->OnWorldMapUiAndBlur();
    worldMap->ShowUnlockAnimation();
  } else {
    engine::Log::Info("EndingPopup: no world map to go back to");
  }
  Destroy(gameObject());
}

}  // namespace quillmap
