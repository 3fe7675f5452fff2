#include "worldmap/map_water_suface_effect.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "animation/transform_behaviour.h"
#include "animation/transform_data.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/transform.h"
#include "engine/vector3.h"
#include "ui/ui_widget.h"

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

float MapWaterSufaceEffect::PixelsPerParentUnit() const {
  engine::GameObject* object = gameObject();
  if (object == nullptr || engine() == nullptr) return 0;
  std::vector<engine::Camera*> cameras;
  engine::Camera::CollectCameras(engine()->scene(), cameras);
  for (const engine::Camera* camera : cameras) {
    if ((camera->cullingMask & (1 << object->layer())) == 0) continue;
    const engine::Transform* parent = transform()->parent();
    const engine::Matrix4x4 toScreen =
        parent != nullptr ? camera->worldToScreenMatrix() * parent->localToWorldMatrix() : camera->worldToScreenMatrix();
    const engine::Vector3 unitX = toScreen.MultiplyVector({1, 0, 0});
    const engine::Vector3 unitY = toScreen.MultiplyVector({0, 1, 0});
    return std::max(std::hypot(unitX.x, unitX.y), std::hypot(unitY.x, unitY.y));
  }
  return 0;
}

float MapWaterSufaceEffect::HalfExtent() const {
  const ui::UIWidget* widget = gameObject()->GetComponent<ui::UIWidget>();
  if (widget == nullptr) return 0;
  return 0.5f * static_cast<float>(std::max(widget->width(), widget->height()));
}

float MapWaterSufaceEffect::LoopTime(double begin, float duration) const {
  const float t = static_cast<float>(engine()->time().timeAsDouble() - begin);
  // A wait ends within a hair of its time: the last step lands on the end, not a frame after.
  return t >= duration - 1e-4f ? duration : t;
}

bool MapWaterSufaceEffect::ShowsAPixelApart(float pixels, float pixelsPerUnit) {
  // Unseen (no camera draws it), every step is written: there is no pixel to go by.
  return pixelsPerUnit <= 0 || pixels >= 0.5f;
}

float MapWaterSufaceEffect::WaitToNextStep(float t, float duration, float pixelsPerFactor) const {
  // Unseen, the water is written every frame: there is no pixel to go by.
  if (pixelsPerFactor <= 0 || duration <= 0) return std::min(MIN_STEP_TIME, duration - t);
  const double now = engine()->time().timeAsDouble();
  const float here = curve->Evaluate(t / duration);
  auto pixelsMovedAt = [&](double when) {
    const float at = std::min(duration, t + static_cast<float>(when - now));
    return std::abs(curve->Evaluate(at / duration) - here) * pixelsPerFactor;
  };
  auto nextOnGrid = [&](double spacing) { return std::ceil(now / spacing + 1e-6) * spacing; };
  double chosen = nextOnGrid(STEP_BEAT);
  // The next beat, or when the water is slow the furthest beat ahead (within MAX_STEP_TIME and
  // the loop) at which the picture has moved about a pixel.
  for (double beat = chosen + STEP_BEAT; beat - now <= MAX_STEP_TIME + 1e-6; beat += STEP_BEAT) {
    if (t + static_cast<float>(beat - now) >= duration || pixelsMovedAt(beat) > 1.0f) break;
    chosen = beat;
  }
  return std::min(static_cast<float>(chosen - now), duration - t);
}

engine::Routine MapWaterSufaceEffect::DriftRoutine() {
  engine::Random& random = engine()->random();
  while (true) {
    const float duration = random.Range(MIN_DRIFT_TIME, MAX_DRIFT_TIME);
    const engine::Vector3 direction{static_cast<float>(random.Range(MIN_DRIFT_AXIS, MAX_DRIFT_AXIS)),
                                    static_cast<float>(random.Range(MIN_DRIFT_AXIS, MAX_DRIFT_AXIS)), 0};
    // Normalized leaves a zero vector at zero: that loop the water only rests.
    const engine::Vector3 target = direction.Normalized() * DRIFT_DISTANCE;
    const float pixelsPerUnit = PixelsPerParentUnit();
    const float pixelsPerFactor = target.Length() * pixelsPerUnit;
    const double begin = engine()->time().timeAsDouble();
    while (true) {
      const float t = LoopTime(begin, duration);
      const engine::Vector3 place = target * curve->Evaluate(t / duration);
      if (ShowsAPixelApart((place - transform()->localPosition()).Length() * pixelsPerUnit, pixelsPerUnit)) {
        transform()->SetLocalPosition(place);
      }
      if (t >= duration) break;
      co_await engine::Seconds{WaitToNextStep(t, duration, pixelsPerFactor)};
    }
    // The loop's end shows for a frame before the next one starts from rest.
    co_await engine::NextFrame{};
  }
}

engine::Routine MapWaterSufaceEffect::SwellRoutine() {
  engine::Random& random = engine()->random();
  while (true) {
    const float duration = random.Range(MIN_SWELL_TIME, MAX_SWELL_TIME);
    const float target = random.Range(MIN_SWELL_SCALE, MAX_SWELL_SCALE);
    const float pixelsPerScale = HalfExtent() * PixelsPerParentUnit();
    const float pixelsPerFactor = (target - BASE_SCALE) * pixelsPerScale;
    const double begin = engine()->time().timeAsDouble();
    while (true) {
      const float t = LoopTime(begin, duration);
      const float scale = BASE_SCALE + (target - BASE_SCALE) * curve->Evaluate(t / duration);
      if (ShowsAPixelApart(std::abs(scale - transform()->localScale().x) * pixelsPerScale, pixelsPerScale)) {
        transform()->SetLocalScale({scale, scale, scale});
      }
      if (t >= duration) break;
      co_await engine::Seconds{WaitToNextStep(t, duration, pixelsPerFactor)};
    }
    // The loop's end shows for a frame before the next one starts from rest.
    co_await engine::NextFrame{};
  }
}

}  // namespace quillmap
