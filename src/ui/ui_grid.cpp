/*
 * Collects a grid's placeable children and sets their local positions cell by cell, rows running
 * downwards. Reposition does it in one pass: it counts the lines, shifts the block by the pivot,
 * moves each child and then calls onReposition. A change to the settings or children shows only at
 * the next Reposition.
 */
#include "ui/ui_grid.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/transform.h"

namespace ui {

std::vector<engine::Transform*> UIGrid::GetChildList() const {
  std::vector<engine::Transform*> children;
  for (engine::GameObject* child : gameObject()->children()) {
    if (child->isPendingDestroy()) continue;
    if (hideInactive && !child->activeSelf()) continue;
    children.push_back(child->transform());
  }
  if (sorting == Sorting::Alphabetic) {
    // Stable, so children with equal names keep their order under the parent.
    std::stable_sort(children.begin(), children.end(),
                     [](engine::Transform* a, engine::Transform* b) {
                       return a->gameObject()->name() < b->gameObject()->name();
                     });
  }
  return children;
}

void UIGrid::Reposition() {
  // Cleared first, so a callback that sets it again gets another pass at the next Update.
  repositionNow = false;
  auto children = GetChildList();
  int count = static_cast<int>(children.size());
  int perLine = maxPerLine > 0 ? maxPerLine : std::max(count, 1);
  int lines = count > 0 ? (count + perLine - 1) / perLine : 0;
  int columns = arrangement == Arrangement::Horizontal ? std::min(count, perLine) : lines;
  int rows = arrangement == Arrangement::Horizontal ? lines : std::min(count, perLine);
  // The block spans from the first cell's centre to the last one's; the pivot picks the
  // point of that span that lands on the grid's own position.
  engine::Vector2 pivotOffset = UIWidget::PivotOffset(pivot);
  // Five children, three to a row, in 200 unit cells make 3 columns and 2 rows, so the spans are
  // 400 and 200. A pivot offset of (0.5, 0.5) gives shifts of 200 and -100, which puts the first
  // child at (-200, 100).
  float spanX = static_cast<float>(std::max(columns - 1, 0)) * cellWidth;
  float spanY = static_cast<float>(std::max(rows - 1, 0)) * cellHeight;
  float shiftX = spanX * pivotOffset.x;
  float shiftY = -spanY * (1.0f - pivotOffset.y);
  for (int i = 0; i < count; ++i) {
    int along = i % perLine;
    int line = i / perLine;
    int column = arrangement == Arrangement::Horizontal ? along : line;
    int row = arrangement == Arrangement::Horizontal ? line : along;
    engine::Transform* child = children[static_cast<size_t>(i)];
    float z = child->localPosition().z;
    child->SetLocalPosition({static_cast<float>(column) * cellWidth - shiftX,
                             -static_cast<float>(row) * cellHeight - shiftY, z});
  }
  if (onReposition) onReposition();
}

void UIGrid::Update() {
  if (repositionNow) Reposition();
}

}  // namespace ui
