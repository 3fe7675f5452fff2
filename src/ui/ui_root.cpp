/*
 * Turns the screen size and the scaling settings into one uniform scale for the UI tree.
 * activeHeight picks the height in UI units, pixelSizeAdjustment divides the camera's view height
 * by it, and UpdateScale writes the result on waking and on each update, so a resized screen is
 * followed.
 */
#include "ui/ui_root.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/screen.h"
#include "engine/transform.h"

namespace ui {

float UIRoot::aspect() const {
  engine::Engine* running = engine::Engine::Current();
  if (running == nullptr) return 1;
  const engine::Screen& screen = running->screen();
  if (screen.width() <= 0 || screen.height() <= 0) return 1;
  return static_cast<float>(screen.width()) / static_cast<float>(screen.height());
}

int UIRoot::activeHeight() const {
  if (scalingStyle == Scaling::Flexible) {
    engine::Engine* running = engine::Engine::Current();
    int height = running != nullptr ? running->screen().height() : manualHeight;
    return std::clamp(height, minimumHeight, maximumHeight);
  }
  float screenAspect = aspect();
  float designAspect =
      static_cast<float>(manualWidth) / static_cast<float>(std::max(manualHeight, 1));
  if (fitWidth && fitHeight) {
    // Whichever edge is tighter decides: a narrow screen grows the height so the width fits.
    if (screenAspect < designAspect) {
      // With a 1280x800 design on a 4:3 screen, 1280 / 1.333 gives 960 units, and the scale
      // becomes 800 / 960, about 0.83.
      return static_cast<int>(std::lround(static_cast<float>(manualWidth) / screenAspect));
    }
    return manualHeight;
  }
  if (fitWidth)
    return static_cast<int>(std::lround(static_cast<float>(manualWidth) / screenAspect));
  return manualHeight;
}

float UIRoot::pixelSizeAdjustment() const {
  return kCameraViewHeight / static_cast<float>(std::max(activeHeight(), 1));
}

void UIRoot::UpdateScale() {
  float scale = pixelSizeAdjustment();
  engine::Vector3 wanted{scale, scale, scale};
  // Runs every frame, so the transform is written only when the scale differs.
  if (transform()->localScale() != wanted) transform()->SetLocalScale(wanted);
}

}  // namespace ui
