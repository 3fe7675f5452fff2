/*
 * Draws a sprite as a five-by-five grid of quads with the centre cell left out. OnFill derives
 * three nested pixel rectangles from the atlas entry, turns them into texture rectangles, and then
 * adds either one plain quad or the grid. The grid pairs six positions with six texture
 * coordinates per axis, so the fill helpers depend on OnFill having refreshed the UV members
 * first.
 */
#include "animation/ui_mask_sprite.h"

#include "engine/texture2d.h"

namespace animation {

std::array<engine::Vector2, 6> UIMaskSprite::mTempPos2;
std::array<engine::Vector2, 6> UIMaskSprite::mTempUVs2;

UIMaskSprite::UIMaskSprite() { SetType(Type::Sliced); }

ui::Vector4 UIMaskSprite::drawingUVs() const {
  return {mOuterUV.xMin(), mOuterUV.yMin(), mOuterUV.xMax(), mOuterUV.yMax()};
}

// Pulls each edge in by half a pixel so that sampling ends on pixel centres: a 32 pixel wide
// sprite at x 0 gives 0.5 to 31.5.
engine::Rect UIMaskSprite::OuterPixels(const ui::UISpriteData& s) {
  return {static_cast<float>(s.x) + 0.5f, static_cast<float>(s.y) + 0.5f, static_cast<float>(s.width - 1),
          static_cast<float>(s.height - 1)};
}

// Reaches one pixel outside the inner edge of each border. With width 32 and side borders of 4 it
// runs from 3 to 29.
engine::Rect UIMaskSprite::MiddlePixels(const ui::UISpriteData& s) {
  return {static_cast<float>(s.x + s.borderLeft - 1), static_cast<float>(s.y + s.borderTop - 1),
          static_cast<float>(s.width - s.borderLeft - s.borderRight + 2),
          static_cast<float>(s.height - s.borderBottom - s.borderTop + 2)};
}

// With width 32 and side borders of 4 the inset is 13.2, so the region runs from 13.2 to 18.8. The
// width stays positive only while 3.3 times the two borders together is less than the sprite's
// width.
engine::Rect UIMaskSprite::InnerPixels(const ui::UISpriteData& s) {
  const float left = kInnerInset * static_cast<float>(s.borderLeft);
  const float right = kInnerInset * static_cast<float>(s.borderRight);
  const float top = kInnerInset * static_cast<float>(s.borderTop);
  const float bottom = kInnerInset * static_cast<float>(s.borderBottom);
  return {static_cast<float>(s.x) + left, static_cast<float>(s.y) + top,
          static_cast<float>(s.width) - left - right, static_cast<float>(s.height) - bottom - top};
}

// Atlas pixels count down from the top edge; texture coordinates count up from the bottom.
engine::Rect UIMaskSprite::ToUV(const engine::Rect& pixels, float textureWidth, float textureHeight) {
  // The vertical edges swap roles: pixels 10 to 30 of a 100 pixel high texture become v 0.7 to
  // 0.9, the lower pixel edge giving the smaller v.
  return engine::Rect::MinMaxRect(pixels.x / textureWidth, 1.0f - (pixels.y + pixels.height) / textureHeight,
                                  (pixels.x + pixels.width) / textureWidth, 1.0f - pixels.y / textureHeight);
}

void UIMaskSprite::OnFill(ui::UIGeometry& geometry) {
  SetType(Type::Sliced);
  const std::shared_ptr<engine::Texture2D> texture = mainTexture();
  const ui::UISpriteData* sprite = GetAtlasSprite();
  if (!texture || sprite == nullptr) return;
  // Taken before any quad is added, so the post-fill step knows where this sprite's vertices
  // begin.
  const int offset = static_cast<int>(geometry.verts.size());

  // A texture reporting no size counts as one pixel, which keeps the divisions in ToUV finite.
  const float width = static_cast<float>(texture->width() > 0 ? texture->width() : 1);
  const float height = static_cast<float>(texture->height() > 0 ? texture->height() : 1);
  mOuterUV = ToUV(OuterPixels(*sprite), width, height);
  mMiddleUV = ToUV(MiddlePixels(*sprite), width, height);
  mInnerUV = ToUV(InnerPixels(*sprite), width, height);

  const float scale = pixelSize();
  const bool noBorder = static_cast<float>(sprite->borderLeft) * scale == 0 &&
                        static_cast<float>(sprite->borderRight) * scale == 0 &&
                        static_cast<float>(sprite->borderTop) * scale == 0 &&
                        static_cast<float>(sprite->borderBottom) * scale == 0;
  if (noBorder) {
    FillPlain(geometry);
  } else {
    FillAroundHole(geometry, *sprite);
  }
  CallPostFill(geometry, offset);
}

void UIMaskSprite::FillPlain(ui::UIGeometry& geometry) const {
  geometry.AddQuad(drawingDimensions(), drawingUVs(), drawingColor());
}

void UIMaskSprite::FillAroundHole(ui::UIGeometry& geometry, const ui::UISpriteData& sprite) const {
  const ui::Vector4 rect = drawingDimensions();
  const float halfX = centerSize.x / 2;
  const float halfY = centerSize.y / 2;
  const auto left = static_cast<float>(sprite.borderLeft);
  const auto right = static_cast<float>(sprite.borderRight);
  const auto top = static_cast<float>(sprite.borderTop);
  const auto bottom = static_cast<float>(sprite.borderBottom);

  // The hole sits on the pivot (the local origin), not on the middle of the rectangle.
  mTempPos2[0] = {rect.x, rect.y};
  // The border strips lie inside centerSize: with a width of 100 and side borders of 8 the entries
  // are -50, -42, 42 and 50, leaving an open window 84 wide.
  mTempPos2[1] = {-halfX, -halfY};
  mTempPos2[2] = {-halfX + left, -halfY + bottom};
  mTempPos2[3] = {halfX - right, halfY - top};
  mTempPos2[4] = {halfX, halfY};
  mTempPos2[5] = {rect.z, rect.w};

  mTempUVs2[0] = {mOuterUV.xMin(), mOuterUV.yMin()};
  mTempUVs2[1] = {mMiddleUV.xMin(), mMiddleUV.yMin()};
  mTempUVs2[2] = {mInnerUV.xMin(), mInnerUV.yMin()};
  mTempUVs2[3] = {mInnerUV.xMax(), mInnerUV.yMax()};
  mTempUVs2[4] = {mMiddleUV.xMax(), mMiddleUV.yMax()};
  mTempUVs2[5] = {mOuterUV.xMax(), mOuterUV.yMax()};

  const engine::Color colour = drawingColor();
  // Columns pick the x pair and rows the y pair of neighbouring entries, giving 25 cells less the
  // window, so 24 quads.
  for (int column = 0; column < 5; ++column) {
    for (int row = 0; row < 5; ++row) {
      if (column == 2 && row == 2) continue;  // the window
      geometry.AddQuad({mTempPos2[column].x, mTempPos2[row].y, mTempPos2[column + 1].x, mTempPos2[row + 1].y},
                       {mTempUVs2[column].x, mTempUVs2[row].y, mTempUVs2[column + 1].x, mTempUVs2[row + 1].y},
                       colour);
    }
  }
}

}  // namespace animation
