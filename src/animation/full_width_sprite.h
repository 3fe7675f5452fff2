#pragma once
// Stretches the UI texture on its object to the screen's full width when it starts, for a UI
// laid out 800 units high: the width is the screen's width in those units, less offsetWidth,
// divided by the object's own x scale.

#include "engine/component.h"
#include "engine/ref.h"

namespace ui {
class UITexture;
}

namespace animation {

class FullWidthSprite : public engine::Component {
 public:
  static constexpr int kDesignHeight = 800;

  engine::Ref<ui::UITexture> sprite;
  int offsetWidth = 0;

  void Start() override;

  // The width for a screen of that many pixels and an object of that x scale; 0 when either
  // cannot give one.
  static int FullWidth(int screenWidth, int screenHeight, int offsetWidth, float scaleX);
};

}  // namespace animation
