#pragma once
// Ray casts against the box colliders of the current scene. A collider counts when it is
// enabled, its object is active in the hierarchy and not being destroyed, and its layer is in
// the mask. A ray starting inside a box hits it at distance 0.

#include <limits>
#include <vector>

#include "engine/layer_mask.h"
#include "engine/math.h"

namespace engine {

class BoxCollider;
class GameObject;
class Scene;
class Transform;

struct RaycastHit {
  BoxCollider* collider = nullptr;
  Vector3 point;
  float distance = 0;
  Transform* transform = nullptr;
  GameObject* gameObject() const;
};

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Nearest hit by distance along the ray; ties go to the collider created first.
  static bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = LayerMask::DefaultRaycastLayers);
  // Every hit, nearest first, ties in creation order.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                            int layerMask = LayerMask::DefaultRaycastLayers);

  // The same against a given scene (the static forms use the current engine's scene).
  static bool Raycast(const Scene& scene, const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit);
  static std::vector<RaycastHit> RaycastAll(const Scene& scene, const Ray& ray, float maxDistance, int layerMask);
  // Distance along the ray to the box, or nullopt-like negative when missed.
  static bool Intersect(const BoxCollider& box, const Ray& ray, float maxDistance, RaycastHit& hit);
};

}  // namespace engine
