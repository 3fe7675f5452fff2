/*
 * Two endless routines share one TransformBehaviour, one moving it and the other scaling it. Each
 * plays a tween and then waits exactly as long as that tween lasts before drawing new random
 * values.
 */
#include "worldmap/map_water_suface_effect.h"

#include <memory>

#include "animation/transform_behaviour.h"
#include "animation/transform_data.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/vector3.h"

namespace quillmap {

using animation::TransformBehaviour;
using animation::TransformData;

// Built on the first call and shared from then on; being const, it cannot be changed by one patch
// for the others.
std::shared_ptr<const animation::KeyframeCurve> MapWaterSufaceEffect::ThereAndBackCurve() {
  static const auto shared = std::make_shared<const animation::KeyframeCurve>(
      animation::KeyframeCurve{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
  return shared;
}

void MapWaterSufaceEffect::Awake() {
  if (!tb) tb = TransformBehaviour::GetTransformBehaviour(gameObject());
}

void MapWaterSufaceEffect::OnEnable() {
  // Enabling again must not leave a second pair of routines competing for the same transform.
  StopAllRoutines();
  StartRoutine("DriftRoutine", DriftRoutine());
  StartRoutine("SwellRoutine", SwellRoutine());
}

engine::Routine MapWaterSufaceEffect::DriftRoutine() {
  engine::Random& random = engine()->random();
  while (true) {
    const float duration = random.Range(MIN_DRIFT_TIME, MAX_DRIFT_TIME);
    // Only the direction is kept: (30, -40) has length 50, so it becomes (0.6, -0.8) and the
    // target (12, -16).
    const engine::Vector3 direction{static_cast<float>(random.Range(MIN_DRIFT_AXIS, MAX_DRIFT_AXIS)),
                                    static_cast<float>(random.Range(MIN_DRIFT_AXIS, MAX_DRIFT_AXIS)), 0};
    // Normalized leaves a zero vector at zero: that loop the water only rests.
    const engine::Vector3 target = direction.Normalized() * DRIFT_DISTANCE;
    if (tb) {
      tb->PlayAnimation(tb->moveLocalFunc,
                        std::make_shared<TransformData<engine::Vector3>>(engine::Vector3::zero, target, duration, curve));
    }
    // This wait also runs without a tb; without it the loop would never give up control.
    co_await engine::Seconds{duration};
  }
}

engine::Routine MapWaterSufaceEffect::SwellRoutine() {
  engine::Random& random = engine()->random();
  while (true) {
    const float duration = random.Range(MIN_SWELL_TIME, MAX_SWELL_TIME);
    const float target = random.Range(MIN_SWELL_SCALE, MAX_SWELL_SCALE);
    if (tb) tb->PlayAnimation(tb->scaleFunc, std::make_shared<TransformData<float>>(BASE_SCALE, target, duration, curve));
    co_await engine::Seconds{duration};
  }
}

}  // namespace quillmap
