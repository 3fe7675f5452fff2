#pragma once
// Sends its object back to the pool duration seconds (game time) after each enabling; an
// object that has no pool is destroyed.

#include "engine/component.h"
#include "engine/routine.h"

namespace animation {

class AutoDestoryEffect : public engine::Component {
 public:
  float duration = 1.0f;

  void OnEnable() override;

 private:
  engine::Routine ReturnLater();
};

}  // namespace animation
