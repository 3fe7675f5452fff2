#pragma once
// A widget that draws one sprite of an atlas: stretched (Simple), nine-sliced so its borders
// keep their size (Sliced), or cut to a fraction of its length (Filled, progress bars).

#include <memory>
#include <string>

#include "ui/ui_atlas.h"
#include "ui/ui_widget.h"

namespace ui {

class UISprite : public UIWidget {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillDirection { Horizontal, Vertical };

  const std::shared_ptr<UIAtlas>& atlas() const { return mAtlas; }
  void SetAtlas(std::shared_ptr<UIAtlas> atlas);
  const std::string& spriteName() const { return mSpriteName; }
  void SetSpriteName(const std::string& name);
  // The sprite being drawn; nullptr when the atlas lacks it (reported once).
  const UISpriteData* GetAtlasSprite() const;

  Type type() const { return mType; }
  void SetType(Type type);
  FillDirection fillDirection() const { return mFillDirection; }
  void SetFillDirection(FillDirection direction);
  float fillAmount() const { return mFillAmount; }
  void SetFillAmount(float amount);
  // Filled sprites grow from the right (or the top) instead.
  bool invert() const { return mInvert; }
  void SetInvert(bool invert);
  bool fillCenter = true;

  float pixelSize() const { return mAtlas ? mAtlas->pixelSize : 1.0f; }
  // Borders (left, bottom, right, top) in atlas pixels.
  Vector4 border() const;
  // The sprite's outer texture rectangle as (u min, v min, u max, v max), v pointing up.
  virtual Vector4 drawingUVs() const;
  // Sizes the widget to the sprite's pixels.
  void MakePixelPerfect();

  std::shared_ptr<engine::Texture2D> mainTexture() const override;
  void OnFill(UIGeometry& geometry) override;

  // Shown where a sprite is missing, so the hole is obvious on screen.
  static constexpr engine::Color kMissingSpriteColor{1, 0, 1, 1};

 protected:
  void SimpleFill(UIGeometry& geometry);
  void SlicedFill(UIGeometry& geometry);
  void FilledFill(UIGeometry& geometry);
  void CallPostFill(UIGeometry& geometry, int bufferOffset);

 private:
  Vector4 OuterUV(const UISpriteData& sprite) const;

  std::shared_ptr<UIAtlas> mAtlas;
  std::string mSpriteName;
  Type mType = Type::Simple;
  FillDirection mFillDirection = FillDirection::Horizontal;
  float mFillAmount = 1;
  bool mInvert = false;
};

}  // namespace ui
