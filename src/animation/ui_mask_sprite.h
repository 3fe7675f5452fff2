#pragma once
// A sprite that covers its whole rectangle except for a framed window: the sprite's border
// frame is drawn border-sized around a hole of centerSize, centred on the widget's pivot point,
// and the sprite's edge and inner pixels are stretched out to the widget's edges. A sprite
// without borders draws as one plain quad with no hole.
//
// Fills share two six-entry scratch arrays (main thread only, one fill at a time), so a fill
// allocates nothing of its own.

#include <array>

#include "engine/rect.h"
#include "engine/vector2.h"
#include "ui/ui_sprite.h"

namespace animation {

class UIMaskSprite : public ui::UISprite {
 public:
  UIMaskSprite();

  // Width and height of the hole in the widget's local units.
  engine::Vector2 centerSize{10, 10};

  // Texture rectangles (v pointing up), recomputed on every fill.
  engine::Rect mOuterUV;
  engine::Rect mMiddleUV;
  engine::Rect mInnerUV;

  // mOuterUV as (u min, v min, u max, v max).
  ui::Vector4 drawingUVs() const override;
  void OnFill(ui::UIGeometry& geometry) override;

  // The pixel rectangles the three UV rectangles come from (x, y from the atlas's top edge).
  static engine::Rect OuterPixels(const ui::UISpriteData& sprite);
  static engine::Rect MiddlePixels(const ui::UISpriteData& sprite);
  static engine::Rect InnerPixels(const ui::UISpriteData& sprite);
  static engine::Rect ToUV(const engine::Rect& pixels, float textureWidth, float textureHeight);

 private:
  // How far inside the frame the inner region starts, in borders (3.3, not 3, is what the art
  // was cut for).
  static constexpr float kInnerInset = 3.3f;

  void FillPlain(ui::UIGeometry& geometry) const;
  void FillAroundHole(ui::UIGeometry& geometry, const ui::UISpriteData& sprite) const;

  static std::array<engine::Vector2, 6> mTempPos2;
  static std::array<engine::Vector2, 6> mTempUVs2;
};

}  // namespace animation
