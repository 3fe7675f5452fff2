/*
 * Builds the shared easing curves and maps a TransformMethod to one of them. Each accessor keeps
 * its curve in a function-local static, so a record constructed during the static initialisation
 * of another source file still finds it ready. Records copy the shared pointer, not the keys.
 */
#include "animation/transform_data.h"

namespace animation {

namespace {

CurveRef Build(std::initializer_list<Keyframe> keys) {
  return std::make_shared<const KeyframeCurve>(keys);
}

}  // namespace

const CurveRef& TransformData<>::linearCurve() {
  static const CurveRef curve = Build({{0, 0, 0, 1}, {1, 1, 1, 0}});
  return curve;
}

const CurveRef& TransformData<>::easeInCurve() {
  static const CurveRef curve = Build({{0, 0, 0, 0}, {1, 1, 2, 0}});
  return curve;
}

const CurveRef& TransformData<>::easeOutCurve() {
  static const CurveRef curve = Build({{0, 0, 0, 2}, {1, 1, 0, 0}});
  return curve;
}

const CurveRef& TransformData<>::easeInOutCurve() {
  static const CurveRef curve = Build({{0, 0, 0, 0}, {1, 1, 0, 0}});
  return curve;
}

const CurveRef& TransformData<>::bounceCurve() {
  // The last key returns to 0, so a tween on this curve reaches its target halfway through and
  // finishes back at its start value.
  static const CurveRef curve = Build({{0, 0, 0, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, 0}});
  return curve;
}

const CurveRef& TransformData<>::easeOutElasticCurve() {
  static const CurveRef curve = Build({{0, 0, 0, 4}, {0.5f, 1, -1, 0}, {1, 1, 0, 0}});
  return curve;
}

const CurveRef& TransformData<>::easeOutBackCurve() {
  static const CurveRef curve = Build({{0, 0, 0, 8}, {1, 1, 0, 0}});
  return curve;
}

// There is no default case, so an unknown value falls out of the switch; CurveOf presets the
// linear curve, and such a record then tweens linearly.
void TransformData<>::SetCurveFromTransformMethod(CurveRef& curve, TransformMethod method) {
  switch (method) {
    case TransformMethod::Linear: curve = linearCurve(); return;
    case TransformMethod::EaseIn: curve = easeInCurve(); return;
    case TransformMethod::EaseOut: curve = easeOutCurve(); return;
    case TransformMethod::EaseInOut: curve = easeInOutCurve(); return;
    case TransformMethod::Bounce: curve = bounceCurve(); return;
    case TransformMethod::EaseOutElastic: curve = easeOutElasticCurve(); return;
    case TransformMethod::EaseOutBack: curve = easeOutBackCurve(); return;
  }
}

}  // namespace animation
