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
  // the picture or for a nation without a shape. Read from the shape's mask, which stays
  // after the picture's own pixels went to the renderer.
  bool IsOpaqueAt(int x, int y) const { return shapeMask.IsOpaqueAt(x, y); }
  ShapeMask shapeMask;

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
};

}  // namespace quillmap
