#pragma once
// The drop when a flag is set. It does not return to its pool by itself.

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace ui {
class UISprite;
}

namespace animation {

class FlagEffect : public engine::Component {
 public:
  engine::Ref<ui::UISprite> spriteFlag;
  engine::Ref<ui::UISprite> spriteTarget;  // the ring behind the flag
  float animationTime = 0.3f;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  bool playPending_ = false;
  engine::Routine Play();
};

}  // namespace animation
