/*
 * Starts the flag drop on enabling, or in LateUpdate when a sprite's object is still off;
 * playPending_ carries that wait, and disabling cancels it.
 */
#include "animation/flag_effect.h"

#include "animation/flag_drop.h"
#include "animation/effect_tweens.h"
#include "ui/ui_sprite.h"

namespace animation {

void FlagEffect::OnEnable() {
  playPending_ = !effect_tweens::ReadyToTween({effect_tweens::ObjectOf(spriteFlag), effect_tweens::ObjectOf(spriteTarget)});
  if (!playPending_) StartRoutine("Play", Play());
}

void FlagEffect::OnDisable() { playPending_ = false; }

void FlagEffect::LateUpdate() {
  if (!playPending_) return;
  playPending_ = false;
  StartRoutine("Play", Play());
}

engine::Routine FlagEffect::Play() {
  PlayFlagDrop(spriteFlag, spriteTarget, animationTime, ring.scale, animationTime + ring.extraTime);
  // Makes this a coroutine; the tweens run on their objects' own components.
  co_await engine::NextFrame{};
}

}  // namespace animation
