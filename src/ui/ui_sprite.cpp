/*
 * Builds the quads for one atlas sprite and marks the widget as changed when a setting that
 * affects them takes a new value. OnFill looks the sprite up by name, hands over to the fill
 * method for the current type, and then calls the onPostFill hook. The fill methods work on
 * rectangles stored as (left, bottom, right, top), with a matching UV rectangle, so cutting or
 * slicing has to treat both alike.
 */
#include "ui/ui_sprite.h"

#include <algorithm>

#include "engine/mathf.h"

namespace ui {

void UISprite::SetAtlas(std::shared_ptr<UIAtlas> atlas) {
  // Compares pointers, so editing the contents of the atlas already set does not mark the widget
  // here.
  if (mAtlas == atlas) return;
  mAtlas = std::move(atlas);
  MarkAsChanged();
}

void UISprite::SetSpriteName(const std::string& name) {
  if (mSpriteName == name) return;
  mSpriteName = name;
  MarkAsChanged();
}

void UISprite::SetType(Type type) {
  if (mType == type) return;
  mType = type;
  MarkAsChanged();
}

void UISprite::SetFillDirection(FillDirection direction) {
  if (mFillDirection == direction) return;
  mFillDirection = direction;
  MarkAsChanged();
}

void UISprite::SetFillAmount(float amount) {
  // Clamping first means that out-of-range values which land on the current amount cause no
  // rebuild.
  amount = engine::Mathf::Clamp01(amount);
  if (mFillAmount == amount) return;
  mFillAmount = amount;
  MarkAsChanged();
}

void UISprite::SetInvert(bool invert) {
  if (mInvert == invert) return;
  mInvert = invert;
  MarkAsChanged();
}

const UISpriteData* UISprite::GetAtlasSprite() const {
  // The lookup runs on each call and reports nothing itself; OnFill does the reporting.
  if (!mAtlas || mSpriteName.empty()) return nullptr;
  return mAtlas->GetSprite(mSpriteName);
}

Vector4 UISprite::border() const {
  const UISpriteData* sprite = GetAtlasSprite();
  if (sprite == nullptr) return {};
  return {static_cast<float>(sprite->borderLeft), static_cast<float>(sprite->borderBottom),
          static_cast<float>(sprite->borderRight), static_cast<float>(sprite->borderTop)};
}

// Sprite rows count down from the top of the texture while v points up, hence the 1 - y. In a
// texture 256 high, a sprite at y 64 with height 32 spans v 0.625 to 0.75. Needs mAtlas to be set,
// which a non-null GetAtlasSprite result ensures.
Vector4 UISprite::OuterUV(const UISpriteData& sprite) const {
  float width = static_cast<float>(std::max(mAtlas->textureWidth(), 1));
  float height = static_cast<float>(std::max(mAtlas->textureHeight(), 1));
  return {static_cast<float>(sprite.x) / width,
          1.0f - static_cast<float>(sprite.y + sprite.height) / height,
          static_cast<float>(sprite.x + sprite.width) / width,
          1.0f - static_cast<float>(sprite.y) / height};
}

Vector4 UISprite::drawingUVs() const {
  const UISpriteData* sprite = GetAtlasSprite();
  return sprite != nullptr ? OuterUV(*sprite) : Vector4{0, 0, 1, 1};
}

void UISprite::MakePixelPerfect() {
  const UISpriteData* sprite = GetAtlasSprite();
  if (sprite == nullptr) return;
  // The casts drop fractions: a 33 pixel sprite at pixelSize 0.5 becomes 16 units wide.
  SetDimensions(static_cast<int>(static_cast<float>(sprite->width) * pixelSize()),
                static_cast<int>(static_cast<float>(sprite->height) * pixelSize()));
}

std::shared_ptr<engine::Texture2D> UISprite::mainTexture() const {
  return GetAtlasSprite() != nullptr ? mAtlas->texture() : nullptr;
}

void UISprite::OnFill(UIGeometry& geometry) {
  if (!mAtlas) return;
  // Other quads may already be in the buffer; the offset tells the hook where this sprite's
  // vertices begin.
  int offset = static_cast<int>(geometry.verts.size());
  if (GetAtlasSprite() == nullptr) {
    // An empty name also draws the marker quad but is not reported.
    if (!mSpriteName.empty()) mAtlas->ReportMissingSprite(mSpriteName);
    engine::Color missing = kMissingSpriteColor;
    // Keeps the widget's own alpha, so a faded-out widget does not show a solid marker.
    missing.a = drawingColor().a;
    geometry.AddQuad(drawingDimensions(), {0, 0, 1, 1}, missing);
    CallPostFill(geometry, offset);
    return;
  }
  switch (mType) {
    case Type::Simple:
      SimpleFill(geometry);
      break;
    case Type::Sliced:
      SlicedFill(geometry);
      break;
    case Type::Filled:
      FilledFill(geometry);
      break;
  }
  CallPostFill(geometry, offset);
}

void UISprite::CallPostFill(UIGeometry& geometry, int bufferOffset) {
  if (onPostFill) onPostFill(this, bufferOffset, geometry.verts, geometry.uvs, geometry.cols);
}

void UISprite::SimpleFill(UIGeometry& geometry) {
  geometry.AddQuad(drawingDimensions(), drawingUVs(), drawingColor());
}

void UISprite::SlicedFill(UIGeometry& geometry) {
  const UISpriteData& sprite = *GetAtlasSprite();
  if (!sprite.hasBorder()) {
    SimpleFill(geometry);
    return;
  }
  Vector4 rect = drawingDimensions();
  Vector4 uv = OuterUV(sprite);
  float scale = pixelSize();
  // pixelSize scales the borders on screen only; the UV borders below stay in atlas pixels.
  float left = static_cast<float>(sprite.borderLeft) * scale;
  float right = static_cast<float>(sprite.borderRight) * scale;
  float bottom = static_cast<float>(sprite.borderBottom) * scale;
  float top = static_cast<float>(sprite.borderTop) * scale;
  // A widget narrower than its two borders shrinks them together rather than folding over.
  float width = rect.z - rect.x;
  float height = rect.w - rect.y;
  // Borders of 20 and 20 in a width of 30 shrink by 0.75 to 15 each, leaving a middle column of
  // zero width. The second test avoids dividing by zero when there are no side borders.
  if (left + right > width && left + right > 0) {
    float shrink = width / (left + right);
    left *= shrink;
    right *= shrink;
  }
  if (bottom + top > height && bottom + top > 0) {
    float shrink = height / (bottom + top);
    bottom *= shrink;
    top *= shrink;
  }
  float texWidth = static_cast<float>(std::max(mAtlas->textureWidth(), 1));
  float texHeight = static_cast<float>(std::max(mAtlas->textureHeight(), 1));
  // Four cut positions per axis bound three columns and three rows; the positions and UVs share
  // indices, so each cell shows its own part of the sprite.
  const float xs[4] = {rect.x, rect.x + left, rect.z - right, rect.z};
  const float ys[4] = {rect.y, rect.y + bottom, rect.w - top, rect.w};
  const float us[4] = {uv.x, uv.x + static_cast<float>(sprite.borderLeft) / texWidth,
                       uv.z - static_cast<float>(sprite.borderRight) / texWidth, uv.z};
  const float vs[4] = {uv.y, uv.y + static_cast<float>(sprite.borderBottom) / texHeight,
                       uv.w - static_cast<float>(sprite.borderTop) / texHeight, uv.w};
  engine::Color colour = drawingColor();
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 3; ++row) {
      // Without fillCenter only the eight cells of the frame are drawn.
      if (!fillCenter && column == 1 && row == 1) continue;
      geometry.AddQuad({xs[column], ys[row], xs[column + 1], ys[row + 1]},
                       {us[column], vs[row], us[column + 1], vs[row + 1]}, colour);
    }
  }
}

void UISprite::FilledFill(UIGeometry& geometry) {
  // A nearly empty fill adds no quad, though OnFill still calls the hook.
  if (mFillAmount <= 0.001f) return;
  Vector4 rect = drawingDimensions();
  Vector4 uv = drawingUVs();
  if (mFillDirection == FillDirection::Horizontal) {
    // The same share is removed from rectangle and UVs, so the sprite is cropped rather than
    // squashed. At width 200 and amount 0.25 the cut is 150, leaving the left 50 units, or the
    // right 50 when inverted.
    float cut = (rect.z - rect.x) * (1 - mFillAmount);
    float uvCut = (uv.z - uv.x) * (1 - mFillAmount);
    if (mInvert) {
      rect.x += cut;
      uv.x += uvCut;
    } else {
      rect.z -= cut;
      uv.z -= uvCut;
    }
  } else {
    float cut = (rect.w - rect.y) * (1 - mFillAmount);
    float uvCut = (uv.w - uv.y) * (1 - mFillAmount);
    // Inverted, the bottom edge is raised and the fill hangs from the top; otherwise the top is
    // lowered and it stands on the bottom.
    if (mInvert) {
      rect.y += cut;
      uv.y += uvCut;
    } else {
      rect.w -= cut;
      uv.w -= uvCut;
    }
  }
  geometry.AddQuad(rect, uv, drawingColor());
}

}  // namespace ui
