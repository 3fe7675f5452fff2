#pragma once
// One nation on the world map: its shape tinted by its colour at the current level (cleared or
// not) and its outline, drawn under the shared "WorldEdge" widget. The object's name is the
// nation's key.

#include <memory>
#include <optional>
#include <string>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/vector2.h"
#include "engine/vector3.h"
#include "shell/nation_info_data.h"
#include "worldmap/clear_nation_data.h"
#include "worldmap/shape_mask.h"

namespace engine {
class Resources;
class Texture2D;
}  // namespace engine

namespace ui {
class UITexture;
class UIWidget;
}  // namespace ui

namespace quillmap {

class Nation : public engine::Component {
 public:
  static inline const engine::Color clearColor = engine::Color::FromColor32({240, 191, 42, 255});
  static inline const engine::Color noClearColor = engine::Color::FromColor32({34, 66, 103, 255});
  static inline const engine::Color lineColor = engine::Color::FromColor32({55, 34, 33, 255});
  // The widget of the scene object named "WorldEdge"; every outline is its child.
  static inline engine::Ref<ui::UIWidget> worldEdgeWiget;

  engine::Ref<ui::UITexture> nationTexture;
  std::string nationName;
  std::optional<ClearNationData> clearNationData;
  bool selected = false;
  engine::Ref<ui::UITexture> coverTexture;
  std::optional<NationInfoData> nationInfoData;
  std::shared_ptr<engine::Texture2D> clearImage;

  ui::UITexture* NationTexture() const { return nationTexture.get(); }
  const std::string& NationName() const { return nationName; }

  void UpdateUI();
  void SetSelect(bool select);

  // Whether the shape covers pixel (x, y) of its picture, y from the bottom row; false outside
  // the picture or for a nation without a shape. Every pick reads the shape through this alone,
  // from the shape's mask, which stays after the picture's own pixels went to the renderer.
  bool IsOpaqueAt(int x, int y) const { return shapeMask.IsOpaqueAt(x, y); }
  ShapeMask shapeMask;
  // The shape picture's size in pixels (the shape widget's size; zero without a shape).
  int ShapeWidth() const;
  int ShapeHeight() const;
  // The shape pixel under a world point, in fractional pixels from the picture's bottom-left
  // corner (may lie outside the picture).
  engine::Vector2 ShapePixelAt(const engine::Vector3& worldPoint) const;
  // How many of the shape's pixels are opaque; counted once, on first use.
  long OpaqueArea() const;
  // The mean of the opaque pixels' centres, in pixels from the picture's bottom-left corner:
  // where the nation's land lies, which for a nation with far-flung parts (Russia, France) is
  // far from the picture's middle. The picture's middle without opaque pixels. Found once.
  engine::Vector2 OpaqueCentre() const;
  // The distance, in shape pixels, from a point of the picture to the nearest opaque pixel's
  // centre when one lies within maxDistance; a negative number when none does.
  float NearestOpaqueDistance(const engine::Vector2& pixel, float maxDistance) const;

  // The scene may hand over the shape and outline decoded ahead (in parallel, at build
  // time); Start loads whatever is not handed over and lets go of these.
  std::shared_ptr<engine::Texture2D> preloadedCover;
  std::shared_ptr<engine::Texture2D> preloadedEdge;
  // The shape's mask made ahead with the picture; without one Start makes it from the shape.
  ShapeMask preloadedMask;

  // "Texture/" + prefix + "/Cover/" + key and ".../Edge/" + key; nullptr when missing.
  static std::shared_ptr<engine::Texture2D> LoadCover(engine::Resources& resources, const std::string& nationName);
  static std::shared_ptr<engine::Texture2D> LoadEdge(engine::Resources& resources, const std::string& nationName);

  void Awake() override;
  void Start() override;

 private:
  void TakeShapeMask(bool handedOver);
  void CreateOutline(const std::shared_ptr<engine::Texture2D>& edgeImage);

  void CountOpaquePixels() const;

  mutable long opaqueArea_ = -1;
  mutable engine::Vector2 opaqueCentre_;
};

}  // namespace quillmap
