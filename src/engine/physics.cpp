/*
 * Casts rays at a scene's box colliders by taking each ray into the box's local space, where the
 * box is axis-aligned, and clipping it against three slabs. Counts filters the colliders,
 * Intersect tests one box, and the scene overloads of Raycast and RaycastAll loop over them for
 * the nearest hit or a sorted list. The overloads without a scene forward to these and report no
 * hit when there is no current engine.
 */
#include "engine/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/box_collider.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"

namespace engine {
namespace {

bool Counts(const BoxCollider* box, int layerMask) {
  if (!box || !box->isActiveAndEnabled()) return false;
  // Layer n is bit n of the mask: layer 3 needs bit value 8.
  return (layerMask & (1 << box->gameObject()->layer())) != 0;
}

// One axis of the slab test; false when the ray misses this slab entirely.
bool ClipAxis(float origin, float direction, float low, float high, float& tEnter, float& tExit) {
  // A parallel ray never crosses the faces, and dividing by almost zero would spoil the interval,
  // so only the origin's position decides.
  if (std::fabs(direction) < 1e-12f) return origin >= low && origin <= high;
  float t0 = (low - origin) / direction;
  float t1 = (high - origin) / direction;
  // Going backwards meets the high face first: origin 5, direction -1, slab -1 to 1 gives 6 and 4,
  // swapped to 4 and 6.
  if (t0 > t1) std::swap(t0, t1);
  tEnter = std::max(tEnter, t0);
  tExit = std::min(tExit, t1);
  return tEnter <= tExit;
}

}  // namespace

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

bool Physics::Intersect(const BoxCollider& box, const Ray& ray, float maxDistance, RaycastHit& hit) {
  Matrix4x4 toLocal;
  if (!box.transform()->localToWorldMatrix().TryInverse(toLocal)) return false;  // squashed flat to nothing
  Vector3 o = toLocal.MultiplyPoint(ray.origin);
  // The local direction is not renormalised here, so t means the same along the local and the
  // world ray.
  Vector3 d = toLocal.MultiplyVector(ray.direction);
  // A negative size would put low above high and break the parallel test.
  Vector3 half{std::fabs(box.size.x) * 0.5f, std::fabs(box.size.y) * 0.5f, std::fabs(box.size.z) * 0.5f};
  Vector3 low = box.center - half;
  Vector3 high = box.center + half;
  float tEnter = 0.0f;  // a ray that starts inside hits at once
  float tExit = Mathf::Infinity;
  if (!ClipAxis(o.x, d.x, low.x, high.x, tEnter, tExit)) return false;
  if (!ClipAxis(o.y, d.y, low.y, high.y, tEnter, tExit)) return false;
  if (!ClipAxis(o.z, d.z, low.z, high.z, tEnter, tExit)) return false;
  // t counts direction lengths: tEnter 3 with a direction of length 2 is distance 6.
  float distance = tEnter * ray.direction.Length();
  if (distance > maxDistance) return false;
  hit.collider = const_cast<BoxCollider*>(&box);
  hit.transform = box.transform();
  hit.point = ray.origin + ray.direction * tEnter;
  hit.distance = distance;
  return true;
}

bool Physics::Raycast(const Scene& scene, const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit) {
  bool found = false;
  for (BoxCollider* box : scene.colliders()) {
    if (!Counts(box, layerMask)) continue;
    RaycastHit candidate;
    if (!Intersect(*box, ray, maxDistance, candidate)) continue;
    // Strictly nearer only: equal distances keep the collider made first.
    if (!found || candidate.distance < hit.distance) {
      hit = candidate;
      found = true;
    }
  }
  return found;
}

std::vector<RaycastHit> Physics::RaycastAll(const Scene& scene, const Ray& ray, float maxDistance, int layerMask) {
  std::vector<RaycastHit> hits;
  for (BoxCollider* box : scene.colliders()) {
    if (!Counts(box, layerMask)) continue;
    RaycastHit candidate;
    if (Intersect(*box, ray, maxDistance, candidate)) hits.push_back(candidate);
  }
  // Stable, so equal distances keep the order of scene.colliders().
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit) {
  Engine* engine = Engine::Current();
  return engine && Raycast(engine->scene(), ray, maxDistance, layerMask, hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  return Raycast(ray, maxDistance, layerMask, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
  Engine* engine = Engine::Current();
  if (!engine) return {};
  return RaycastAll(engine->scene(), ray, maxDistance, layerMask);
}

}  // namespace engine
