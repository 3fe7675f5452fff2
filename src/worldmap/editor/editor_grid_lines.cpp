/*
 * Draws the editor's grid as one thin quad per boundary line, a white texture tinted with the
 * widget's colour. SetGrid and SetLineWidth return early when nothing has changed, so they can be
 * called every frame; otherwise they mark the widget as changed, and OnFill builds the quads from
 * the stored sizes.
 */
#include "worldmap/editor/editor_grid_lines.h"

#include <vector>

namespace quillmap {

EditorGridLines::EditorGridLines() {
  mWhite = engine::Texture2D::Create(2, 2);
  mWhite->SetPixels32(std::vector<engine::Color32>(4, engine::Color32{255, 255, 255, 255}));
}

void EditorGridLines::SetGrid(int cols, int rows, float cellWidth, float cellHeight) {
  if (cols == mCols && rows == mRows && cellWidth == mCellWidth && cellHeight == mCellHeight) return;
  mCols = cols > 0 ? cols : 0;
  mRows = rows > 0 ? rows : 0;
  mCellWidth = cellWidth;
  mCellHeight = cellHeight;
  SetDimensions(static_cast<int>(static_cast<float>(mCols) * cellWidth), static_cast<int>(static_cast<float>(mRows) * cellHeight));
  MarkAsChanged();
}

void EditorGridLines::SetLineWidth(float width) {
  // Written as a negation so that NaN is refused along with zero and negative widths.
  if (!(width > 0) || width == mLineWidth) return;
  mLineWidth = width;
  MarkAsChanged();
}

std::vector<float> EditorGridLines::VerticalLines() const {
  std::vector<float> lines;
  const float left = -static_cast<float>(mCols) * mCellWidth / 2;
  // n cells have n + 1 boundaries: 3 columns of 16 give lines at -24, -8, 8 and 24.
  for (int i = 0; i <= mCols && mRows > 0; ++i) lines.push_back(left + static_cast<float>(i) * mCellWidth);
  return lines;
}

std::vector<float> EditorGridLines::HorizontalLines() const {
  std::vector<float> lines;
  const float bottom = -static_cast<float>(mRows) * mCellHeight / 2;
  for (int i = 0; i <= mRows && mCols > 0; ++i) lines.push_back(bottom + static_cast<float>(i) * mCellHeight);
  return lines;
}

void EditorGridLines::OnFill(ui::UIGeometry& geometry) {
  if (mCols <= 0 || mRows <= 0) return;
  const engine::Color colour = drawingColor();
  const ui::Vector4 uv{0.25f, 0.25f, 0.75f, 0.75f};
  const float half = mLineWidth / 2;
  const float width = static_cast<float>(mCols) * mCellWidth;
  const float height = static_cast<float>(mRows) * mCellHeight;
  // Each end reaches half a line further, so the outer lines meet in full corners.
  for (float x : VerticalLines()) geometry.AddQuad({x - half, -height / 2 - half, x + half, height / 2 + half}, uv, colour);
  for (float y : HorizontalLines()) geometry.AddQuad({-width / 2 - half, y - half, width / 2 + half, y + half}, uv, colour);
}

}  // namespace quillmap
