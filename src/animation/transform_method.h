#pragma once
// Which of the shared easing curves a tween record uses (see TransformData<>).

#include <cstdint>

namespace animation {

enum class TransformMethod : std::int32_t {
  Linear = 0,
  EaseIn = 1,
  EaseOut = 2,
  EaseInOut = 3,
  Bounce = 4,
  EaseOutElastic = 5,
  EaseOutBack = 6,
};

}  // namespace animation
