#pragma once
// The burst where a cell opens: a chip rises along the effect's curve, spins and shrinks
// while its holder drifts sideways, then the effect goes back to its pool.

#include "animation/transform_data.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace ui {
class UISprite;
}

namespace animation {

class TileOpenEffect : public engine::Component {
 public:
  static constexpr float kRiseHeight = 100.0f;

  CurveRef curve;  // the rise; set in the scene (linear when unset)
  engine::Ref<ui::UISprite> spriteTarget;
  engine::Ref<engine::GameObject> horMoveObject;
  float animationTime = 0.3f;

  // The spin for a draw r: the other way round only for an even whole number of degrees.
  static float SpinAngle(float r);

  void OnEnable() override;

 private:
  engine::Routine Play();
  void StartTweens();
};

}  // namespace animation
