/*
 * Names six directions with fixed numbers, stored as 32-bit integers.
 */
#pragma once

#include <cstdint>

namespace animation {

enum class EAlignDirection : std::int32_t {
  Up = 0,
  Down = 1,
  Left = 2,
  Right = 3,
  Forward = 4,
  Back = 5,
};

}  // namespace animation
