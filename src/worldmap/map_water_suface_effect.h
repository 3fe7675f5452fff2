#pragma once
// The ocean's slow life: while enabled, the water drifts a little in a random direction and
// back, and swells a touch above its resting size and back, each loop with its own random
// duration so that neighbouring patches never move in step.

#include <memory>

#include "animation/keyframe_curve.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace animation {
class TransformBehaviour;
}

namespace quillmap {

class MapWaterSufaceEffect : public engine::Component {
 public:
  static constexpr float MIN_DRIFT_TIME = 2;
  static constexpr float MAX_DRIFT_TIME = 4;
  static constexpr int MIN_DRIFT_AXIS = -100;
  static constexpr int MAX_DRIFT_AXIS = 100;  // exclusive
  static constexpr float DRIFT_DISTANCE = 20;
  static constexpr float MIN_SWELL_TIME = 4;
  static constexpr float MAX_SWELL_TIME = 6;
  static constexpr float BASE_SCALE = 1.2f;
  static constexpr float MIN_SWELL_SCALE = 1.2225f;
  static constexpr float MAX_SWELL_SCALE = 1.225f;

  // Scene data. The curve goes out and comes back (0 at both ends), so each loop ends where the
  // next begins.
  std::shared_ptr<const animation::KeyframeCurve> curve = ThereAndBackCurve();
  engine::Ref<animation::TransformBehaviour> tb;

  static std::shared_ptr<const animation::KeyframeCurve> ThereAndBackCurve();

  void Awake() override;
  void OnEnable() override;

 private:
  engine::Routine DriftRoutine();
  engine::Routine SwellRoutine();
};

}  // namespace quillmap
