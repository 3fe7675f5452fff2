/*
 * Weighs two arrangements of a popup by the scale each would get, and moves its scene objects only
 * when the choice changes. Apply runs from Awake and every Update; upright_ remembers the
 * arrangement in place, so most calls stop at a comparison.
 */
#include "worldmap/level_select_layout.h"

#include <algorithm>

#include "board/board_popup_templates.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "ui/ui_widget.h"

namespace quillmap {

float LevelSelectLayout::ScaleOf(const Shape& shape, float uiWidth, float uiHeight) const {
  const bool portrait = uiWidth < uiHeight;
  const float bar = portrait ? PopupScreenFit::kTopBarPortrait : PopupScreenFit::kTopBarLandscape;
  const float margins = 2 * PopupScreenFit::kMargin;
  return std::min({1.0f, (uiWidth - margins) / (static_cast<float>(shape.width) + shadowRoom),
                   (uiHeight - bar - margins) / (static_cast<float>(shape.height) + shadowRoom + ribbonRoom)});
}

bool LevelSelectLayout::ShowsLargerInAColumn(int screenWidth, int screenHeight) const {
  if (screenWidth <= 0 || screenHeight <= 0 || screenWidth >= screenHeight) return false;
  // 800 units across the shorter side.
  const float uiHeight = 800.0f * static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
  // Only clearly larger: near square, the row reads as well and fills the screen better.
  return ScaleOf(column, 800, uiHeight) > 1.15f * ScaleOf(row, 800, uiHeight);
}

void LevelSelectLayout::Apply() {
  if (entries.empty()) return;  // not filled in yet
  const engine::Screen& screen = engine()->screen();
  const int upright = ShowsLargerInAColumn(screen.width(), screen.height()) ? 1 : 0;
  // The initial -1 matches neither choice, so the first call with entries lays everything out.
  if (upright == upright_) return;
  upright_ = upright;
  const Shape& shape = upright == 1 ? column : row;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    engine::GameObject* entry = entries[i].get();
    if (entry == nullptr) continue;
    // Centred on zero: three entries give -1, 0 and 1, which the default column turns into heights
    // 450, -10 and -470. A null entry still takes up its slot.
    const float step = static_cast<float>(i) - static_cast<float>(entries.size() - 1) / 2;
    // Upright the first level is on top; across it is on the left.
    entry->transform()->SetLocalPosition(upright == 1 ? engine::Vector3{0, entryY - step * shape.spacing, 0}
                                                      : engine::Vector3{step * shape.spacing, entryY, 0});
  }
  if (paper) paper->SetDimensions(shape.width, shape.height);
  if (shadow) shadow->SetDimensions(shape.width + 40, shape.height + 40);
  const float top = static_cast<float>(shape.height) / 2;
  if (ribbon) ribbon->transform()->SetLocalPosition({0, top, 0});
  if (closeButton) closeButton->transform()->SetLocalPosition({static_cast<float>(shape.width) / 2 - 30, top - 30, 0});
  if (PopupScreenFit* popupFit = fit.get()) {
    popupFit->designWidth = static_cast<float>(shape.width) + shadowRoom;
    popupFit->designHeight = static_cast<float>(shape.height) + shadowRoom + ribbonRoom;
    // Measured last, once both design sizes belong to the new shape.
    popupFit->Remeasure();
  }
}

}  // namespace quillmap
