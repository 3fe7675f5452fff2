/*
 * PlayEffect, called directly or through the exposed name, hides the firework and starts the
 * routine that moves the mine and then swaps it for the burst. Enabling and disabling both leave
 * the firework hidden.
 */
#include "animation/mine_firework_effect.h"

#include <any>

#include "animation/effect_tweens.h"
#include "engine/game_object.h"
#include "ui/ui_sprite.h"

namespace animation {

void MineFireworkEffect::Awake() {
  Expose("PlayEffect", [this](const std::any&) { PlayEffect(); });
}

void MineFireworkEffect::OnEnable() { HideFirework(); }
void MineFireworkEffect::OnDisable() { HideFirework(); }

void MineFireworkEffect::HideFirework() {
  if (engine::GameObject* particle = particleFirework.get()) particle->SetActive(false);
}

void MineFireworkEffect::PlayEffect() {
  HideFirework();
  StartRoutine("Play", Play());
}

engine::Routine MineFireworkEffect::Play() {
  // The previous run ended with the mine at alpha 0, so a replay has to show it again.
  if (ui::UISprite* mine = spriteMine.get()) mine->SetAlpha(1);
  effect_tweens::Move(gameObject(), startPos, explosionPos, animationTime, TransformMethod::EaseIn);
  // Same duration as the move, so the burst appears on arrival.
  co_await engine::Seconds{animationTime};
  if (engine::GameObject* particle = particleFirework.get()) particle->SetActive(true);
  if (ui::UISprite* mine = spriteMine.get()) mine->SetAlpha(0);
  co_await engine::NextFrame{};
}

}  // namespace animation
