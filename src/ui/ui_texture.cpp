/*
 * Draws a texture as one quad; a changed texture or UV rectangle marks the widget, so that its
 * panel has OnFill run again.
 */
#include "ui/ui_texture.h"

namespace ui {

void UITexture::SetMainTexture(std::shared_ptr<engine::Texture2D> texture) {
  if (mTexture == texture) return;
  mTexture = std::move(texture);
  MarkAsChanged();
}

void UITexture::SetUVRect(const engine::Rect& rect) {
  if (mUVRect == rect) return;
  mUVRect = rect;
  MarkAsChanged();
}

void UITexture::MakePixelPerfect() {
  if (mTexture) SetDimensions(mTexture->width(), mTexture->height());
}

void UITexture::OnFill(UIGeometry& geometry) {
  if (!mTexture) return;
  // Taken before the quad is added, so onPostFill can tell where this fill's vertices begin.
  int offset = static_cast<int>(geometry.verts.size());
  geometry.AddQuad(drawingDimensions(),
                   {mUVRect.xMin(), mUVRect.yMin(), mUVRect.xMax(), mUVRect.yMax()},
                   drawingColor());
  if (onPostFill) onPostFill(this, offset, geometry.verts, geometry.uvs, geometry.cols);
}

}  // namespace ui
