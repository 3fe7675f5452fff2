#include "animation/keyframe_curve.h"

#include <algorithm>
#include <cmath>

namespace animation {

namespace {

bool EarlierThan(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

float Hermite(const Keyframe& from, const Keyframe& to, float time) {
  const float d = to.time - from.time;
  const float s = (time - from.time) / d;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  return h00 * from.value + h10 * from.outSlope * d + h01 * to.value + h11 * to.inSlope * d;
}

}  // namespace

KeyframeCurve::KeyframeCurve(std::initializer_list<Keyframe> keys)
    : KeyframeCurve(std::vector<Keyframe>(keys)) {}

KeyframeCurve::KeyframeCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), EarlierThan);
}

void KeyframeCurve::AddKey(const Keyframe& key) {
  keys_.insert(std::upper_bound(keys_.begin(), keys_.end(), key, EarlierThan), key);
}

float KeyframeCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  // Written as negated comparisons so that a NaN time lands on the first key, not in a segment.
  if (!(time > keys_.front().time)) return keys_.front().value;
  if (!(time < keys_.back().time)) return keys_.back().value;

  const auto next = std::upper_bound(keys_.begin(), keys_.end(), Keyframe{time, 0, 0, 0},
                                     EarlierThan);
  const Keyframe& from = *(next - 1);
  const Keyframe& to = *next;
  // Curves drawn in the editor may carry an infinite slope to mean "hold, then jump";
  // blending with it would only give NaN.
  if (!std::isfinite(from.outSlope) || !std::isfinite(to.inSlope)) return from.value;
  return Hermite(from, to, time);
}

}  // namespace animation
