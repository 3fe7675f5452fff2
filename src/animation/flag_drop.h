#pragma once
// The tweens both flag effects share: the flag drops from 100 units above into place while it
// shrinks from double size and fades; a ring behind it widens to ringScale and fades over
// ringTime.

#include "animation/effect_tweens.h"
#include "engine/ref.h"
#include "ui/ui_sprite.h"

namespace animation {

inline void PlayFlagDrop(const engine::Ref<ui::UISprite>& flag, const engine::Ref<ui::UISprite>& ring,
                         float animationTime, float ringScale, float ringTime) {
  if (ui::UISprite* sprite = flag.get()) {
    engine::GameObject* object = sprite->gameObject();
    effect_tweens::Move(object, engine::Vector3{0, 100, 0}, engine::Vector3{0, 0, 0}, animationTime,
                        TransformMethod::EaseOut);
    effect_tweens::Alpha(object, 1, 0, animationTime, TransformMethod::EaseIn);
    effect_tweens::Scale(object, 2, 1, animationTime, TransformMethod::EaseOut);
  }
  if (ui::UISprite* sprite = ring.get()) {
    engine::GameObject* object = sprite->gameObject();
    effect_tweens::Scale(object, 0.4f, ringScale, ringTime, TransformMethod::EaseOut);
    effect_tweens::Alpha(object, 1, 0, ringTime, TransformMethod::EaseIn);
  }
}

}  // namespace animation
