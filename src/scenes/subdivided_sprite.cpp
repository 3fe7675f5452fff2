/*
 * Fills a simple sprite as a grid of quads, splitting position and texture coordinates by the same
 * fractions so the picture runs on from piece to piece; other sprite types, or a missing atlas
 * sprite, go to the base class.
 */
#include "scenes/subdivided_sprite.h"

#include <algorithm>
#include <cmath>

#include "ui/ui_geometry.h"

namespace scenes {

void SubdividedSprite::OnFill(ui::UIGeometry& geometry) {
  if (type() != Type::Simple || GetAtlasSprite() == nullptr) {
    UISprite::OnFill(geometry);
    return;
  }
  const ui::Vector4 rect = drawingDimensions();
  const ui::Vector4 uv = drawingUVs();
  const engine::Color colour = drawingColor();
  // Rounds up so that no piece exceeds kLargestPiece: a width of 1000 gives ceil(3.9) = 4 columns
  // of 250. A zero extent still gives one.
  const int columns = std::max(1, static_cast<int>(std::ceil((rect.z - rect.x) / kLargestPiece)));
  const int rows = std::max(1, static_cast<int>(std::ceil((rect.w - rect.y) / kLargestPiece)));
  const auto lerp = [](float from, float to, int step, int steps) {
    return from + (to - from) * static_cast<float>(step) / static_cast<float>(steps);
  };
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const ui::Vector4 piece{lerp(rect.x, rect.z, column, columns), lerp(rect.y, rect.w, row, rows),
                              lerp(rect.x, rect.z, column + 1, columns), lerp(rect.y, rect.w, row + 1, rows)};
      const ui::Vector4 pieceUV{lerp(uv.x, uv.z, column, columns), lerp(uv.y, uv.w, row, rows),
                                lerp(uv.x, uv.z, column + 1, columns), lerp(uv.y, uv.w, row + 1, rows)};
      geometry.AddQuad(piece, pieceUV, colour);
    }
  }
}

}  // namespace scenes
