/*
 * Adds a texture's quads to the widget's geometry, either one quad cut by the uv rectangle or one
 * for each part of a divided picture. The setters only store values and mark the widget changed;
 * the vertices are rebuilt when OnFill next runs.
 */
#include "ui/ui_texture.h"

#include "engine/texture2d.h"

namespace ui {

void UITexture::SetMainTexture(std::shared_ptr<engine::Texture2D> texture) {
  // Setting the same texture again returns early, which spares a needless refill.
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
  // The geometry may already hold vertices, so this index tells onPostFill where this widget's own
  // begin. Without a texture the callback is not run at all.
  int offset = static_cast<int>(geometry.verts.size());
  if (!mTexture->parts().empty()) {
    FillParts(geometry);
  } else {
    geometry.AddQuad(drawingDimensions(),
                     {mUVRect.xMin(), mUVRect.yMin(), mUVRect.xMax(), mUVRect.yMax()},
                     drawingColor());
  }
  if (onPostFill) onPostFill(this, offset, geometry.verts, geometry.uvs, geometry.cols);
}

// A picture kept in parts: each part in its place over the whole picture (the uv rectangle
// is not applied to such pictures).
void UITexture::FillParts(UIGeometry& geometry) const {
  const Vector4 area = drawingDimensions();
  const engine::Color colour = drawingColor();
  const float pictureWidth = static_cast<float>(mTexture->width());
  const float pictureHeight = static_cast<float>(mTexture->height());
  const float imageWidth = static_cast<float>(mTexture->image().width);
  const float imageHeight = static_cast<float>(mTexture->image().height);
  // Parts are placed in picture pixels and stretched to the widget. A 200x100 picture drawn at
  // 400x200 has a scale of 2, so a part at y 10 with height 30 spans (100 - 40) * 2 = 120 to (100
  // - 10) * 2 = 180 above the bottom edge.
  const float scaleX = (area.z - area.x) / pictureWidth;
  const float scaleY = (area.w - area.y) / pictureHeight;
  for (const engine::PicturePart& part : mTexture->parts()) {
    const engine::IntRect& at = part.inPicture;
    const engine::IntRect& from = part.inImage;
    // Rows count from the top in both; positions and uvs from the bottom.
    const Vector4 position{area.x + static_cast<float>(at.x) * scaleX,
                           area.y + (pictureHeight - static_cast<float>(at.y + at.height)) * scaleY,
                           area.x + static_cast<float>(at.x + at.width) * scaleX,
                           area.y + (pictureHeight - static_cast<float>(at.y)) * scaleY};
    // These divide by the stored image's size, not the picture's, since the two can differ once
    // the parts are laid out separately.
    const Vector4 uv{static_cast<float>(from.x) / imageWidth, (imageHeight - static_cast<float>(from.y + from.height)) / imageHeight,
                     static_cast<float>(from.x + from.width) / imageWidth, (imageHeight - static_cast<float>(from.y)) / imageHeight};
    geometry.AddQuad(position, uv, colour);
  }
}

}  // namespace ui
