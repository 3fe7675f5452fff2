#pragma once
// The ocean's slow life: while enabled, the water drifts a little in a random direction and
// back, and swells a touch above its resting size and back, each loop with its own random
// duration so that neighbouring patches never move in step.
//
// The motion is slow (a few pixels a second at the map's widest zoom), so it is not written
// every frame: it steps on a beat of STEP_BEAT seconds of game time shared by every patch, so
// that all of them change in the same frames and the map is drawn again twice a second at
// most; where the curve is slow it waits for further beats, until the picture has moved
// about a pixel (up to MAX_STEP_TIME). Frames between steps show nothing new and cost next to
// nothing. Each loop still begins at rest and ends exactly on its
// target at its duration.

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
  static constexpr float MIN_STEP_TIME = 1.0f / 30.0f;
  static constexpr float MAX_STEP_TIME = 1.0f;
  static constexpr double STEP_BEAT = 0.5;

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
  // Screen pixels per unit of the space the water moves in (its parent's), through the first
  // camera that draws its layer; 0 when none does.
  float PixelsPerParentUnit() const;
  // Half the water's size in its parent's units at scale 1 (how far a swell moves its edges).
  float HalfExtent() const;
  // Seconds of game time since a loop began at `begin`, up to its duration.
  float LoopTime(double begin, float duration) const;
  // The wait from curve time t until the next step: the next beat, or the furthest beat within
  // MAX_STEP_TIME at which the picture has moved about a pixel (`pixelsPerFactor` pixels per
  // unit of curve factor); no further than the loop's end.
  float WaitToNextStep(float t, float duration, float pixelsPerFactor) const;
  // Whether a step that moves the picture by `pixels` is worth writing: from half a pixel on,
  // as it then shows; smaller ones are left until they add up (or the loop ends near rest).
  static bool ShowsAPixelApart(float pixels, float pixelsPerUnit);
};

}  // namespace quillmap
