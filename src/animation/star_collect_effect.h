#pragma once
// The result popup's star pop-in: the sprite grows from nothing to a random size.

#include "animation/pop_in_effect.h"

namespace animation {

class StarCollectEffect : public PopInEffect {
 public:
  engine::Ref<ui::UISprite> spriteStar;

 protected:
  const engine::Ref<ui::UISprite>& PopSprite() const override { return spriteStar; }
};

}  // namespace animation
