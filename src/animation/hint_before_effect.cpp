/*
 * DoSpine starts a routine that turns both objects once per frame and finally hands the whole
 * effect to the pool.
 */
#include "animation/hint_before_effect.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "shell/object_pool.h"

namespace animation {
namespace {

void TurnBy(engine::GameObject* object, float degrees) {
  if (object == nullptr) return;
  engine::Transform* transform = object->transform();
  engine::Vector3 angles = transform->localEulerAngles();
  angles.z += degrees;
  transform->SetLocalEulerAngles(angles);
}

}  // namespace

void HintBeforeEffect::DoSpine() {
  // An earlier spin must end first, or both would turn the objects and each return the effect to
  // the pool.
  StopAllRoutines();
  StartRoutine("Spin", Spin());
}

engine::Routine HintBeforeEffect::Spin() {
  co_await engine::NextFrame{};
  int step = 0;
  do {
    eAngle = engine::Vector3{0, 0, -speed};
    TurnBy(spinObject.get(), speed);
    TurnBy(findObject.get(), -speed);
    co_await engine::NextFrame{};
    // At speed 10, 73 steps add up to 730 degrees.
    ++step;
  } while (step < kSpinSteps);
  quillmap::ObjectPool::Destroy(gameObject());
}

}  // namespace animation
