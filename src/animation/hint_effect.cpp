/*
 * Picks the sprite name for the hint's answer; an unset image is skipped.
 */
#include "animation/hint_effect.h"

#include "ui/ui_sprite.h"

namespace animation {

void HintEffect::SetHintImage(bool bMine) {
  if (ui::UISprite* image = targetImage.get()) image->SetSpriteName(bMine ? kMineSprite : kSafeSprite);
}

}  // namespace animation
