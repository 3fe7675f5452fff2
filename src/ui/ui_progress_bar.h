#pragma once
// A bar showing a value from 0 to 1 with its foreground widget: a Filled sprite is cut to the
// value; any other widget is resized to that fraction of its full width (or height).

#include "engine/component.h"
#include "engine/ref.h"
#include "ui/event_delegate.h"

namespace ui {

class UIWidget;

class UIProgressBar : public engine::Component {
 public:
  enum class FillDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  engine::Ref<UIWidget> foregroundWidget;
  FillDirection fillDirection = FillDirection::LeftToRight;
  // Raised when the value changes.
  UIEvent<float> onChange;

  float value() const { return mValue; }
  void SetValue(float value);
  // Re-applies the value (after the foreground changed).
  void ForceUpdate();

  void Start() override { ForceUpdate(); }

 private:
  float mValue = 1;
  // The foreground's size at full value, taken the first time it is resized.
  int mFullWidth = -1;
  int mFullHeight = -1;
};

}  // namespace ui
