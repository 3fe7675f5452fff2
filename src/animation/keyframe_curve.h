#pragma once
// A keyframe curve as the scene sets them up: keys of (time, value, in-slope, out-slope),
// cubic Hermite between neighbouring keys, held flat outside the first and last key.
// The tween engine's easing curves are built from it, and effects keep their own ones.

#include <initializer_list>
#include <vector>

namespace animation {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inSlope = 0;
  float outSlope = 0;
};

class KeyframeCurve {
 public:
  KeyframeCurve() = default;
  KeyframeCurve(std::initializer_list<Keyframe> keys);
  explicit KeyframeCurve(std::vector<Keyframe> keys);

  // Keeps the keys ordered by time; a key at the time of an existing one goes after it.
  void AddKey(const Keyframe& key);
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }

  // 0 for a curve without keys; the first key's value at or before it, the last key's value at
  // or after it (no extrapolation), the Hermite blend of the two surrounding keys in between.
  float Evaluate(float time) const;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace animation
