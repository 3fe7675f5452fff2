#pragma once
// A widget that draws a whole texture (or a part of it given by uvRect). A picture kept in
// parts (Texture2D::FromParts) is drawn part by part, each in its place.

#include <memory>

#include "engine/rect.h"
#include "ui/ui_widget.h"

namespace ui {

class UITexture : public UIWidget {
 public:
  std::shared_ptr<engine::Texture2D> mainTexture() const override { return mTexture; }
  void SetMainTexture(std::shared_ptr<engine::Texture2D> texture);
  // The part of the texture drawn, 0..1 from the bottom-left.
  const engine::Rect& uvRect() const { return mUVRect; }
  void SetUVRect(const engine::Rect& rect);
  // Sizes the widget to the texture's pixels.
  void MakePixelPerfect();

  void OnFill(UIGeometry& geometry) override;

 private:
  void FillParts(UIGeometry& geometry) const;

  std::shared_ptr<engine::Texture2D> mTexture;
  engine::Rect mUVRect{0, 0, 1, 1};
};

}  // namespace ui
