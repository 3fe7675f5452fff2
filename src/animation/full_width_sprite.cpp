/*
 * Sizes the texture once at start, leaving its width untouched when no positive width comes out.
 */
#include "animation/full_width_sprite.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "ui/ui_texture.h"

namespace animation {

int FullWidthSprite::FullWidth(int screenWidth, int screenHeight, int offset, float scaleX) {
  if (screenHeight <= 0 || scaleX == 0) return 0;
  // Multiplying before dividing keeps the aspect ratio in integer arithmetic: 1920x1080 gives 1920
  // * 800 / 1080 = 1422, and an offset of 22 with scale 2 then gives 700.
  const int designWidth = screenWidth * kDesignHeight / screenHeight;
  return static_cast<int>(static_cast<float>(designWidth - offset) / scaleX);
}

void FullWidthSprite::Start() {
  sprite = GetComponent<ui::UITexture>();
  if (!sprite) return;
  const engine::Screen& screen = engine()->screen();
  const int width = FullWidth(screen.width(), screen.height(), offsetWidth, transform()->localScale().x);
  // A negative scale or an offset wider than the screen also ends here.
  if (width <= 0) {
    // A zero scale or a screen without height has no width to give.
    engine::Log::Warning("FullWidthSprite: no width for {} on a {}x{} screen", gameObject()->name(), screen.width(),
                         screen.height());
    return;
  }
  sprite->SetWidth(width);
}

}  // namespace animation
