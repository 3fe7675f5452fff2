/*
 * Runs zooms and shakes as two separately named routines, so one can play while the other does.
 * The public zoom calls only store a target size, and mostly a time, in the fields before
 * StartZoom; the Zoom routine copies them when it begins. The visible area is measured again every
 * frame, apart from both.
 */
#include "animation/camera_effect_controller.h"

#include "animation/effect_tweens.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "ui/ui_root.h"

namespace animation {

void CameraEffectController::Awake() {
  RefreshVisibleArea();
  StopAllRoutines();
}

// The scene fills uiRoot and camera after the component is added, so the area is measured
// again once they are there, and every frame after (the window can be resized).
void CameraEffectController::Start() { RefreshVisibleArea(); }
void CameraEffectController::Update() { RefreshVisibleArea(); }

// Keeps the last width and height while either reference is missing. An active height of 1280 at
// aspect 0.5625 gives a width of 720.
void CameraEffectController::RefreshVisibleArea() {
  ui::UIRoot* root = uiRoot.get();
  engine::Camera* view = camera.get();
  if (root == nullptr || view == nullptr) return;
  height = static_cast<float>(root->activeHeight());
  width = view->aspect() * height;
}

// Steps from the size at this moment, not from an unfinished zoom's target: called at 4.8 on the
// way to 4.5, it aims for 4.3.
void CameraEffectController::ZoomIn() {
  if (camera == nullptr) return;
  zoomInTime = kStepZoomTime;
  orghographicTargetSize = camera->orthographicSize - kStepZoomSize;
  StartZoom();
}

void CameraEffectController::ZoomOut() {
  if (camera == nullptr) return;
  zoomInTime = kStepZoomTime;
  orghographicTargetSize = camera->orthographicSize + kStepZoomSize;
  StartZoom();
}

// Runs for whatever zoomInTime holds: 0.5 s at first, later the time the last other zoom call
// left.
void CameraEffectController::ZoomInTarget(float targetCameraSize) {
  orghographicTargetSize = targetCameraSize;
  StartZoom();
}

void CameraEffectController::ZoomOutTarget(float targetCameraSize, float animationTime) {
  orghographicTargetSize = targetCameraSize;
  zoomInTime = animationTime;
  StartZoom();
}

void CameraEffectController::StartZoom() { StartRoutine("Zoom", Zoom()); }

engine::Routine CameraEffectController::Zoom() {
  const engine::Ref<engine::Camera> view = camera;
  if (!view) co_return;
  const float start = view->orthographicSize;
  const float target = orghographicTargetSize;
  // Target and time are fixed here for the whole run; a time of zero skips the loop and lands at
  // once.
  const float duration = zoomInTime;
  float accumulated = 0;
  while (accumulated < duration) {
    accumulated += engine()->time().deltaTime();
    // Not clamped: the last step may pass the target by a frame's share before it lands.
    view->orthographicSize = start + (target - start) * accumulated / duration;
    co_await engine::NextFrame{};
    // The camera may have been destroyed during the wait.
    if (!view) co_return;
  }
  view->orthographicSize = target;
  engine()->time().SetTimeScale(originTimeScale);
}

void CameraEffectController::Shake(float distance) { StartRoutine("Shake", ShakeRoutine(distance)); }

engine::Routine CameraEffectController::ShakeRoutine(float distance) {
  TransformBehaviour* tb = TransformBehaviour::GetTransformBehaviour(gameObject());
  tb->ignoreTimeScale = true;
  engine::Random& random = engine()->random();
  // Shake(25) bumps by 25, 15 and 5, then stops at -5; zero or less bumps nothing.
  while (distance > 0) {
    const engine::Vector3 direction =
        engine::Vector3{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), 0}.Normalized();
    effect_tweens::Move(gameObject(), engine::Vector3{0, 0, 0}, direction * distance,
                        kShakeStepSeconds, TransformMethod::Bounce);
    distance -= kShakeFalloff;
    co_await engine::Seconds{kShakeStepSeconds};
  }
}

}  // namespace animation
