#pragma once
// The lines between the editor's grid cells, drawn as thin quads at every cell boundary.
// The guide cells' own sprite is far larger than a cell on the screen, so its thin border
// would be sampled on some cells and missed on others, and the grid would look unevenly
// ruled; lines drawn here sit exactly every cell width apart and are lineWidth units thick,
// which the editor keeps at one screen pixel whatever the zoom.

#include <memory>

#include "engine/texture2d.h"
#include "ui/ui_widget.h"

namespace quillmap {

class EditorGridLines : public ui::UIWidget {
 public:
  EditorGridLines();

  // The grid, centred on the widget: cols x rows cells of cellWidth x cellHeight units.
  void SetGrid(int cols, int rows, float cellWidth, float cellHeight);
  void SetLineWidth(float width);
  float lineWidth() const { return mLineWidth; }
  int cols() const { return mCols; }
  int rows() const { return mRows; }

  // The x of every vertical line and the y of every horizontal one, left to right and bottom
  // to top, in local units.
  std::vector<float> VerticalLines() const;
  std::vector<float> HorizontalLines() const;

  std::shared_ptr<engine::Texture2D> mainTexture() const override { return mWhite; }
  void OnFill(ui::UIGeometry& geometry) override;

 private:
  std::shared_ptr<engine::Texture2D> mWhite;
  int mCols = 0;
  int mRows = 0;
  float mCellWidth = 16;
  float mCellHeight = 16;
  float mLineWidth = 1;
};

}  // namespace quillmap
