/*
 * Starts the mine's scale tween on enabling if its object is ready, and otherwise leaves a flag
 * for LateUpdate to start it.
 */
#include "animation/mine_collect_effect.h"

#include "animation/effect_tweens.h"
#include "engine/engine.h"
#include "ui/ui_sprite.h"

namespace animation {

void MineCollectEffect::OnEnable() {
  playPending_ = !effect_tweens::ReadyToTween({effect_tweens::ObjectOf(spriteMine)});
  if (!playPending_) StartRoutine("Play", Play());
}

// A start still waiting is dropped with the object.
void MineCollectEffect::OnDisable() { playPending_ = false; }

void MineCollectEffect::LateUpdate() {
  if (!playPending_) return;
  // Cleared before starting, so one enabling gives one deferred play.
  playPending_ = false;
  StartRoutine("Play", Play());
}

engine::Routine MineCollectEffect::Play() {
  if (ui::UISprite* sprite = spriteMine.get()) {
    effect_tweens::Scale(sprite->gameObject(), 0, engine()->random().Range(0.5f, 1.2f), animationTime,
                         TransformMethod::EaseIn);
  }
  co_await engine::NextFrame{};
}

}  // namespace animation
