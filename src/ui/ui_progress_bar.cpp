/*
 * Clamps a value to the range 0 to 1 and shows it on the foreground widget, by fill amount for a
 * Filled sprite and by size for others. SetValue stores the value, then adjusts the widget, then
 * raises onChange, so listeners find both up to date.
 */
#include "ui/ui_progress_bar.h"

#include <cmath>

#include "engine/mathf.h"
#include "ui/ui_sprite.h"

namespace ui {

void UIProgressBar::SetValue(float value) {
  value = engine::Mathf::Clamp01(value);
  // Compared after clamping, so setting 1.5 on a full bar raises no event.
  if (value == mValue) return;
  mValue = value;
  ForceUpdate();
  onChange.Invoke(mValue);
}

void UIProgressBar::ForceUpdate() {
  UIWidget* widget = foregroundWidget.get();
  if (widget == nullptr) return;
  bool horizontal =
      fillDirection == FillDirection::LeftToRight || fillDirection == FillDirection::RightToLeft;
  if (auto* sprite = dynamic_cast<UISprite*>(widget);
      sprite != nullptr && sprite->type() == UISprite::Type::Filled) {
    sprite->SetFillDirection(horizontal ? UISprite::FillDirection::Horizontal
                                        : UISprite::FillDirection::Vertical);
    sprite->SetInvert(fillDirection == FillDirection::RightToLeft ||
                      fillDirection == FillDirection::TopToBottom);
    sprite->SetFillAmount(mValue);
    return;
  }
  // Captured before the first resize; measuring a shrunken widget would compound, 200 to 100 to 50
  // at value 0.5.
  if (mFullWidth < 0) {
    mFullWidth = widget->width();
    mFullHeight = widget->height();
  }
  // Resizing keeps the widget's pivot in place: pivot it on the side the bar grows from.
  if (horizontal) {
    widget->SetWidth(static_cast<int>(std::lround(static_cast<float>(mFullWidth) * mValue)));
  } else {
    widget->SetHeight(static_cast<int>(std::lround(static_cast<float>(mFullHeight) * mValue)));
  }
}

}  // namespace ui
