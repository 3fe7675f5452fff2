#include "engine/time.h"

namespace engine {

void Time::BeginFrame(double wallSeconds) {
  ++frameCount_;
  double step = 0;
  if (fixedDeltaTime_ > 0) {
    step = fixedDeltaTime_;
  } else if (!hasWallSeconds_) {
    // The first frame has no previous one to measure against: take one frame's worth.
    step = targetFrameRate_ > 0 ? 1.0 / targetFrameRate_ : 1.0 / 60.0;
  } else {
    step = wallSeconds - lastWallSeconds_;
    if (step < 0) step = 0;
    if (step > maximumDeltaTime_) step = maximumDeltaTime_;
  }
  lastWallSeconds_ = wallSeconds;
  hasWallSeconds_ = true;
  unscaledDeltaTime_ = step;
  deltaTime_ = step * timeScale_;
  unscaledTime_ += step;
  time_ += deltaTime_;
}

}  // namespace engine
