#pragma once
// The drop when a flag is set: the flag falls in and fades while a ring behind it grows and
// fades. Two looks share it: the plain ring (twice the size, as long as the flag) and the
// wide one (three times, 0.1 s longer, with a glow that is shown as it is and never
// animated). It does not return to its pool by itself.

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace ui {
class UISprite;
}

namespace animation {

class FlagEffect : public engine::Component {
 public:
  // How far the ring grows and how much longer than the flag it runs.
  struct Ring {
    float scale;
    float extraTime;
  };
  static constexpr Ring kPlainRing{2.0f, 0.0f};
  static constexpr Ring kWideRing{3.0f, 0.1f};

  engine::Ref<ui::UISprite> spriteFlag;
  engine::Ref<ui::UISprite> spriteTarget;        // the ring behind the flag
  engine::Ref<ui::UISprite> spriteAfterTarget1;  // the wide look's glow; may be empty
  float animationTime = 0.3f;
  Ring ring = kPlainRing;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  bool playPending_ = false;
  engine::Routine Play();
};

// The wide drop's name: the same effect with the wide ring.
using FlagEffectWBT = FlagEffect;

}  // namespace animation
