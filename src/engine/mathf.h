#pragma once
// Scalar helpers shared by the whole game. Angles are in degrees unless a name says otherwise.

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

struct Mathf {
  static constexpr float PI = 3.14159265358979323846f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  // The smallest normal float, far too small as a tolerance for ordinary values; Approximately has
  // its own.
  static constexpr float Epsilon = 1.17549435e-38f;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // NaN fails both comparisons and comes back unchanged.
  static float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
  static int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
  static float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // 0 when a == b, like the engines our game logic was first written against.
  static float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
  }
  static bool Approximately(float a, float b) {
    // The tolerance is 1e-6 for values up to 1 and grows with the larger magnitude beyond that:
    // about 0.001 at 1000.
    float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::max(1e-6f * scale, 1e-6f);
  }
  static float MoveTowards(float current, float target, float maxDelta) {
    // Landing exactly on target prevents overshoot: from 2 towards 10 by 3 gives 5, then 8, then
    // 10.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
  }
  // Zero counts as positive.
  static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
  static float Abs(float f) { return std::fabs(f); }
  static float Min(float a, float b) { return a < b ? a : b; }
  static float Max(float a, float b) { return a > b ? a : b; }
  static float Sqrt(float f) { return std::sqrt(f); }
  static float Sin(float radians) { return std::sin(radians); }
  static float Cos(float radians) { return std::cos(radians); }
  static float Atan2(float y, float x) { return std::atan2(y, x); }
  static float Pow(float f, float p) { return std::pow(f, p); }
  static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
  static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
  // Rounds halves to the even neighbour (2.5 gives 2, 3.5 gives 4), so that halves do not
  // all drift the same way; std::nearbyint does so in the default rounding mode, which the
  // game never changes.
  static int RoundToInt(float f) { return static_cast<int>(std::nearbyint(f)); }
  // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
  static float Round(float f) { return std::nearbyint(f); }
  static float Floor(float f) { return std::floor(f); }
  static float Ceil(float f) { return std::ceil(f); }
  // floor makes negatives wrap upwards: Repeat(-1, 360) is 359. The clamp catches rounding that
  // would leave the range.
  static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
  static float PingPong(float t, float length) {
    // One cycle is up and back, twice the length. With t 5 and length 3: 3 - |5 - 3| = 1.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
  }
  static float DeltaAngle(float current, float target) {
    // Gives the shorter turn, above -180 up to 180: from 10 to 350 is 340, which becomes -20.
    float delta = Repeat(target - current, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
  }
  static float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // Eases in and out: t of 0.25 becomes 0.15625, while 0, 0.5 and 1 stay put.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
  }
};

}  // namespace engine
