/*
 * Plays the flag drop on each enabling, or in LateUpdate if the sprites are not yet active, with a
 * ring that widens to triple size.
 */
#include "animation/flag_effect_wbt.h"

#include "animation/flag_drop.h"
#include "animation/effect_tweens.h"
#include "ui/ui_sprite.h"

namespace animation {

void FlagEffectWBT::OnEnable() {
  playPending_ = !effect_tweens::ReadyToTween({effect_tweens::ObjectOf(spriteFlag), effect_tweens::ObjectOf(spriteTarget)});
  if (!playPending_) StartRoutine("Play", Play());
}

void FlagEffectWBT::OnDisable() { playPending_ = false; }

void FlagEffectWBT::LateUpdate() {
  if (!playPending_) return;
  playPending_ = false;
  StartRoutine("Play", Play());
}

engine::Routine FlagEffectWBT::Play() {
  // The ring gets kRingExtraTime on top of the flag's own time.
  PlayFlagDrop(spriteFlag, spriteTarget, animationTime, 3.0f, animationTime + kRingExtraTime);
  co_await engine::NextFrame{};
}

}  // namespace animation
