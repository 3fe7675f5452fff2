#pragma once
// The hint spin: a ring and a lens turn opposite ways for 73 frames, then the effect goes back
// to its pool. The board calls DoSpine right after placing it.

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/vector3.h"

namespace animation {

class HintBeforeEffect : public engine::Component {
 public:
  static constexpr int kSpinSteps = 73;

  engine::Ref<engine::GameObject> spinObject;
  engine::Ref<engine::GameObject> findObject;
  engine::Vector3 eAngle;
  float speed = 10.0f;  // degrees per frame

  void DoSpine();

 private:
  engine::Routine Spin();
};

}  // namespace animation
