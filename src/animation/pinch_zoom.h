#pragma once
// A two-finger zoom for a camera: fingers closing make the orthographic size larger (more of
// the scene shows), fingers parting make it smaller, between 0.5 and 1.5. While two fingers are
// down the scroll view (if any) is switched off, so the pinch does not drag it too.

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Camera;
class Input;
}  // namespace engine

namespace ui {
class UIScrollView;
}

namespace animation {

class PinchZoom : public engine::Component {
 public:
  static constexpr float kMinOrthographicSize = 0.5f;
  static constexpr float kMaxOrthographicSize = 1.5f;
  static constexpr float kMinFieldOfView = 0.1f;
  static constexpr float kMaxFieldOfView = 179.9f;

  engine::Ref<engine::Camera> camera;
  engine::Ref<ui::UIScrollView> scrollView;
  float perspectiveZoomSpeed = 0.01f;
  float orthoZoomSpeed = 0.01f;

  void Update() override;

  // How much closer the two touches came this frame (positive when the fingers close).
  static float PinchDistanceChange(const engine::Input& input);

 private:
  void Zoom(float distanceChange);
  void SetScrollViewEnabled(bool enabled);
};

}  // namespace animation
