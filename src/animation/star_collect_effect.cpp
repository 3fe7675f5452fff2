/*
 * Plays the star's scale tween at once if its object can be tweened on enabling; if not,
 * playPending_ carries the start over to LateUpdate.
 */
#include "animation/star_collect_effect.h"

#include "animation/effect_tweens.h"
#include "engine/engine.h"
#include "ui/ui_sprite.h"

namespace animation {

void StarCollectEffect::OnEnable() {
  playPending_ = !effect_tweens::ReadyToTween({effect_tweens::ObjectOf(spriteStar)});
  if (!playPending_) StartRoutine("Play", Play());
}

// Disabling cancels a start that has not happened yet.
void StarCollectEffect::OnDisable() { playPending_ = false; }

void StarCollectEffect::LateUpdate() {
  if (!playPending_) return;
  // Reset first, so later frames do not start the tween again.
  playPending_ = false;
  StartRoutine("Play", Play());
}

engine::Routine StarCollectEffect::Play() {
  if (ui::UISprite* sprite = spriteStar.get()) {
    effect_tweens::Scale(sprite->gameObject(), 0, engine()->random().Range(0.5f, 1.2f), animationTime,
                         TransformMethod::EaseIn);
  }
  co_await engine::NextFrame{};
}

}  // namespace animation
