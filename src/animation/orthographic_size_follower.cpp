/*
 * Copies the zoom in LateUpdate; a zero size is skipped, as it would collapse the object.
 */
#include "animation/orthographic_size_follower.h"

#include "engine/camera.h"
#include "engine/transform.h"

namespace animation {

void OrthographicSizeFollower::LateUpdate() {
  if (!camera) return;
  const float size = camera->orthographicSize;
  if (size == 0) return;
  transform()->SetLocalScale({size, size, size});
}

}  // namespace animation
