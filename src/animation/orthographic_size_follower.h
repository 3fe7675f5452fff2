#pragma once
// Keeps an object the same size on screen while a camera zooms: after every frame's updates
// its local scale becomes the camera's orthographic size on all three axes.

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Camera;
}

namespace animation {

class OrthographicSizeFollower : public engine::Component {
 public:
  engine::Ref<engine::Camera> camera;

  void LateUpdate() override;
};

}  // namespace animation
