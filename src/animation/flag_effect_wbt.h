#pragma once
// The flag drop with a wider, longer ring (3x, 0.1 s longer than the flag). spriteAfterTarget1
// is shown as it is and never animated.

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace ui {
class UISprite;
}

namespace animation {

class FlagEffectWBT : public engine::Component {
 public:
  static constexpr float kRingExtraTime = 0.1f;

  engine::Ref<ui::UISprite> spriteFlag;
  engine::Ref<ui::UISprite> spriteAfterTarget1;
  engine::Ref<ui::UISprite> spriteTarget;
  float animationTime = 0.3f;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  bool playPending_ = false;
  engine::Routine Play();
};

}  // namespace animation
