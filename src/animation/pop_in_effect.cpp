#include "animation/pop_in_effect.h"

#include "animation/effect_tweens.h"
#include "engine/engine.h"
#include "ui/ui_sprite.h"

namespace animation {

void PopInEffect::OnEnable() {
  // The sprite's object may not be switched on yet in the frame its parent is: then start in
  // this frame's LateUpdate.
  playPending_ = !effect_tweens::ReadyToTween({effect_tweens::ObjectOf(PopSprite())});
  if (!playPending_) StartRoutine("Play", Play());
}

void PopInEffect::OnDisable() { playPending_ = false; }

void PopInEffect::LateUpdate() {
  if (!playPending_) return;
  playPending_ = false;
  StartRoutine("Play", Play());
}

engine::Routine PopInEffect::Play() {
  if (ui::UISprite* sprite = PopSprite().get()) {
    effect_tweens::Scale(sprite->gameObject(), 0, engine()->random().Range(0.5f, 1.2f),
                         animationTime, TransformMethod::EaseIn);
  }
  co_await engine::NextFrame{};
}

}  // namespace animation
