#pragma once
// The game's one random generator (xoshiro128**): seedable and the same on every machine.

#include <cstdint>

#include "engine/vector2.h"

namespace engine {

class Random {
 public:
  Random() { InitState(0x51A7u); }
  void InitState(std::uint64_t seed);

  // [min, max); min >= max gives min.
  int Range(int min, int max);
  // [min, max], both ends reachable; min > max works with the ends swapped.
  float Range(float min, float max);
  // [0, 1] inclusive.
  float value();
  // Uniform in the unit disc.
  Vector2 insideUnitCircle();
  float rotationDegrees() { return Range(0.0f, 360.0f); }

  std::uint32_t NextUInt32();

 private:
  std::uint32_t s_[4] = {};
};

}  // namespace engine
