/*
 * Each Update counts the touches, switches the scroll view to match, and with exactly two turns
 * their change in distance into a new camera size.
 */
#include "animation/pinch_zoom.h"

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/mathf.h"
#include "ui/ui_scroll_view.h"

namespace animation {

float PinchZoom::PinchDistanceChange(const engine::Input& input) {
  const engine::Touch first = input.GetTouch(0);
  const engine::Touch second = input.GetTouch(1);
  const engine::Vector2 firstBefore = first.position - first.deltaPosition;
  const engine::Vector2 secondBefore = second.position - second.deltaPosition;
  // Subtracting each delta gives last frame's positions: fingers 200 apart before and 150 now
  // return 50, which at speed 0.01 adds 0.5 to the size before clamping.
  return (firstBefore - secondBefore).Length() - (first.position - second.position).Length();
}

void PinchZoom::Update() {
  const engine::Input& input = engine()->input();
  const bool pinching = input.touchCount() == 2;
  // Runs every frame, so a scroll view disabled elsewhere is enabled again unless two fingers are
  // down.
  SetScrollViewEnabled(!pinching);
  if (pinching) Zoom(PinchDistanceChange(input));
}

void PinchZoom::Zoom(float distanceChange) {
  if (!camera) return;
  // The engine's cameras are all orthographic; perspectiveZoomSpeed and the field-of-view
  // limits are kept for a perspective camera should one ever carry this component.
  if (!camera->orthographic()) return;
  camera->orthographicSize = engine::Mathf::Clamp(camera->orthographicSize + distanceChange * orthoZoomSpeed,
                                                  kMinOrthographicSize, kMaxOrthographicSize);
}

void PinchZoom::SetScrollViewEnabled(bool enabled) {
  if (!scrollView || scrollView->enabled() == enabled) return;
  scrollView->SetEnabled(enabled);
}

}  // namespace animation
