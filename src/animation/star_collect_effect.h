#pragma once
// The result popup's star pop-in: the sprite grows from nothing to a random size.

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace ui {
class UISprite;
}

namespace animation {

class StarCollectEffect : public engine::Component {
 public:
  engine::Ref<ui::UISprite> spriteStar;
  float animationTime = 0.4f;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  bool playPending_ = false;
  engine::Routine Play();
};

}  // namespace animation
