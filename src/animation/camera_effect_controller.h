#pragma once
// The camera's zoom and shake. The zoom changes the camera's orthographic size linearly over
// zoomInTime (game time) and then lands exactly on the target, putting the game's time scale
// back to originTimeScale; a new zoom call starts over from wherever the size is. The shake
// bumps this object out and back in a random direction every 0.1 s of game time, 10 units
// weaker each time (each bump itself keeps real time). width and height are the visible area
// in UI units.

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {
class Camera;
}

namespace ui {
class UIRoot;
}

namespace animation {

class CameraEffectController : public engine::Component {
 public:
  static constexpr float kStepZoomTime = 0.3f;
  static constexpr float kStepZoomSize = 0.5f;
  static constexpr float kShakeStepSeconds = 0.1f;
  static constexpr float kShakeFalloff = 10.0f;

  engine::Ref<ui::UIRoot> uiRoot;
  engine::Ref<engine::Camera> camera;
  float orghographicTargetSize = 1.0f;
  float zoomInTime = 0.5f;
  float width = 0;
  float height = 0;
  float originTimeScale = 1.0f;

  void ZoomIn();
  void ZoomOut();
  void ZoomInTarget(float targetCameraSize);
  void ZoomOutTarget(float targetCameraSize, float animationTime);
  void Shake(float distance);

  bool isZooming() const { return IsRoutineRunning("Zoom"); }
  bool isShaking() const { return IsRoutineRunning("Shake"); }
  // Measures width and height again (the window may have changed).
  void RefreshVisibleArea();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void StartZoom();
  engine::Routine Zoom();
  engine::Routine ShakeRoutine(float distance);
};

}  // namespace animation
