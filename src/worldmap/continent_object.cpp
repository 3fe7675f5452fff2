/*
 * Puts a continent's area and outline into the lowered pose an animation starts from, or straight
 * into the finished pose, skipping a widget that is not set.
 */
#include "worldmap/continent_object.h"

#include "engine/transform.h"
#include "ui/ui_widget.h"

namespace quillmap {
namespace {

constexpr float kRiseHeight = 40;

void MoveDown(ui::UIWidget* widget) {
  if (widget == nullptr) return;
  engine::Vector3 at = widget->transform()->localPosition();
  at.y -= kRiseHeight;
  widget->transform()->SetLocalPosition(at);
}

}  // namespace

// The move is relative: from rest y goes from 40 to 0, and a second call without a return to rest
// gives -40.
void ContinentObject::ResetBeforeAnimation() {
  if (ui::UIWidget* area = areaWidget.get()) area->SetAlpha(0);
  MoveDown(areaWidget.get());
  MoveDown(areaEdgeWidget.get());
}

void ContinentObject::FillColorWithoutAnimation() {
  const engine::Vector3 rest{0, kRiseHeight, 0};
  if (ui::UIWidget* area = areaWidget.get()) {
    area->transform()->SetLocalPosition(rest);
    area->SetAlpha(1);
  }
  if (ui::UIWidget* edge = areaEdgeWidget.get()) edge->transform()->SetLocalPosition(rest);
}

}  // namespace quillmap
