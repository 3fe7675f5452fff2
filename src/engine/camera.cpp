/*
 * Converts points between window pixels, the normalised viewport and the world, and picks out the
 * scene's cameras that are in use. The conversions rest on pixelRect and unitsPerPixel, which are
 * worked out from the engine's screen size at each call, so a change of window size needs no
 * notice here.
 */
#include "engine/camera.h"

#include <algorithm>

#include "engine/blur_effect.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"

namespace engine {

Rect Camera::pixelRect() const {
  Engine* e = engine();
  float w = e ? static_cast<float>(e->screen().width()) : 0.0f;
  float h = e ? static_cast<float>(e->screen().height()) : 0.0f;
  return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

// Adding 0.5 before the cast rounds to the nearest pixel: 640.6 becomes 641.
int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width + 0.5f); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height + 0.5f); }

float Camera::aspect() const {
  Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

float Camera::unitsPerPixel() const {
  Rect r = pixelRect();
  // At size 1 in a viewport 400 pixels high, a pixel covers 800 * 1 / 400 = 2 world units. A
  // viewport without height gives 0, which callers test before dividing.
  return r.height > 0 ? kUnitsPerSize * orthographicSize / r.height : 0.0f;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
  Rect r = pixelRect();
  float upp = unitsPerPixel();
  // Offsets are taken from the viewport's centre, where the camera's position appears. In a full
  // 800 x 400 window at 2 units per pixel, pixel (500, 200) lies (200, 0) from the camera before
  // rotation.
  Vector3 local{(screenPoint.x - (r.x + r.width * 0.5f)) * upp, (screenPoint.y - (r.y + r.height * 0.5f)) * upp,
                screenPoint.z};
  return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPoint) const {
  Rect r = pixelRect();
  float upp = unitsPerPixel();
  Vector3 local = transform()->rotation().Inverse() * (worldPoint - transform()->position());
  if (upp <= 0) return {r.x, r.y, local.z};
  return {r.x + r.width * 0.5f + local.x / upp, r.y + r.height * 0.5f + local.y / upp, local.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& p) const {
  Rect r = pixelRect();
  return {r.width > 0 ? (p.x - r.x) / r.width : 0.0f, r.height > 0 ? (p.y - r.y) / r.height : 0.0f, p.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& p) const {
  Rect r = pixelRect();
  return {r.x + p.x * r.width, r.y + p.y * r.height, p.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& p) const { return ScreenToWorldPoint(ViewportToScreenPoint(p)); }
Vector3 Camera::WorldToViewportPoint(const Vector3& p) const { return ScreenToViewportPoint(WorldToScreenPoint(p)); }

Ray Camera::ScreenPointToRay(const Vector3& screenPoint) const {
  Ray ray;
  ray.origin = ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
  ray.direction = transform()->rotation() * Vector3::forward;
  return ray;
}

Matrix4x4 Camera::worldToScreenMatrix() const {
  Rect r = pixelRect();
  float upp = unitsPerPixel();
  float scale = upp > 0 ? 1.0f / upp : 0.0f;
  // The object's scale is left out on purpose of agreeing with WorldToScreenPoint, which uses
  // position and rotation alone.
  Matrix4x4 view = Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one).Inverse();
  Matrix4x4 toPixels = Matrix4x4::TRS({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0}, Quaternion::identity,
                                      {scale, scale, 1});
  // The right-hand matrix applies first: world to camera space, then scaling to pixels and the
  // move to the viewport's centre.
  return toPixels * view;
}

Camera* Camera::main(const Scene& scene) {
  for (Camera* camera : scene.cameras()) {
    if (!camera || !camera->isActiveAndEnabled()) continue;
    if (camera->isMain || camera->gameObject()->CompareTag("MainCamera")) return camera;
  }
  return nullptr;
}

Camera* Camera::main() {
  Engine* e = Engine::Current();
  return e ? main(e->scene()) : nullptr;
}

std::vector<Camera*> Camera::allCameras(const Scene& scene) {
  std::vector<Camera*> cameras;
  CollectCameras(scene, cameras);
  return cameras;
}

void Camera::CollectCameras(const Scene& scene, std::vector<Camera*>& out) {
  out.clear();
  for (Camera* camera : scene.cameras()) {
    if (camera && camera->isActiveAndEnabled()) out.push_back(camera);
  }
  // A handful of cameras: an insertion sort keeps equal depths in creation order and, unlike
  // std::stable_sort, needs no scratch buffer.
  for (std::size_t i = 1; i < out.size(); ++i) {
    Camera* moving = out[i];
    std::size_t at = i;
    // The strict comparison keeps equal depths in order: with 2, 0, 2 the 0 moves to the front,
    // and the last 2 stops behind the first.
    for (; at > 0 && out[at - 1]->depth > moving->depth; --at) out[at] = out[at - 1];
    out[at] = moving;
  }
}

BlurEffect* Camera::blurEffect() const {
  const std::uint64_t changes = GameObject::componentChanges();
  // A null result is remembered too, so a camera without the effect does not search on every call.
  if (blurLookedAt_ != changes) {
    blurLookedAt_ = changes;
    blur_ = GetComponent<BlurEffect>();
  }
  return blur_;
}

}  // namespace engine
