/*
 * Enabling starts a routine that waits for the end of the frame, launches the tweens together, and
 * returns the object to the pool once their shared duration has passed.
 */
#include "animation/tile_open_effect.h"

#include <cmath>

#include "animation/effect_tweens.h"
#include "engine/engine.h"
#include "shell/object_pool.h"
#include "ui/ui_sprite.h"

namespace animation {

// A draw of 300 gives -300, while 301 and 300.5 stay positive.
float TileOpenEffect::SpinAngle(float r) { return std::fmod(r, 2.0f) == 0.0f ? -r : r; }

void TileOpenEffect::OnEnable() { StartRoutine("Play", Play()); }

engine::Routine TileOpenEffect::Play() {
  co_await engine::EndOfFrame{};
  StartTweens();
  // Every tween uses this same time, so a shorter wait would cut them off.
  co_await engine::Seconds{animationTime};
  quillmap::ObjectPool::Destroy(gameObject());
  co_await engine::NextFrame{};
}

void TileOpenEffect::StartTweens() {
  engine::Random& random = engine()->random();
  if (ui::UISprite* sprite = spriteTarget.get()) {
    engine::GameObject* chip = sprite->gameObject();
    effect_tweens::Move(chip, engine::Vector3{0, 0, 0}, engine::Vector3{0, kRiseHeight, 0},
                        animationTime, curve ? curve : TransformData<>::linearCurve());
    effect_tweens::Rotate(chip, 0, SpinAngle(random.Range(250.0f, 350.0f)), animationTime,
                          TransformMethod::EaseOut);
    effect_tweens::Scale(chip, 1, random.Range(0.3f, 0.8f), animationTime, TransformMethod::EaseOut);
  }
  // The drift moves a different object from the rise, because two position tweens on one object
  // would overwrite each other.
  if (engine::GameObject* drift = horMoveObject.get()) {
    effect_tweens::Move(drift, engine::Vector3{0, 0, 0},
                        engine::Vector3{random.Range(-100.0f, 100.0f), 0, 0}, animationTime,
                        TransformMethod::Linear);
  }
}

}  // namespace animation
