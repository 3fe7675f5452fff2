/*
 * Holds a ray; GetPoint counts distance in lengths of direction, which isn't normalized here.
 */
#pragma once

#include "engine/vector3.h"

namespace engine {

struct Ray {
  Vector3 origin;
  Vector3 direction{0, 0, 1};
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
