#pragma once
// The result popup's mine pop-in: the sprite grows from nothing to a random size.

#include "animation/pop_in_effect.h"

namespace animation {

class MineCollectEffect : public PopInEffect {
 public:
  engine::Ref<ui::UISprite> spriteMine;

 protected:
  const engine::Ref<ui::UISprite>& PopSprite() const override { return spriteMine; }
};

}  // namespace animation
