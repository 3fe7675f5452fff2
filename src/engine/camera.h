#pragma once
// An orthographic camera. A camera of orthographic size s shows 800 * s world units of height
// and aspect * 800 * s of width, centred on its position; its view looks along +z.
// Screen points are pixels with the origin at the bottom-left of the window.

#include <cstdint>
#include <vector>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/layer_mask.h"
#include "engine/math.h"

namespace engine {

class BlurEffect;

enum class CameraClearFlags { SolidColor, DepthOnly, Nothing };

class Camera : public Component {
 public:
  static constexpr float kUnitsPerSize = 800.0f;

  float orthographicSize = 1.0f;
  float depth = 0.0f;  // lower draws first
  int cullingMask = LayerMask::Everything;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  // Normalised viewport in the window (0..1, bottom-left origin).
  Rect rect{0, 0, 1, 1};
  // The camera Camera::main returns (the "MainCamera" tag works too).
  bool isMain = false;
  bool orthographic() const { return true; }

  float aspect() const;
  // Viewport in pixels.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  // World units per pixel.
  float unitsPerPixel() const;

  // z of the result: the camera's z plus the z of the screen point.
  Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
  // z of the result: world z minus the camera's z.
  Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewportPoint) const;
  Vector3 WorldToViewportPoint(const Vector3& worldPoint) const;
  Vector3 ScreenToViewportPoint(const Vector3& screenPoint) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewportPoint) const;
  // Origin: the world point under the pixel at the camera's z; direction +z.
  Ray ScreenPointToRay(const Vector3& screenPoint) const;
  // World-to-pixel matrix (x, y; z passes through).
  Matrix4x4 worldToScreenMatrix() const;
  // The blur effect on the camera's object, if any (looked for again only once components
  // anywhere came or went).
  BlurEffect* blurEffect() const;

  // The first active, enabled camera flagged main (or tagged "MainCamera") in creation order.
  static Camera* main(const Scene& scene);
  static Camera* main();  // of the current engine's scene
  // Active and enabled cameras by depth (creation order for equal depths).
  static std::vector<Camera*> allCameras(const Scene& scene);
  // The same into a list the caller keeps, so that drawing every frame allocates nothing.
  static void CollectCameras(const Scene& scene, std::vector<Camera*>& out);

 private:
  mutable BlurEffect* blur_ = nullptr;
  mutable std::uint64_t blurLookedAt_ = 0;
};

}  // namespace engine
