#pragma once
// Lays its active children out in cells: along a row (or a column) until maxPerLine, then on
// the next line. Reposition runs at start and whenever repositionNow is set.

#include <functional>
#include <vector>

#include "engine/component.h"
#include "ui/ui_widget.h"

namespace engine {
class Transform;
}

namespace ui {

class UIGrid : public engine::Component {
 public:
  enum class Arrangement { Horizontal, Vertical };
  enum class Sorting { None, Alphabetic };

  Arrangement arrangement = Arrangement::Horizontal;
  Sorting sorting = Sorting::None;
  // Where the first cell sits relative to the grid's object; the whole block is placed so.
  UIWidget::Pivot pivot = UIWidget::Pivot::TopLeft;
  // 0: one endless line.
  int maxPerLine = 0;
  float cellWidth = 200;
  float cellHeight = 200;
  bool hideInactive = true;
  bool repositionNow = false;
  std::function<void()> onReposition;

  // The children the grid places, in placing order.
  std::vector<engine::Transform*> GetChildList() const;
  void Reposition();

  void Start() override { Reposition(); }
  void Update() override;
};

}  // namespace ui
