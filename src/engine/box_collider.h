#pragma once

#include "engine/component.h"
#include "engine/vector3.h"

namespace engine {

// A box in its object's local space (so the object's scale and rotation apply).
class BoxCollider : public Component {
 public:
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};
};

}  // namespace engine
