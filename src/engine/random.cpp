/*
 * Draws integers, floats and disc points from a 128-bit state that InitState expands from one
 * seed. Every draw goes through NextUInt32. The integer range, value and the disc discard
 * unsuitable draws and try again, so one call may advance the state several times, and adding or
 * reordering calls changes the results that follow.
 */
#include "engine/random.h"

#include <cmath>

namespace engine {
namespace {

std::uint64_t SplitMix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// k must stay within 1 to 31, because 0 would shift right by 32, which is undefined.
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void Random::InitState(std::uint64_t seed) {
  std::uint64_t state = seed;
  std::uint64_t a = SplitMix64(state);
  std::uint64_t b = SplitMix64(state);
  s_[0] = static_cast<std::uint32_t>(a);
  s_[1] = static_cast<std::uint32_t>(a >> 32);
  s_[2] = static_cast<std::uint32_t>(b);
  s_[3] = static_cast<std::uint32_t>(b >> 32);
  // An all-zero state would yield zeros forever, since the update only xors, shifts and rotates.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t Random::NextUInt32() {
  const std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  const std::uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

int Random::Range(int min, int max) {
  if (min >= max) return min;
  // Widened before subtracting, because the span of two ints can overflow int.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Rejection keeps every value equally likely.
  const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
  std::uint64_t draw;
  // For span 6 the limit is 4294967292, so the top four values are redrawn; kept, they would
  // favour remainders 0 to 3.
  do {
    draw = NextUInt32();
  } while (draw >= limit);
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

float Random::value() {
  // 2^24 + 1 evenly likely steps, so that 0 and 1 are both reachable.
  constexpr std::uint32_t kSteps = 1u << 24;
  // Nearly half of the 25-bit draws exceed kSteps and are redrawn. A draw of 2^23 gives 0.5.
  std::uint32_t draw;
  do {
    draw = NextUInt32() >> 7;  // 0 .. 2^25 - 1
  } while (draw > kSteps);
  return static_cast<float>(draw) / static_cast<float>(kSteps);
}

float Random::Range(float min, float max) {
  float t = value();
  float result = min + (max - min) * t;
  float low = min < max ? min : max;
  float high = min < max ? max : min;
  // Rounding in the interpolation can land just outside the ends.
  if (result < low) result = low;
  if (result > high) result = high;
  return result;
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    float x = Range(-1.0f, 1.0f);
    float y = Range(-1.0f, 1.0f);
    // Redrawing the square's corners, such as (0.9, 0.9), keeps the density even.
    if (x * x + y * y <= 1.0f) return {x, y};
  }
}

}  // namespace engine
